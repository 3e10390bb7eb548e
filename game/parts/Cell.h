#pragma once
// Marks one place in a Group's row: Group::ApplyOffset spreads a row's cells around its centre.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class Cell : public engine::Component {
  public:
    /// The reflected fields (none).
    static void Reflect(engine::TypeBuilder<Cell>& type);
};

}  // namespace game
