#pragma once
// The painted lines of a lot's unloading zone: they light up while the player's truck stands in the zone.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"

namespace game {

class ParkingTrigger;

class ParkingLines : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<ParkingLines>& type);
    static constexpr const char* CONST_IS_ANI_ = "_isAni";

    /// Finds the zone (a sibling or parent) and the line meshes among the children when unset; starts from
    /// the opposite of the zone's state so the first frame shows it.
    void Start() override;
    void Update() override;
    /// Lights every line.
    void SetValue();

    /* FIELDS */
    engine::Ref<ParkingTrigger> parkingTrigger;
    std::vector<engine::Ref<engine::MeshRenderer>> lineMeshs;
    bool isLastTruckTriggering = false;
    /// The lines' colour with the zone empty and with the truck in it.
    engine::Color idleColor{0.95f, 0.95f, 0.95f, 1};
    engine::Color activeColor{1.0f, 0.8f, 0.15f, 1};

  private:
    void Show(bool active);
};

}  // namespace game
