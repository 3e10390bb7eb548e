#pragma once
// The stages of a car the factory line builds.

#include <cstdint>

namespace game {

enum class CreatedCarStatus : int32_t {
    None = 0,
    CarBody = 1,
    AddTyre = 2,
    Paint = 3,
    Wash = 4,
    Done = 5,
};

}  // namespace game
