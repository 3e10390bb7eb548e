/*
 * Gives the script console three commands that list and make cars in junkyard lots
 * (ParkingControl) and factory-car lots (CreateParkingControl). Each handler checks its argument
 * count, looks the lots up afresh in the running scene and answers with one CommandResult, so
 * nothing is kept between calls. The two kinds of lot hold different car types, which is why the
 * helpers come in pairs. The spawning commands test names and room before they create a car, so
 * that a refused command leaves no stray car behind.
 */
#include "game/parking/CarsCommand.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/PreparedCarControl.h"
#include "game/factory/CreatedCar.h"
#include "game/parking/CreateParkingControl.h"
#include "game/parking/ParkingControl.h"
#include "game/stickers/StickerControl.h"
#include "game/vehicles/PlayerVehicles.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

namespace {

// The order of the fields is fixed and an empty sticker still prints "-", so a script finds the
// place after the same number of fields with or without a sticker.
std::string Line(const CarItem& car, const std::string& where) {
    return car.GetCarName() + " " + CarStatusName(car.carStatus) + " " +
           (car.theStickerName.empty() ? std::string("-") : car.theStickerName) + " " +
           std::to_string(car.GetCarPrice()) + " " + where;
}

// Searches the scene at each call, so a lot added or removed since the last command is taken into
// account.
std::vector<ParkingControl*> Lots(const engine::Runtime& runtime) {
    return runtime.FindObjectsOfType<ParkingControl>(true);
}

std::vector<CreateParkingControl*> FactoryLots(const engine::Runtime& runtime) {
    return runtime.FindObjectsOfType<CreateParkingControl>(true);
}

// Joins the record keys of both kinds of lot, junkyard lots first. The separator goes before each
// name but the first: keys A and B give "A, B", and no lots at all give "none".
std::string LotNames(const engine::Runtime& runtime) {
    std::string names;
    for (ParkingControl* lot : Lots(runtime))
        names += (names.empty() ? "" : ", ") + lot->RecordKey();
    for (CreateParkingControl* lot : FactoryLots(runtime))
        names += (names.empty() ? "" : ", ") + lot->RecordKey();
    return names.empty() ? std::string("none") : names;
}

const char* FactoryStatusName(CreatedCarStatus status) {
    switch (status) {
        case CreatedCarStatus::None:
            return "None";
        case CreatedCarStatus::CarBody:
            return "CarBody";
        case CreatedCarStatus::AddTyre:
            return "AddTyre";
        case CreatedCarStatus::Paint:
            return "Paint";
        case CreatedCarStatus::Wash:
            return "Wash";
        case CreatedCarStatus::Done:
            return "Done";
    }
    // Reached only by a value outside the enumeration; the car is then still listed, with "?" as
    // its stage.
    return "?";
}

// Keeps the layout of Line, with the stage in place of the status and a fixed "-" where the
// sticker would stand, so one script can read both kinds of car.
std::string FactoryLine(const CreatedCar& car, const std::string& where) {
    return car.Name() + " " + FactoryStatusName(car.mCarStatus) + " - " + std::to_string(car.GetCarPrice()) +
           " " + where;
}

// Finds the trailer of the vehicle under control. The TruckHead's own truckTrailer reference is
// tried first; without a TruckHead, or with that reference empty, the search goes through the
// children of the vehicle's body. Null means that no vehicle is under control or that it has no
// trailer.
TruckTrailer* ControlledTrailer(const engine::Runtime& runtime) {
    const DrivenVehicle vehicle = PlayerVehicles::Controlled(runtime);
    if (!vehicle) return nullptr;
    if (const TruckHead* head = vehicle.body->GetComponent<TruckHead>()) {
        if (TruckTrailer* trailer = head->truckTrailer.Get()) return trailer;
    }
    return vehicle.body->GetComponentInChildren<TruckTrailer>();
}

}  // namespace

