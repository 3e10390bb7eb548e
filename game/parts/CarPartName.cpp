/*
 * Maps part kinds to their text and resource path, and checks raw numbers against the kinds.
 */
#include "game/parts/CarPartName.h"

namespace game {

const char* CarPartNameText(CarPartName name) {
    switch (name) {
        case CarPartName::Paint:
            return "Paint";
        case CarPartName::Engine:
            return "Engine";
        case CarPartName::Tire:
            return "Tire";
        case CarPartName::None:
            break;
    }
    return "None";
}

std::string CarPartResourcePath(CarPartName name) {
    return std::string("Entities/Prefabs/CrashCar/CarPart/") + CarPartNameText(name);
}

// Relies on Paint to Tire being consecutive: 1 to 3 pass, 0 (None) and 4 fail.
bool IsPartKind(int value) {
    return value >= static_cast<int>(CarPartName::Paint) && value <= static_cast<int>(CarPartName::Tire);
}

}  // namespace game
