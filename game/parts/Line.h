#pragma once
// Marks a row of a Group: Group::ApplyOffset lays its rows out one behind the other.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class Line : public engine::Component {
  public:
    /// The reflected fields (none).
    static void Reflect(engine::TypeBuilder<Line>& type);
};

}  // namespace game