// The handlers are static, so no CarsCommand object is needed. The usage strings have to be kept
// in step with the argument counts that the handlers check themselves.
void CarsCommand::Register(engine::Console& console) {
    console.Register("cars", "[LOT]", &CarsCommand::Cars);
    console.Register("spawn-car", "MODEL LOT|trailer [STATUS [STICKER]]", &CarsCommand::SpawnCar);
    console.Register("spawn-factory-car", "[LOT]", &CarsCommand::SpawnFactoryCar);
}

// Compares the whole name, case included, and returns the first lot that fits by either its record
// key or its object name.
ParkingControl* CarsCommand::FindLot(const engine::Runtime& runtime, const std::string& name) {
    for (ParkingControl* lot : Lots(runtime)) {
        if (lot->RecordKey() == name || lot->Name() == name) return lot;
    }
    return nullptr;
}

CreateParkingControl* CarsCommand::FindFactoryLot(const engine::Runtime& runtime, const std::string& name) {
    for (CreateParkingControl* lot : FactoryLots(runtime)) {
        if (lot->RecordKey() == name || lot->Name() == name) return lot;
    }
    return nullptr;
}

// Collects the lines in passes: junkyard lots, factory-car lots and then, only without an
// argument, trailers and cars outside them. The two sets remember the cars already printed, so the
// closing passes add just those that are left.
engine::CommandResult CarsCommand::Cars(engine::CommandContext& ctx) {
    if (ctx.ArgCount() > 1) return ctx.Usage();
    const engine::Runtime& runtime = ctx.runtime();
    ParkingControl* only = nullptr;
    CreateParkingControl* onlyFactory = nullptr;
    const bool all = ctx.ArgCount() == 0;
    if (!all) {
        only = FindLot(runtime, ctx.Arg(0));
        // A junkyard lot wins over a factory-car lot of the same name. At most one of the two
        // pointers is set; the other stays null.
        if (only == nullptr) onlyFactory = FindFactoryLot(runtime, ctx.Arg(0));
        if (only == nullptr && onlyFactory == nullptr)
            return engine::CommandResult::Error("unknown lot '" + ctx.Arg(0) + "'; the lots are " +
                                                LotNames(runtime));
    }

    std::vector<std::string> lines;
    std::set<const CarItem*> listed;
    for (ParkingControl* lot : Lots(runtime)) {
        // When a factory-car lot was named, `only` is null and equals no lot, so this loop prints
        // nothing. The factory loop below is silenced the same way in the opposite case.
        if (!all && lot != only) continue;
        for (CarItem* car : lot->ParkedCars()) {
            // A car without a space to name is still listed, with "?" after the slash.
            const engine::GameObject* space = lot->SpaceOf(car);
            lines.push_back(Line(*car, lot->RecordKey() + "/" + (space ? space->Name() : std::string("?"))));
            listed.insert(car);
        }
        for (CarItem* car : lot->ArrivingCars()) {
            lines.push_back(Line(*car, lot->RecordKey() + " driving in"));
            listed.insert(car);
        }
    }
    std::set<const CreatedCar*> listedFactory;
    for (CreateParkingControl* lot : FactoryLots(runtime)) {
        if (!all && lot != onlyFactory) continue;
        for (CreatedCar* car : lot->ParkedCars()) {
            const engine::GameObject* space = lot->SpaceOf(car);
            lines.push_back(
                FactoryLine(*car, lot->RecordKey() + "/" + (space ? space->Name() : std::string("?"))));
            listedFactory.insert(car);
        }
        for (CreatedCar* car : lot->ArrivingCars()) {
            lines.push_back(FactoryLine(*car, lot->RecordKey() + " driving in"));
            listedFactory.insert(car);
        }
    }
    // Cars on trailers, on the road or standing loose belong to no lot, so a listing of one named
    // lot leaves them out.
    if (all) {
        for (const TruckTrailer* trailer : runtime.FindObjectsOfType<TruckTrailer>(true)) {
            // The printed seat is the key plus one, so key 0 reads "trailer seat 1". A seat whose
            // reference is empty prints nothing.
            for (const auto& [seat, ref] : trailer->carItemDic) {
                if (const CarItem* car = ref.Get()) {
                    lines.push_back(Line(*car, "trailer seat " + std::to_string(seat + 1)));
                    listed.insert(car);
                }
            }
        }
        // Has to follow the lot and trailer passes, because whatever is missing from `listed` is
        // taken to be driving or loose.
        for (const CarItem* car : runtime.FindObjectsOfType<CarItem>(true)) {
            if (listed.count(car) != 0) continue;
            lines.push_back(Line(*car, car->IsMoving ? "driving" : "loose"));
        }
        for (const CreatedCar* car : runtime.FindObjectsOfType<CreatedCar>(true)) {
            // A destroyed object stays in the scene until the end of the frame, so a car just sold
            // can still be found here; IsDestroying keeps it out.
            if (listedFactory.count(car) != 0 || car->IsDestroying()) continue;
            lines.push_back(FactoryLine(*car, car->IsMoving ? "driving" : "loose"));
        }
    }
    // The count comes first and agrees with its noun: "= 0 cars", "= 1 car", "= 2 cars".
    std::string text = "= " + std::to_string(lines.size()) + (lines.size() == 1 ? " car" : " cars");
    for (const std::string& line : lines)
        text += "\n  " + line;
    return engine::CommandResult::Ok(text);
}

