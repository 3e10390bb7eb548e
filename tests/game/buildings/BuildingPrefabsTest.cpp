#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/core/GameRegistration.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;

class BuildingPrefabsTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        savedRoot = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
        BuildingsFixture::SetUp();
    }
    void TearDown() override {
        BuildingsFixture::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(savedRoot);
    }
    std::string savedRoot;
};

TEST_F(BuildingPrefabsTest, EveryBuildingPrefabCarriesTheContractsPartsWired) {
    for (const char* kind : {"Factory", "Shop", "WorkStation", "ParkingSlot"}) {
        SCOPED_TRACE(kind);
        const engine::GameObject* prefab =
            engine::Resources::LoadPrefab(std::string("Entities/Prefabs/Buildings/") + kind);
        ASSERT_NE(prefab, nullptr);
        const auto& comps = prefab->Components();
        ASSERT_GE(comps.size(), 3u);
        EXPECT_NE(dynamic_cast<game::BuildingName*>(comps[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<game::BuildingLockStatus*>(comps[1].get()), nullptr);
        EXPECT_NE(dynamic_cast<game::BuildingUpdateStatus*>(comps[2].get()), nullptr);
        for (const char* child :
             {"BuyTrigger", "WatchVideoTrigger", "VipShopTrigger", "UpgradeTrigger", "Unlock",
              "Unlock/Normal", "Unlock/Vip", "Unlock/Normal/Body", "Unlock/Normal/Label", "Locked",
              "MoneyShowPoint", "BuyTrigger/MoneyRoot/MoneyText", "BuyTrigger/DiamondRoot/DiamondText",
              "UpgradeTrigger/MoneyRoot/MoneyText"}) {
            EXPECT_NE(prefab->FindChild(child), nullptr) << child;
        }
        const auto* lock = prefab->GetComponent<game::BuildingLockStatus>();
        EXPECT_EQ(lock->mPrepareGo.Get(), prefab->FindChild("BuyTrigger"));
        EXPECT_EQ(lock->mVipUnlockGo.Get(), prefab->FindChild("Unlock/Vip"));
        EXPECT_EQ(lock->mMoneyText.Get(),
                  prefab->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>());
        const auto* upgrade = prefab->GetComponent<game::BuildingUpdateStatus>();
        EXPECT_EQ(upgrade->mUpgradeGo.Get(), prefab->FindChild("UpgradeTrigger"));
        // Pads lie on the ground in front of the building, price texts are big enough to read from afar.
        for (const char* padName : {"BuyTrigger", "WatchVideoTrigger", "VipShopTrigger", "UpgradeTrigger"}) {
            const engine::GameObject* pad = prefab->FindChild(padName);
            EXPECT_EQ(pad->transform().LocalPosition().y, 0.0f) << padName;
            EXPECT_LE(pad->transform().LocalPosition().z, -5.0f) << padName;
            const auto* box = pad->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << padName;
            EXPECT_TRUE(box->isTrigger);
        }
        const auto* price =
            prefab->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>();
        EXPECT_GE(price->characterSize, 1.2f);
        EXPECT_TRUE(price->faceCamera);
    }
}

TEST_F(BuildingPrefabsTest, APlacedFactoryWithAStationShowsItsPadAndNamesTheStation) {
    SetUnlockRows({{"WashFactory1", 1000}, {"WashFactory1.WorkStation1", 600, 0, "WashFactory1"}});
    // As the scene places them: the station under its factory, both set before they wake.
    engine::GameObject* holder = runtime->CreateObject("Buildings");
    holder->SetActive(false);
    engine::GameObject* factory =
        engine::Resources::Instantiate("Entities/Prefabs/Buildings/Factory", holder);
    ASSERT_NE(factory, nullptr);
    auto* name = factory->GetComponent<game::BuildingName>();
    name->mBuildingName = BuildingNames::WashFactory;
    engine::GameObject* station =
        engine::Resources::Instantiate("Entities/Prefabs/Buildings/WorkStation", factory);
    ASSERT_NE(station, nullptr);
    holder->SetActive(true);

    auto* lock = factory->GetComponent<game::BuildingLockStatus>();
    EXPECT_EQ(lock->GetBuildingNameStr(), "WashFactory1");
    EXPECT_EQ(lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_TRUE(factory->FindChild("BuyTrigger")->ActiveInHierarchy());
    EXPECT_FALSE(factory->FindChild("Unlock")->ActiveInHierarchy());
    EXPECT_EQ(factory->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>()->text,
              "1000");
    auto* stationLock = station->GetComponent<game::BuildingLockStatus>();
    EXPECT_EQ(stationLock->GetBuildingNameStr(), "WashFactory1.WorkStation1");
    EXPECT_EQ(stationLock->CurrentStatus, BuildingStatus::Locked);
    EXPECT_TRUE(station->FindChild("Locked")->ActiveInHierarchy());

    SetCoins(5000);
    for (int i = 0; i < 100 && lock->CurrentStatus != BuildingStatus::Builded; ++i)
        lock->BuyOnce();
    EXPECT_EQ(lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_TRUE(factory->FindChild("Unlock/Normal")->ActiveInHierarchy());
    EXPECT_FALSE(factory->FindChild("Locked")->ActiveInHierarchy());
    EXPECT_EQ(stationLock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(station->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>()->text,
              "600");
    // The unlock burst plays where the pad was and then removes itself.
    engine::GameObject* burst = runtime->Find("Effect_Prepare_LevelUp(Clone)");
    ASSERT_NE(burst, nullptr);
    RunFor(0.2);
    EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->IsPlaying());
    RunFor(3.0);
    EXPECT_EQ(runtime->Find("Effect_Prepare_LevelUp(Clone)"), nullptr);
}

TEST_F(BuildingPrefabsTest, EveryEffectRemovesItself) {
    for (const char* effect : {"Effect_Prepare_LevelUp", "Effect_ParkingSlot_Get",
                               "Effect_PaintStation_LevelUp", "Effect_Moinotaur_LevelUp"}) {
        SCOPED_TRACE(effect);
        engine::GameObject* fx = engine::Resources::Instantiate(std::string("Effect/Prefabs/") + effect);
        ASSERT_NE(fx, nullptr);
        const engine::Ref<engine::GameObject> ref(fx);
        RunFor(0.1);
        EXPECT_TRUE(fx->GetComponent<engine::ParticleSystem>()->IsPlaying());
        RunFor(3.0);
        EXPECT_FALSE(ref);
    }
}

}  // namespace
