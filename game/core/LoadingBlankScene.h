#pragma once
// Marks the blank scene that every scene change passes through.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class LoadingBlankScene : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<LoadingBlankScene>& type);
};

}  // namespace game
