#pragma once
// A game-data fixture (in-memory store, desktop platform, recorded analytics) with every type registered, the
// unlock and upgrade tables served from small texts, and buildings made from the real building prefabs of
// content/, named and placed before they wake as the scene does it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/UpgradeTrigger.h"
#include "game/buildings/VipShopTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRegistration.h"
#include "game/vehicles/CameraControl.h"
#include "tests/game/core/GameDataFixture.h"

namespace buildingstest {

/// One row of the unlock table.
struct UnlockRow {
    std::string name;
    int price = 0;
    int diamond = 0;
    std::string limit;
    bool ad = false;
    bool vip = false;
};

/// One row of the upgrade table: the cost of reaching `level`.
struct UpgradeRow {
    std::string name;
    int level = 2;
    int price = 0;
    int diamond = 0;
    std::string limit;
};

/// A building and the parts of it the tests look at.
struct Building {
    engine::GameObject* root = nullptr;
    game::BuildingName* name = nullptr;
    game::BuildingLockStatus* lock = nullptr;
    game::BuildingUpdateStatus* upgrade = nullptr;
    engine::GameObject* buyPad = nullptr;
    engine::GameObject* videoPad = nullptr;
    engine::GameObject* vipPad = nullptr;
    engine::GameObject* upgradePad = nullptr;
    engine::GameObject* unlocked = nullptr;
    engine::GameObject* normal = nullptr;
    engine::GameObject* vip = nullptr;
    engine::GameObject* locked = nullptr;
    engine::TextMesh* moneyText = nullptr;
    engine::TextMesh* diamondText = nullptr;
    engine::TextMesh* upgradeMoneyText = nullptr;

    /// Which looks and pads are shown, as a word per shown object ("buy", "video", "vip", "unlock",
    /// "normal", "vipLook", "locked", "upgrade").
    std::string Shown() const {
        std::string out;
        auto add = [&out](const engine::GameObject* go, const char* word) {
            if (go == nullptr || !go->ActiveInHierarchy()) return;
            if (!out.empty()) out += ' ';
            out += word;
        };
        add(buyPad, "buy");
        add(videoPad, "video");
        add(vipPad, "vip");
        add(unlocked, "unlock");
        add(normal, "normal");
        add(vip, "vipLook");
        add(locked, "locked");
        add(upgradePad, "upgrade");
        return out;
    }
};

class BuildingsFixture : public testsupport::GameDataFixture {
  protected:
    // The camera rig of the game scene, as far as building shows need it: a factory leaving Locked waits for
    // its show.
    game::CameraControl* MakeCameraRig() {
        auto cam = [this](const char* name, int priority) {
            auto* c = runtime->CreateObject(name)->AddComponent<engine::VirtualCamera>();
            c->SetPriority(priority);
            return c;
        };
        engine::VirtualCamera* player = cam("PlayerCamera", game::CameraControl::ShowPriority);
        engine::VirtualCamera* build = cam("BuildCamera", game::CameraControl::HidePriority);
        engine::VirtualCamera* build2 = cam("Build2Camera", game::CameraControl::HidePriority);
        engine::GameObject* main = runtime->CreateObject("Main Camera");
        main->SetActive(false);
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        main->AddComponent<engine::CameraBrain>();
        auto* control = main->AddComponent<game::CameraControl>();
        control->mPlayerCameraGo = &player->gameObject();
        control->mBuildCameraGo = &build->gameObject();
        control->mBuild2CameraGo = &build2->gameObject();
        main->SetActive(true);
        return control;
    }

    void SetUp() override {
        GameDataFixture::SetUp();
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        savedContentRoot = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
        ServeTables();
    }
    void TearDown() override {
        GameDataFixture::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(savedContentRoot);
    }
    void OnRelaunch() override { ServeTables(); }

    /// Serves the unlock table.
    void SetUnlockRows(std::initializer_list<UnlockRow> rows) {
        std::string text;
        for (const UnlockRow& r : rows) {
            if (!text.empty()) text += "%-%";
            text += r.name + "%^%" + std::to_string(r.price) + "%^%" + std::to_string(r.diamond) + "%^%" +
                    r.limit + "%^%" + (r.ad ? "True" : "False") + "%^%" + (r.vip ? "True" : "False");
        }
        tables["BuildLevelDataTemplate"] = text;
        game::ConfigManager::Reset();
    }
    /// Serves the upgrade table.
    void SetUpgradeRows(std::initializer_list<UpgradeRow> rows) {
        std::string text;
        for (const UpgradeRow& r : rows) {
            if (!text.empty()) text += "%-%";
            text += r.name + ":" + std::to_string(r.level) + "%^%" + std::to_string(r.price) + "%^%" +
                    std::to_string(r.diamond) + "%^%" + r.limit;
        }
        tables["BuildUpgradeTemplate"] = text;
        game::ConfigManager::Reset();
    }

