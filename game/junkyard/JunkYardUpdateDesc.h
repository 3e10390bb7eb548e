#pragma once
// The junkyard's upgrade card: one description line per level the junkyard can be raised to (2 to 5), of
// which only the next level's shows. The card is shown only while its upgrade pad is.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class BuildingName;

class JunkYardUpdateDesc : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<JunkYardUpdateDesc>& type);
    /// Shows the next level's line and follows building changes.
    void Awake() override;
    /// The card follows its upgrade pad.
    void LateUpdate() override;

    /// Re-reads the level and shows the line of the next one: next level 2 is line 0, ... 5 is line 3; any
    /// other shows none.
    void Refresh();
    /// The line shown for a junkyard at `level`, -1 for none.
    static int LineForLevel(int level);

    /* FIELDS */
    engine::Ref<BuildingName> buildingName;
    std::vector<engine::Ref<engine::GameObject>> mStartList;
    int level = 1;
    /// The upgrade pad the card belongs to; when set, the lines' root (mCardGo) shows only while it does.
    engine::Ref<engine::GameObject> mUpgradePadGo;
    engine::Ref<engine::GameObject> mCardGo;

  private:
    engine::Connection buildingConnection_;
};

}  // namespace game
