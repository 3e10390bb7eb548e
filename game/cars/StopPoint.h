#pragma once
// Marks a stop on the site with the route a car takes to reach it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarPath;

class StopPoint : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<StopPoint>& type);
    /// Takes the route on this object or among its children when unset.
    void Awake() override;

    /* FIELDS */
    engine::Ref<CarPath> path;
};

}  // namespace game
