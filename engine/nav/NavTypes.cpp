/*
 * Puts a path query's failure into words and measures a path on the x-z plane.
 */
#include "engine/nav/NavTypes.h"

#include <cmath>

namespace engine {

const char* Describe(NavFailure failure) {
    switch (failure) {
        case NavFailure::None:
            return "a path was found";
        case NavFailure::OutsideArea:
            return "it lies off the ground the paths cover";
        case NavFailure::StartBlocked:
            return "the start is hemmed in by obstacles";
        case NavFailure::GoalBlocked:
            return "it stands inside an obstacle, with no free ground near enough";
        case NavFailure::NoRoute:
            return "its ground is cut off from the start (fenced in, or every gap is too narrow)";
    }
    return "unknown failure";
}

float NavPath::Length() const {
    float length = 0;
    // Starts at 1 so that a path of no points or one gives 0; corners (0, 0), (3, 4), (3, 6) in
    // x-z give 5 + 2 = 7, whatever their heights.
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
    return length;
}

}  // namespace engine
