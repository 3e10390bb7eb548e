#pragma once
// Empty marker on the transport truck's tractor collider object: what the site's zones look for to tell the
// transport truck from the crushing truck.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class TruckHeadGo : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TruckHeadGo>& type);
};

}  // namespace game
