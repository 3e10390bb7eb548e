#include "game/parking/StoredCar.h"

#include "engine/core/Log.h"
#include "game/cars/CarItem.h"
#include "game/cars/PreparedCarControl.h"

namespace game {

namespace {

bool ValidStatus(int value) {
    return (value >= static_cast<int>(CarStatus::Dirty) && value <= static_cast<int>(CarStatus::Crashed)) ||
           value == static_cast<int>(CarStatus::Any);
}

std::string StoredCarProblem(const PreparedCarControl* catalogue, const CarData& entry) {
    if (catalogue == nullptr) return "the scene has no PreparedCarControl";
    if (!catalogue->HasCar(entry.carName)) return "the catalogue has no such model";
    if (!ValidStatus(entry.carStatus))
        return "status " + std::to_string(entry.carStatus) + " is no car status";
    return {};
}

}  // namespace

CarData StoredCar::Entry(const CarItem& car) {
    return {car.GetCarName(), static_cast<int>(car.carStatus), car.theStickerName, car.price};
}

std::string StoredCar::Problem(const CarData& entry) {
    return StoredCarProblem(PreparedCarControl::Instance(), entry);
}

CarItem* StoredCar::Make(const CarData& entry, engine::GameObject* parent, const std::string& where) {
    // The catalogue is found by a search of the scenes: once per car made.
    PreparedCarControl* catalogue = PreparedCarControl::Instance();
    if (const std::string problem = StoredCarProblem(catalogue, entry); !problem.empty()) {
        engine::Log::Error(where + " is not restored: " + problem);
        return nullptr;
    }
    CarItem* car = catalogue->CreateCarByName(entry.carName, static_cast<CarStatus>(entry.carStatus), parent,
                                              entry.stickerName);
    if (car == nullptr) {
        engine::Log::Error(where + " is not restored: it could not be made");
        return nullptr;
    }
    // A sticker on a car of another status is remembered only (its look follows the status).
    if (entry.carStatus != static_cast<int>(CarStatus::Sticked) && !entry.stickerName.empty())
        car->theStickerName = entry.stickerName;
    // Records written before prices were kept have none: such a car draws its price as a new one does.
    if (entry.price > 0) car->price = entry.price;
    return car;
}

}  // namespace game
