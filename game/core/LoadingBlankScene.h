#pragma once
// Marks the blank scene that every scene change passes through.

#include "engine/core/Component.h"

namespace game {

class LoadingBlankScene : public engine::Component {};

}  // namespace game
