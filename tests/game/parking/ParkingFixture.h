#pragma once
// The game scene with its lots, for parking tests: buildings and spaces bought by name, a lot found by its
// record key, catalogue cars made by model, and a trailer of four seats tagged as the player's truck that
// tests load and hand to a lot's unloading zone.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/PreparedCarControl.h"
#include "game/core/GameData.h"
#include "game/parking/CarsCommand.h"
#include "game/parking/ParkingControl.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace testsupport {

class ParkingFixture : public ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        LoadSite();
    }
    void OnRelaunch() override {
        engine::Resources::ClearCache();
        engine::Resources::Install(*runtime);
        game::CameraControl::Clear();
    }

    /// Loads the game scene and runs past the lots' delayed load.
    void LoadSite() {
        ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr);
        Frames(12);
    }
    /// Restarts the game on the same store and loads the site again.
    void Restart() {
        Relaunch(engine::Date{2026, 3, 15});
        LoadSite();
    }

    /// Marks each building bought, then announces it once.
    void Buy(const std::vector<std::string>& names) {
        for (const std::string& n : names)
            game::GameData::SetBuildingData(n, game::BuildingStatus::Builded, false);
        game::GameData::OnBuildingStatusChange.Raise();
        Frames(1);
    }
    /// Spaces 1..`count` of `building`'s lot of `type`.
    static std::vector<std::string> Spaces(const std::string& building, const std::string& type, int count) {
        std::vector<std::string> out{building};
        for (int i = 1; i <= count; ++i)
            out.push_back(building + "." + type + std::to_string(i));
        return out;
    }
    game::ParkingControl* Lot(const std::string& key) { return game::CarsCommand::FindLot(*runtime, key); }
    game::CarItem* Car(const std::string& model, game::CarStatus status = game::CarStatus::Dirty,
                       const std::string& sticker = "") {
        game::PreparedCarControl* catalogue = game::PreparedCarControl::Instance();
        return catalogue ? catalogue->CreateCarByName(model, status, nullptr, sticker) : nullptr;
    }
    std::vector<std::string> ParkedNames(game::ParkingControl& lot) {
        std::vector<std::string> out;
        for (game::CarItem* car : lot.ParkedCars())
            out.push_back(car->Name() + ":" + game::CarStatusName(car->carStatus) +
                          (car->theStickerName.empty() ? "" : ":" + car->theStickerName));
        return out;
    }

    /// A trailer with four seats, tagged "Truck", standing at `at`.
    game::TruckTrailer* MakeTrailer(engine::Vec3 at) {
        engine::GameObject* go = runtime->CreateObject("TestTrailer");
        go->SetTag("Truck");
        go->transform().SetPosition(at);
        trailerCollider = go->AddComponent<engine::BoxCollider>();
        engine::GameObject* ramp = runtime->CreateObject("Ramp", go);
        runtime->CreateObject("Path0", ramp)->transform().SetLocalPosition({0, 0, 0.5f});
        engine::GameObject* off = runtime->CreateObject("Off", go);
        off->transform().SetLocalPosition({3, 0, 0});
        runtime->CreateObject("Path0", off)->transform().SetLocalPosition({0, 0, -1});
        game::TruckTrailer* trailer = go->AddComponent<game::TruckTrailer>();
        trailer->MaxCapacity = 4;
        for (int i = 0; i < 4; ++i)
            trailer->mStopPointList.emplace_back(runtime->CreateObject("Seat" + std::to_string(i), go));
        trailer->mGetOnTruckPath = ramp->AddComponent<game::CarPath>();
        trailer->mGetOffTruckPath = off->AddComponent<game::CarPath>();
        return trailer;
    }
    /// Seats `car` on `trailer` and waits until it sits.
    void Load(game::TruckTrailer& trailer, game::CarItem* car) {
        car->transform().SetPosition(trailer.transform().Position());
        trailer.GetOnTruck(car);
        for (int i = 0; i < 120 && car->IsMoving; ++i)
            Frames(1);
    }

    engine::Collider* trailerCollider = nullptr;
};

}  // namespace testsupport
