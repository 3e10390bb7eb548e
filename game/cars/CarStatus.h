#pragma once
// A junkyard car's processing status. The line runs Dirty -> Clean (wash) -> Painted (paint) -> Sticked
// (sticker); Crashed is the wreck look; Any stands for every status in lists of accepted statuses.

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

enum class CarStatus : int32_t {
    Dirty = 0,
    Cleaning = 1,
    Clean = 2,
    Painting = 3,
    Painted = 4,
    Sticking = 5,
    Sticked = 6,
    Selling = 7,
    Sold = 8,
    Crashed = 9,
    Any = 999,
};

/// True when `status` is in `accepted`, or `accepted` holds Any.
bool CarStatusAccepted(CarStatus status, const std::vector<CarStatus>& accepted);
/// The status's name ("Painted"); "?" for a value that is no status.
const char* CarStatusName(CarStatus status);
/// The status named `name` (case as written above); false for any other text.
bool ParseCarStatus(std::string_view name, CarStatus& status);

}  // namespace game
