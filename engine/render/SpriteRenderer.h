#pragma once
// A flat world-space quad at its object (in the XY plane, centred, seen from either side) with a colour and
// an optional sprite texture; a fill amount cuts it horizontally or vertically so it can show progress.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderSystem;

class SpriteRenderer : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<SpriteRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;

    /// The visible part of a `size` quad centred on the origin after the fill cut: corners (bottom-left,
    /// bottom-right, top-right, top-left; y up) and their uvs (v up). False when nothing is left to draw
    /// (fill amount 0 or a zero size). `amount` is clamped to 0..1; `origin` 0 keeps the left/bottom part.
    static bool FillQuad(Vec2 size, FillMethod method, int origin, float amount, Vec2 corners[4],
                         Vec2 uvs[4]);

    Color color = Color::White();
    /// Texture resource path ("" = plain colour).
    std::string sprite;
    /// Width and height in world units (before the object's scale).
    Vec2 size{1, 1};
    FillMethod fillMethod = FillMethod::None;
    /// 0: the fill grows from the left (horizontal) or bottom (vertical); 1: from the right or top.
    int fillOrigin = 0;
    /// 0..1
    float fillAmount = 1;
    /// Turn to face the main camera (keeping the object's position and scale).
    bool faceCamera = false;
    /// Among sprites at the same distance, higher orders draw later (on top).
    int sortingOrder = 0;

  private:
    friend class RenderSystem;
    int renderSlot_ = -1;
};

}  // namespace engine
