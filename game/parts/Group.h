#pragma once
// A layout tool for content: its Line children become rows one offsetZ behind the other, and the Cell
// children of each row are spread on x symmetrically around the row's centre, offsetX apart. Nothing in the
// game calls it while playing.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class Group : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Group>& type);

    /// The x of cell `index` of a row of `count` cells. Odd count: the first at 0, then pairs at +k·offsetX
    /// and −k·offsetX (k = 1, 2, …); even count: pairs at ±(k + 0.5)·offsetX (k = 0, 1, …), each pair's
    /// positive one first.
    static float CellX(int index, int count, float offsetX);

    /// Row n (the n-th Line child) gets local z = −n·offsetZ; each Cell child of a row gets its CellX. The
    /// other coordinates are kept; children without Line or Cell are left alone and not counted.
    void ApplyOffset();

    /* FIELDS */
    float offsetX = 0.5f;
    float offsetZ = 0.5f;
};

}  // namespace game
