#pragma once
// A game-data fixture (in-memory store, desktop platform, recorded analytics) with the building types
// registered, the unlock and upgrade tables served from small texts, and a builder for a building laid out
// the way the building prefabs are: the identity, state and level components on the root, and the pads and
// looks as its children.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuildingsTypes.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/UpgradeTrigger.h"
#include "game/buildings/VipShopTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameManager.h"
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
    void SetUp() override {
        GameDataFixture::SetUp();
        engine::RegisterRenderTypes();
        game::RegisterBuildingsTypes();
        ServeTables();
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

    /// A building with its pads and looks, wired before it wakes (as a scene builds it), under `parent`.
    Building Make(game::BuildingNames what, game::BuildingTypes type, int no = 1,
                  engine::GameObject* parent = nullptr, engine::Vec3 at = {0, 0, 0}) {
        Building b;
        b.root = runtime->CreateObject("Building", parent);
        b.root->SetActive(false);
        b.root->transform().SetPosition(at);
        b.name = b.root->AddComponent<game::BuildingName>();
        b.name->mBuildingName = what;
        b.name->mBuildType = type;
        b.name->no = no;
        b.lock = b.root->AddComponent<game::BuildingLockStatus>();
        b.upgrade = b.root->AddComponent<game::BuildingUpdateStatus>();

        b.buyPad = Pad(b.root, "BuyTrigger", {0, 0, -7});
        b.buyPad->AddComponent<game::BuyTrigger>();
        engine::GameObject* moneyRoot = runtime->CreateObject("MoneyRoot", b.buyPad);
        b.moneyText = runtime->CreateObject("MoneyText", moneyRoot)->AddComponent<engine::TextMesh>();
        engine::GameObject* diamondRoot = runtime->CreateObject("DiamondRoot", b.buyPad);
        b.diamondText = runtime->CreateObject("DiamondText", diamondRoot)->AddComponent<engine::TextMesh>();

        b.videoPad = Pad(b.root, "WatchVideoTrigger", {0, 0, -7});
        b.videoPad->AddComponent<game::WatchVideoTrigger>();
        b.vipPad = Pad(b.root, "VipShopTrigger", {0, 0, -7});
        b.vipPad->AddComponent<game::VipShopTrigger>();
        b.upgradePad = Pad(b.root, "UpgradeTrigger", {0, 0, -7});
        b.upgradePad->AddComponent<game::UpgradeTrigger>();
        engine::GameObject* upMoneyRoot = runtime->CreateObject("MoneyRoot", b.upgradePad);
        b.upgradeMoneyText =
            runtime->CreateObject("MoneyText", upMoneyRoot)->AddComponent<engine::TextMesh>();

        b.unlocked = runtime->CreateObject("Unlock", b.root);
        b.normal = runtime->CreateObject("Normal", b.unlocked);
        b.vip = runtime->CreateObject("Vip", b.unlocked);
        b.locked = runtime->CreateObject("Locked", b.root);
        engine::GameObject* showPoint = runtime->CreateObject("MoneyShowPoint", b.root);

        game::BuildingLockStatus& l = *b.lock;
        l.mUnlockGo = b.unlocked;
        l.mLockedGo = b.locked;
        l.mPrepareGo = b.buyPad;
        l.mVideoPrepareGo = b.videoPad;
        l.mVipLockGo = b.vipPad;
        l.mVipUnlockGo = b.vip;
        l.mNormalUnlockGo = b.normal;
        l.mMoneyRootGo = moneyRoot;
        l.mDiamondRootGo = diamondRoot;
        l.mMoneyText = b.moneyText;
        l.mDiamondText = b.diamondText;
        l.mMoneyShowPoint = showPoint;
        game::BuildingUpdateStatus& u = *b.upgrade;
        u.mUpgradeGo = b.upgradePad;
        u.mMoneyRootGo = upMoneyRoot;
        u.mMoneyText = b.upgradeMoneyText;
        u.mMoneyShowPoint = showPoint;
        b.root->SetActive(true);
        return b;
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
    // The run's tables come from `tables`.
    void ServeTables() {
        game::ConfigManager::SetTextSource([this](const std::string& table) -> std::optional<std::string> {
            const auto it = tables.find(table);
            return it == tables.end() ? std::string() : it->second;
        });
        game::ConfigManager::Reset();
    }
    engine::GameObject* Pad(engine::GameObject* parent, const char* name, engine::Vec3 at) {
        engine::GameObject* pad = runtime->CreateObject(name, parent);
        pad->transform().SetLocalPosition(at);
        auto* box = pad->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 1, 4};
        return pad;
    }
};

}  // namespace buildingstest
