/*
 * Translates car statuses to and from their names through one table, and tests a status against a
 * list of accepted ones.
 */
#include "game/cars/CarStatus.h"

#include <algorithm>

namespace game {

namespace {

struct Named {
    CarStatus status;
    const char* name;
};
// A status missing from this table prints as "?" and cannot be parsed, so a new enum value needs a
// row here.
constexpr Named Names[] = {{CarStatus::Dirty, "Dirty"},     {CarStatus::Cleaning, "Cleaning"},
                           {CarStatus::Clean, "Clean"},     {CarStatus::Painting, "Painting"},
                           {CarStatus::Painted, "Painted"}, {CarStatus::Sticking, "Sticking"},
                           {CarStatus::Sticked, "Sticked"}, {CarStatus::Selling, "Selling"},
                           {CarStatus::Sold, "Sold"},       {CarStatus::Crashed, "Crashed"},
                           {CarStatus::Any, "Any"}};

}  // namespace

const char* CarStatusName(CarStatus status) {
    for (const Named& n : Names) {
        if (n.status == status) return n.name;
    }
    return "?";
}

// On failure `status` keeps the value the caller gave it.
bool ParseCarStatus(std::string_view name, CarStatus& status) {
    for (const Named& n : Names) {
        if (name == n.name) {
            status = n.status;
            return true;
        }
    }
    return false;
}

// Any works as a wildcard only inside `accepted`: passing Any as `status` matches just a list that
// holds Any. An empty list accepts nothing.
bool CarStatusAccepted(CarStatus status, const std::vector<CarStatus>& accepted) {
    return std::any_of(accepted.begin(), accepted.end(),
                       [status](CarStatus s) { return s == status || s == CarStatus::Any; });
}

}  // namespace game
