#pragma once
// A marker on the factory line's scene objects; it has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarBeltFactory : public engine::Component {
  public:
    /// No fields.
    static void Reflect(engine::TypeBuilder<CarBeltFactory>& /*type*/) {}
};

}  // namespace game