// Works in three stages: check the arguments and the room, make the car, then hand it to the
// trailer or the lot. New checks belong in the first stage, since a car that is made and then
// refused would be left standing in the scene.
engine::CommandResult CarsCommand::SpawnCar(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 2 || ctx.ArgCount() > 4) return ctx.Usage();
    const engine::Runtime& runtime = ctx.runtime();
    PreparedCarControl* catalogue = PreparedCarControl::Instance();
    if (catalogue == nullptr) return engine::CommandResult::Error("the scene has no PreparedCarControl");
    const std::string& model = ctx.Arg(0);
    // "random" is a reserved word that skips the catalogue test, because the catalogue itself then
    // picks the model.
    if (model != "random" && !catalogue->HasCar(model))
        return engine::CommandResult::Error("unknown model '" + model + "': not in the catalogue");
    CarStatus status = CarStatus::Dirty;
    // ParseCarStatus writes into `status`, which keeps Dirty when no third argument is given. Any
    // is refused even when it parses, as it names no single state a car could be given.
    if (ctx.ArgCount() >= 3 && (!ParseCarStatus(ctx.Arg(2), status) || status == CarStatus::Any))
        return engine::CommandResult::Error("'" + ctx.Arg(2) + "' is no car status");
    std::string sticker = ctx.ArgCount() == 4 ? ctx.Arg(3) : std::string();

    // The word "trailer" is taken before any lot is looked up, so a lot of that name cannot be
    // reached by this command.
    const bool toTrailer = ctx.Arg(1) == "trailer";
    ParkingControl* lot = nullptr;
    TruckTrailer* trailer = nullptr;
    if (toTrailer) {
        trailer = ControlledTrailer(runtime);
        if (trailer == nullptr) return engine::CommandResult::Error("no truck with a trailer under control");
        if (trailer->GetEmptyStopPointIndex() < 0) return engine::CommandResult::Error("the trailer is full");
    } else {
        lot = FindLot(runtime, ctx.Arg(1));
        if (lot == nullptr)
            return engine::CommandResult::Error("unknown lot '" + ctx.Arg(1) + "'; the lots are " +
                                                LotNames(runtime));
        // Asks for a positive count and also for an actual free stop point, since the car needs
        // one to stand on.
        if (lot->GetEmptyCount() <= 0 || lot->GetEmptyStopPoint() == nullptr)
            return engine::CommandResult::Error("the lot " + lot->RecordKey() + " is full");
    }
    // Only Sticked without a named sticker draws a random one. With no StickerControl in the scene
    // the name stays empty.
    if (status == CarStatus::Sticked && sticker.empty()) {
        if (StickerControl* stickers = runtime.FindObjectOfType<StickerControl>(true))
            sticker = stickers->GetRandomSticker();
    }

    CarItem* car = nullptr;
    if (model == "random") {
        // GetRandomPreparedCar takes no status or sticker, so both are set afterwards, and a
        // sticker typed with a status other than Sticked is not applied. CreateCarByName below
        // receives both at once.
        engine::GameObject* go = catalogue->GetRandomPreparedCar();
        car = go ? go->GetComponent<CarItem>() : nullptr;
        if (car != nullptr) {
            car->SetCarStatus(status);
            if (status == CarStatus::Sticked && !sticker.empty()) car->SetCarSticker(sticker);
        }
    } else {
        car = catalogue->CreateCarByName(model, status, nullptr, sticker);
    }
    if (car == nullptr) return engine::CommandResult::Error("the car could not be made");

    if (toTrailer) {
        // Climbs on from the foot of the trailer's ramp, as a car touched by the truck does.
        if (const CarPath* ramp = trailer->mGetOnTruckPath.Get())
            car->transform().SetPosition(ramp->transform().Position());
        else
            car->transform().SetPosition(trailer->transform().Position());
        trailer->GetOnTruck(car);
        return engine::CommandResult::Ok("= " + car->GetCarName() + " " + CarStatusName(status) +
                                         " onto the trailer");
    }
    lot->PlaceParked(car);
    // Asked only after parking, because PlaceParked is given no space and the answer has to name
    // the one the car ended up in.
    const engine::GameObject* space = lot->SpaceOf(car);
    return engine::CommandResult::Ok("= " + car->GetCarName() + " " + CarStatusName(status) + " in " +
                                     lot->RecordKey() + "/" + (space ? space->Name() : std::string("?")));
}

