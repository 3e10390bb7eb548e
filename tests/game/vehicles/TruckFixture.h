#pragma once
// The player's truck under test: the vehicles fixture (joystick, interface, input reset, movement lock open)
// with an empty in-memory preference store, the desktop platform, every game type registered, the project's
// physics layers, a ground plane and the truck prefabs from the content folder. Time runs in fixed steps of
// 0.02 s (Steps) or in frames of 1/60 s as scripts run (Frames).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/GameData.h"
#include "game/core/GameRegistration.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/vehicles/VehiclesFixture.h"

namespace vehiclestest {

class TruckFixture : public VehiclesFixture {
  protected:
    static constexpr int GroundLayer = 8;
    static constexpr int TruckLayer = 9;

    void SetUp() override {
        store = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store.get());
        VehiclesFixture::SetUp();
        game::DesktopPlatform::Install(game::DesktopPlatformSettings{});
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        game::CameraControl::Clear();
        engine::Layers::SetNames({"", "", "", "", "", "", "", "", "Ground", "Truck", "Car", "Pickup"});
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
        engine::PhysicsSystem::ForCurrentRuntime();
        joystick = MakeJoystick();
        engine::GameObject* ground = runtime->CreateObject("Ground");
        ground->SetLayer(GroundLayer);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }
    void TearDown() override {
        engine::Input::SetScriptStick(std::nullopt);
        VehiclesFixture::TearDown();
        game::CameraControl::Clear();
        engine::Resources::ClearCache();
        engine::Layers::ResetNames();
        engine::Prefs::SetStore(nullptr);
        store.reset();
    }

    /// Runs `n` fixed steps (frames of exactly one step each).
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i)
            runtime->Step(0.02);
    }
    /// Holds the stick (screen x right = world x, screen y up = world z) as the keys or a script would.
    static void Hold(engine::Vec2 stick) { engine::Input::SetScriptStick(stick); }
    static void LetGo() { engine::Input::SetScriptStick(std::nullopt); }
    /// A stick of `length` pointing `degrees` clockwise from world +z.
    static engine::Vec2 StickAt(float degrees, float length = 1) {
        const float a = degrees * engine::math::Deg2Rad;
        return {std::sin(a) * length, std::cos(a) * length};
    }

    /// A live copy of a truck prefab ("Truck1", "PlayerTruck", ...), at the scene root.
    engine::GameObject* Spawn(const std::string& name, engine::Vec3 at = {0, 0, 0}) {
        engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/Truck/" + name);
        if (go != nullptr) go->transform().SetPosition(at);
        return go;
    }
    static game::TruckHead* HeadOf(const engine::GameObject* truck) {
        return truck ? truck->GetComponentInChildren<game::TruckHead>(true) : nullptr;
    }
    static game::TruckTrailer* TrailerOf(const engine::GameObject* truck) {
        return truck ? truck->GetComponentInChildren<game::TruckTrailer>(true) : nullptr;
    }

    std::unique_ptr<engine::PrefStore> store;
    game::JoystickControl* joystick = nullptr;
};

}  // namespace vehiclestest