    /// The building prefab of `type` (the one the scene places for it) as `what` number `no`, at world `at`
    /// under `parent`: named before it wakes, as a scene instance's overrides do; `beforeWake` may change the
    /// copy further.
    Building Make(game::BuildingNames what, game::BuildingTypes type, int no = 1,
                  engine::GameObject* parent = nullptr, engine::Vec3 at = {0, 0, 0},
                  const std::function<void(engine::GameObject&)>& beforeWake = {}) {
        Building b;
        const engine::GameObject* prefab = engine::Resources::LoadPrefab(PrefabOf(type));
        if (prefab == nullptr) {
            ADD_FAILURE() << "no prefab " << PrefabOf(type);
            return b;
        }
        std::unique_ptr<engine::GameObject> copy = runtime->CloneDetached(*prefab);
        copy->transform().SetLocalPosition(parent ? parent->transform().InverseTransformPoint(at) : at);
        auto* name = copy->GetComponent<game::BuildingName>();
        name->mBuildingName = what;
        name->mBuildType = type;
        name->no = no;
        if (beforeWake) beforeWake(*copy);
        b.root = runtime->Adopt(std::move(copy), nullptr, parent);
        b.name = name;
        b.lock = b.root->GetComponent<game::BuildingLockStatus>();
        b.upgrade = b.root->GetComponent<game::BuildingUpdateStatus>();
        b.buyPad = b.root->FindChild("BuyTrigger");
        b.videoPad = b.root->FindChild("WatchVideoTrigger");
        b.vipPad = b.root->FindChild("VipShopTrigger");
        b.upgradePad = b.root->FindChild("UpgradeTrigger");
        b.unlocked = b.root->FindChild("Unlock");
        b.normal = b.root->FindChild("Unlock/Normal");
        b.vip = b.root->FindChild("Unlock/Vip");
        b.locked = b.root->FindChild("Locked");
        b.moneyText = Text(b.root, "BuyTrigger/MoneyRoot/MoneyText");
        b.diamondText = Text(b.root, "BuyTrigger/DiamondRoot/DiamondText");
        b.upgradeMoneyText = Text(b.root, "UpgradeTrigger/MoneyRoot/MoneyText");
        return b;
    }

    /// Shows every pad and look the prefab hides, so that a test sees what a building's status hides itself.
    static void ShowEverything(engine::GameObject& building) {
        for (const char* path : {"BuyTrigger", "WatchVideoTrigger", "VipShopTrigger", "UpgradeTrigger",
                                 "Unlock", "Unlock/Normal", "Unlock/Vip", "Locked"}) {
            if (engine::GameObject* go = building.FindChild(path)) go->SetActive(true);
        }
    }

    /// The player's truck: a kinematic body tagged "Truck" with a box collider, at `at`.
    engine::GameObject* MakeTruck(engine::Vec3 at) {
        engine::GameObject* truck = runtime->CreateObject("TruckHead");
        truck->SetTag("Truck");
        truck->transform().SetPosition(at);
        auto* body = truck->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        truck->AddComponent<engine::BoxCollider>()->size = {2, 2, 3};
        return truck;
    }

    game::GameManager& Economy() { return *game::GameManager::Instance(); }
    /// Sets the coin balance.
    void SetCoins(int coins) { Economy().AddCoin(coins - Economy().GetCurrentCoin(), false); }
    void SetDiamonds(int diamonds) { Economy().AddDiamond(diamonds - Economy().GetCurrentDiamond(), false); }

    /// Runs frames for `seconds` of time.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    std::map<std::string, std::string> tables;

  private:
    static std::string PrefabOf(game::BuildingTypes type) {
        switch (type) {
            case game::BuildingTypes::Shop:
                return "Entities/Prefabs/Buildings/Shop";
            case game::BuildingTypes::WorkStation:
                return "Entities/Prefabs/Buildings/WorkStation";
            case game::BuildingTypes::ParkingIn:
            case game::BuildingTypes::ParkingOut:
                return "Entities/Prefabs/Buildings/ParkingSlot";
            default:
                return "Entities/Prefabs/Buildings/Factory";
        }
    }
    // The run's tables come from `tables`.
    void ServeTables() {
        game::ConfigManager::SetTextSource([this](const std::string& table) -> std::optional<std::string> {
            const auto it = tables.find(table);
            return it == tables.end() ? std::string() : it->second;
        });
        game::ConfigManager::Reset();
    }
    static engine::TextMesh* Text(const engine::GameObject* root, const char* path) {
        const engine::GameObject* go = root->FindChild(path);
        return go ? go->GetComponent<engine::TextMesh>() : nullptr;
    }

    std::string savedContentRoot;
};

}  // namespace buildingstest
