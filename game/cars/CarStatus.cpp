#include "game/cars/CarStatus.h"

#include <algorithm>

namespace game {

bool CarStatusAccepted(CarStatus status, const std::vector<CarStatus>& accepted) {
    return std::any_of(accepted.begin(), accepted.end(),
                       [status](CarStatus s) { return s == status || s == CarStatus::Any; });
}

}  // namespace game