// Makes a car at the fixed stage Done, so a lot is the only thing the caller can choose. Unlike
// SpawnCar it looks among the factory-car lots alone, and its error names just those.
engine::CommandResult CarsCommand::SpawnFactoryCar(engine::CommandContext& ctx) {
    if (ctx.ArgCount() > 1) return ctx.Usage();
    const engine::Runtime& runtime = ctx.runtime();
    const std::string name = ctx.ArgCount() == 1 ? ctx.Arg(0) : std::string(DefaultFactoryLot);
    CreateParkingControl* lot = FindFactoryLot(runtime, name);
    if (lot == nullptr) {
        std::string names;
        for (CreateParkingControl* l : FactoryLots(runtime))
            names += (names.empty() ? "" : ", ") + l->RecordKey();
        return engine::CommandResult::Error("unknown factory-car lot '" + name +
                                            "'; the factory-car lots are " +
                                            (names.empty() ? std::string("none") : names));
    }
    if (!lot->HasRoom()) return engine::CommandResult::Error("the lot " + lot->RecordKey() + " is full");
    // Loaded here only to learn whether it exists, so a missing prefab is reported with its path
    // instead of the general message below.
    if (engine::Resources::LoadPrefab(CreatedCar::BodyResourcePath) == nullptr) {
        return engine::CommandResult::Error(std::string("no factory car body: the prefab '") +
                                            CreatedCar::BodyResourcePath + "' is missing");
    }
    engine::GameObject* go = CreatedCar::CreateCreatedCar("", CreatedCarStatus::Done);
    CreatedCar* car = go != nullptr ? go->GetComponent<CreatedCar>() : nullptr;
    if (car == nullptr) return engine::CommandResult::Error("the factory car could not be made");
    // Named before it is parked, because PlaceParked saves the lot and the record keeps the car's
    // name.
    go->SetName(CreateParkingControl::BodyName());
    // The lot decides again when the car is handed over. If it refuses, the new body is destroyed,
    // or it would stay behind as a loose car.
    if (!lot->PlaceParked(car)) {
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
        return engine::CommandResult::Error("the lot " + lot->RecordKey() + " is full");
    }
    const engine::GameObject* space = lot->SpaceOf(car);
    return engine::CommandResult::Ok("= " + car->Name() + " Done " + std::to_string(car->GetCarPrice()) +
                                     " in " + lot->RecordKey() + "/" +
                                     (space ? space->Name() : std::string("?")));
}

}  // namespace game
