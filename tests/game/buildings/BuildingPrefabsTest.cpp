/*
 * Compares the building and effect prefabs with what the game code relies on. The prefabs are
 * first read as loaded data, then instantiated under an inactive parent and compared as text, and
 * finally woken in a scene-like tree and paid for. Outline() and FieldText() turn objects and
 * fields into strings, so hierarchy and wiring can be checked against plain tables. A change to a
 * prefab's children, component order or references has to be repeated in those tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateMaterial.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/core/GameRegistration.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;

// The building prefabs themselves: as data, and placed as the scene places them.
class BuildingPrefabsTest : public buildingstest::BuildingsFixture {};

TEST_F(BuildingPrefabsTest, EveryBuildingPrefabCarriesTheContractsPartsWired) {
    for (const char* kind : {"Factory", "Shop", "WorkStation", "ParkingSlot"}) {
        SCOPED_TRACE(kind);
        // This is the loaded prefab itself, not a placed copy, so it is only read here.
        const engine::GameObject* prefab =
            engine::Resources::LoadPrefab(std::string("Entities/Prefabs/Buildings/") + kind);
        ASSERT_NE(prefab, nullptr);
        const auto& comps = prefab->Components();
        // The first three components are checked by position, so their order in the prefab matters
        // as well as their presence. The size is asserted first because the indexes below would
        // otherwise run past the end.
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
        // The references must lead to children of this same prefab. Comparing pointers catches a
        // field that is wired to another object of the same kind.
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
            // Negative z is the front of the building. The work station's pad lies exactly on this
            // limit at -5, and the factory's is the farthest out at -7.5.
            EXPECT_LE(pad->transform().LocalPosition().z, -5.0f) << padName;
            const auto* box = pad->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << padName;
            EXPECT_TRUE(box->isTrigger);
        }
        const auto* price =
            prefab->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>();
        // A lower bound only; the exact size of 1.4 is checked on the instantiated copy in a later
        // test.
        EXPECT_GE(price->characterSize, 1.2f);
        EXPECT_TRUE(price->faceCamera);
    }
}

// One line per object, depth first: its path below the root, "(off)" when inactive, its components' types.
std::string Outline(const engine::GameObject& go, const std::string& path = "") {
    // ActiveSelf is the object's own flag, so an inactive parent does not add "(off)" to
    // everything below it. The root has an empty path and its line starts with the colon.
    std::string line = path + (go.ActiveSelf() ? "" : " (off)") + ":";
    for (const auto& c : go.Components()) {
        // The registered name is preferred because the expected outline uses those names; a type
        // that is not registered still shows up under its TypeName.
        const engine::TypeInfo* info = engine::TypeRegistry::Get().TypeOf(*c);
        line += " " + (info ? info->name : c->TypeName());
    }
    std::string out = line + "\n";
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        const engine::GameObject& child = *go.Child(i);
        // Children of the root get no leading slash: Unlock comes first, then Unlock/Normal, then
        // Unlock/Normal/Body. These are the same paths that FindChild takes.
        out += Outline(child, path.empty() ? child.Name() : path + "/" + child.Name());
    }
    return out;
}

// The hierarchy every building shares; a parking slot is painted on the ground, without walls or a roof that
// changes colour by level.
std::string ExpectedOutline(bool walls) {
    // The leading space belongs to the text, since Outline() puts one before each component name.
    // Without walls the body loses its collider and the roof its material switcher, but both
    // objects stay.
    const std::string body = walls ? " BoxCollider MeshRenderer" : " MeshRenderer";
    const std::string roof = walls ? " MeshRenderer BuildingUpdateMaterial" : " MeshRenderer";
    // The whole text is compared at once, so the lines must stand in the order of the children in
    // the prefab, each object directly followed by its own subtree.
    std::string out =
        ": BuildingName BuildingLockStatus BuildingUpdateStatus\n"
        "BuyTrigger (off): BoxCollider MeshRenderer BuyTrigger\n"
        "BuyTrigger/MoneyRoot:\n"
        "BuyTrigger/MoneyRoot/Coin: MeshRenderer\n"
        "BuyTrigger/MoneyRoot/MoneyText: TextMesh\n"
        "BuyTrigger/DiamondRoot (off):\n"
        "BuyTrigger/DiamondRoot/Gem: MeshRenderer\n"
        "BuyTrigger/DiamondRoot/DiamondText: TextMesh\n"
        "WatchVideoTrigger (off): BoxCollider MeshRenderer WatchVideoTrigger\n"
        "WatchVideoTrigger/Fill: SpriteRenderer\n"
        "WatchVideoTrigger/AdMark: TextMesh\n"
        "WatchVideoTrigger/NoVideo: TextMesh\n"
        "VipShopTrigger (off): BoxCollider MeshRenderer VipShopTrigger\n"
        "VipShopTrigger/Fill: SpriteRenderer\n"
        "VipShopTrigger/VipMark: TextMesh\n"
        "UpgradeTrigger (off): BoxCollider MeshRenderer UpgradeTrigger\n"
        "UpgradeTrigger/UpMark: TextMesh\n"
        "UpgradeTrigger/MoneyRoot:\n"
        "UpgradeTrigger/MoneyRoot/Coin: MeshRenderer\n"
        "UpgradeTrigger/MoneyRoot/MoneyText: TextMesh\n"
        "UpgradeTrigger/DiamondRoot (off):\n"
        "UpgradeTrigger/DiamondRoot/Gem: MeshRenderer\n"
        "UpgradeTrigger/DiamondRoot/DiamondText: TextMesh\n"
        "Unlock (off):\n"
        "Unlock/Normal:\n";
    out += "Unlock/Normal/Body:" + body + "\n";
    out += "Unlock/Normal/Roof:" + roof + "\n";
    out +=
        "Unlock/Normal/Label: TextMesh\n"
        "Unlock/Vip (off):\n";
    // The VIP body follows the same rule for walls as the normal one. There is no VIP roof.
    out += "Unlock/Vip/Body:" + body + "\n";
    out +=
        "Unlock/Vip/Label: TextMesh\n"
        "Locked:\n"
        "Locked/Slab: MeshRenderer\n"
        "Locked/LockBody: MeshRenderer\n"
        "Locked/Shackle: MeshRenderer\n"
        "Plot: MeshRenderer\n"
        "MoneyShowPoint:\n";
    return out;
}

// A reflected field ("Type.field") or an object key ("Transform.position", "GameObject.active") of the
// object at `path` below `root`, as text; a reference reads as the path of its target, with "$/" for the
// root's own path.
std::string FieldText(const engine::GameObject& root, const std::string& path, const std::string& key) {
    const engine::GameObject* go = path.empty() ? &root : root.FindChild(path);
    // Failed lookups come back as text and not as a crash, so a wrong path or field name shows up
    // as an ordinary mismatch in the test's output.
    if (go == nullptr) return "no object";
    if (key == "Transform.position")
        return engine::FieldTraits<engine::Vec3>::ToText(go->transform().LocalPosition());
    if (key == "GameObject.active") return go->ActiveSelf() ? "true" : "false";
    // The key splits at its first dot: TextMesh.characterSize asks for the component TextMesh and
    // its field characterSize.
    const size_t dot = key.find('.');
    const engine::Component* c = go->FindComponentByTypeName(key.substr(0, dot));
    const engine::TypeInfo* info = c ? engine::TypeRegistry::Get().TypeOf(*c) : nullptr;
    const engine::FieldInfo* f = info ? info->FindField(key.substr(dot + 1)) : nullptr;
    if (f == nullptr) return "no field";
    std::string text = f->toText(*c);
    // References are written with the full path of their target, which depends on where the copy
    // was placed. If the root's path is Asleep/Shop, the text Asleep/Shop/Unlock becomes $/Unlock,
    // so one table serves every kind. Values that do not start with that path stay as they are.
    const std::string prefix = root.Path() + "/";
    if (text.rfind(prefix, 0) == 0) text = "$/" + text.substr(prefix.size());
    return text;
}

TEST_F(BuildingPrefabsTest, AnInstantiatedBuildingHasEveryObjectComponentAndValueTheGameReads) {
    // What differs between the four prefabs. The texts must match the engine's own formatting
    // exactly, since the fields are compared as strings.
    struct Kind {
        const char* prefab;
        const char* buildType;
        const char* padAt;  // all four pads share the spot in front of the building
        const char* label;
        const char* bodySize;
        bool walls;
    };
    // The prefab name is not always the building type or the label: ParkingSlot is placed as a
    // ParkingIn and reads "P", and the WorkStation reads "Station".
    const std::vector<Kind> kinds = {
        {"Factory", "Factory", "(0, 0, -7.5)", "Factory", "(14, 5, 10)", true},
        {"Shop", "Shop", "(0, 0, -6.5)", "Shop", "(10, 4, 8)", true},
        {"WorkStation", "WorkStation", "(0, 0, -5)", "Station", "(4, 3, 5)", true},
        {"ParkingSlot", "ParkingIn", "(0, 0, -5.5)", "P", "(3.5, 0.06, 6)", false},
    };
    struct Row {
        const char* path;
        const char* key;
        const char* text;
    };
    // Rows that hold for all four kinds, mostly the references between the status components and
    // the children they show, hide or write to. An empty path means the root object.
    const std::vector<Row> shared = {
        {"", "BuildingName.mBuildingName", "None"},
        {"", "BuildingName.no", "1"},
        {"", "BuildingLockStatus.mUnlockGo", "$/Unlock"},
        {"", "BuildingLockStatus.mLockedGo", "$/Locked"},
        {"", "BuildingLockStatus.mPrepareGo", "$/BuyTrigger"},
        {"", "BuildingLockStatus.mVideoPrepareGo", "$/WatchVideoTrigger"},
        {"", "BuildingLockStatus.mVipLockGo", "$/VipShopTrigger"},
        {"", "BuildingLockStatus.mVipUnlockGo", "$/Unlock/Vip"},
        {"", "BuildingLockStatus.mNormalUnlockGo", "$/Unlock/Normal"},
        {"", "BuildingLockStatus.mMoneyRootGo", "$/BuyTrigger/MoneyRoot"},
        {"", "BuildingLockStatus.mDiamondRootGo", "$/BuyTrigger/DiamondRoot"},
        {"", "BuildingLockStatus.mMoneyText", "$/BuyTrigger/MoneyRoot/MoneyText"},
        {"", "BuildingLockStatus.mDiamondText", "$/BuyTrigger/DiamondRoot/DiamondText"},
        {"", "BuildingLockStatus.mMoneyShowPoint", "$/MoneyShowPoint"},
        {"", "BuildingUpdateStatus.mUpgradeGo", "$/UpgradeTrigger"},
        {"", "BuildingUpdateStatus.mMoneyRootGo", "$/UpgradeTrigger/MoneyRoot"},
        {"", "BuildingUpdateStatus.mDiamondRootGo", "$/UpgradeTrigger/DiamondRoot"},
        {"", "BuildingUpdateStatus.mMoneyText", "$/UpgradeTrigger/MoneyRoot/MoneyText"},
        {"", "BuildingUpdateStatus.mDiamondText", "$/UpgradeTrigger/DiamondRoot/DiamondText"},
        {"", "BuildingUpdateStatus.mMoneyShowPoint", "$/MoneyShowPoint"},
        {"WatchVideoTrigger", "WatchVideoTrigger.fillSprite", "$/WatchVideoTrigger/Fill"},
        {"WatchVideoTrigger", "WatchVideoTrigger.mNoVideoGo", "$/WatchVideoTrigger/NoVideo"},
        {"VipShopTrigger", "VipShopTrigger.fillSprite", "$/VipShopTrigger/Fill"},
        {"VipShopTrigger", "VipShopTrigger.iapKey", "com.kavro.gearhollow.simple.parking"},
        {"BuyTrigger/MoneyRoot/MoneyText", "TextMesh.characterSize", "1.4"},
        {"BuyTrigger/MoneyRoot/MoneyText", "TextMesh.faceCamera", "true"},
        {"BuyTrigger/DiamondRoot/DiamondText", "TextMesh.characterSize", "1.4"},
        {"UpgradeTrigger/MoneyRoot/MoneyText", "TextMesh.characterSize", "1.4"},
        {"UpgradeTrigger/DiamondRoot/DiamondText", "TextMesh.characterSize", "1.4"},
        {"Unlock/Vip/Label", "TextMesh.text", "VIP"},
    };
    // The path is left empty because these rows are repeated for each pad, with the pad's name
    // filled in by the loop below.
    const std::vector<Row> everyPad = {
        {"", "BoxCollider.isTrigger", "true"},
        {"", "BoxCollider.size", "(4, 3, 4)"},
        {"", "BoxCollider.center", "(0, 1.5, 0)"},
        {"", "MeshRenderer.size", "(4, 0.1, 4)"},
    };
    // Under an inactive parent the copies do not wake, so the game code has not yet shown or
    // hidden parts or written prices. What is read is the state stored in the prefab.
    engine::GameObject* holder = runtime->CreateObject("Asleep");
    holder->SetActive(false);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefab);
        const engine::GameObject* b =
            engine::Resources::Instantiate(std::string("Entities/Prefabs/Buildings/") + k.prefab, holder);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Name(), k.prefab);
        EXPECT_EQ(Outline(*b), ExpectedOutline(k.walls));
        // A fresh copy of the shared rows for each kind, so the rows added below do not leak into
        // the next one.
        std::vector<Row> rows = shared;
        rows.push_back({"", "BuildingName.mBuildType", k.buildType});
        rows.push_back({"Unlock/Normal/Label", "TextMesh.text", k.label});
        rows.push_back({"Unlock/Normal/Body", "MeshRenderer.size", k.bodySize});
        // Only a body with walls has a collider, and it must be as large as the mesh. For the
        // parking slot this row would read "no object" or "no field".
        if (k.walls) rows.push_back({"Unlock/Normal/Body", "BoxCollider.size", k.bodySize});
        for (const char* pad : {"BuyTrigger", "WatchVideoTrigger", "VipShopTrigger", "UpgradeTrigger"}) {
            rows.push_back({pad, "Transform.position", k.padAt});
            for (const Row& r : everyPad)
                rows.push_back({pad, r.key, r.text});
        }
        for (const Row& r : rows)
            EXPECT_EQ(FieldText(*b, r.path, r.key), r.text) << "'" << r.path << "' " << r.key;
        // Level 1 of the roof is the colour it is built with.
        if (k.walls) {
            const engine::GameObject* roof = b->FindChild("Unlock/Normal/Roof");
            const auto* levels = roof->GetComponent<game::BuildingUpdateMaterial>();
            // One material for each of nine levels, with level 1 at index 0. The size is asserted
            // before the first entry is read.
            ASSERT_EQ(levels->materials.size(), 9u);
            EXPECT_EQ(levels->materials[0].color, roof->GetComponent<engine::MeshRenderer>()->color);
        }
    }
}

TEST_F(BuildingPrefabsTest, APlacedFactoryWithAStationShowsItsPadAndNamesTheStation) {
    SetUnlockRows({{"WashFactory1", 1000}, {"WashFactory1.WorkStation1", 600, 0, "WashFactory1"}});
    // As the scene places them: the station under its factory, both set before they wake.
    engine::GameObject* holder = runtime->CreateObject("Buildings");
    // The holder stays inactive until both objects are in place and the factory has its value. If
    // they woke earlier, they would look up their rows under the wrong names.
    holder->SetActive(false);
    engine::GameObject* factory =
        engine::Resources::Instantiate("Entities/Prefabs/Buildings/Factory", holder);
    ASSERT_NE(factory, nullptr);
    auto* name = factory->GetComponent<game::BuildingName>();
    name->mBuildingName = BuildingNames::WashFactory;
    // The station's own value stays None and its number is 1 from the prefab, so its full name
    // comes from the factory above it: WashFactory1.WorkStation1.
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
    // The factory is only open for payment, not built, so the station that names it as
    // prerequisite starts locked.
    auto* stationLock = station->GetComponent<game::BuildingLockStatus>();
    EXPECT_EQ(stationLock->GetBuildingNameStr(), "WashFactory1.WorkStation1");
    EXPECT_EQ(stationLock->CurrentStatus, BuildingStatus::Locked);
    EXPECT_TRUE(station->FindChild("Locked")->ActiveInHierarchy());

    SetCoins(5000);
    // The building is paid in chunks of varying size, so the loop runs until it is built; the cap
    // of 100 ticks stops it if payment gets stuck.
    for (int i = 0; i < 100 && lock->CurrentStatus != BuildingStatus::Builded; ++i)
        lock->BuyOnce();
    EXPECT_EQ(lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_TRUE(factory->FindChild("Unlock/Normal")->ActiveInHierarchy());
    EXPECT_FALSE(factory->FindChild("Locked")->ActiveInHierarchy());
    // The station was awake the whole time and opens through the factory's status change, with its
    // own price of 600 on the pad.
    EXPECT_EQ(stationLock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(station->FindChild("BuyTrigger/MoneyRoot/MoneyText")->GetComponent<engine::TextMesh>()->text,
              "600");
    // The unlock burst plays where the pad was and then removes itself.
    engine::GameObject* burst = runtime->Find("Effect_Prepare_LevelUp(Clone)");
    ASSERT_NE(burst, nullptr);
    RunFor(0.2);
    EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->IsPlaying());
    RunFor(3.0);
    // Looked up by name again, because the pointer from before must not be used once the object
    // has removed itself.
    EXPECT_EQ(runtime->Find("Effect_Prepare_LevelUp(Clone)"), nullptr);
}

TEST_F(BuildingPrefabsTest, EveryEffectRemovesItself) {
    for (const char* effect : {"Effect_Prepare_LevelUp", "Effect_ParkingSlot_Get",
                               "Effect_PaintStation_LevelUp", "Effect_Moinotaur_LevelUp"}) {
        SCOPED_TRACE(effect);
        engine::GameObject* fx = engine::Resources::Instantiate(std::string("Effect/Prefabs/") + effect);
        ASSERT_NE(fx, nullptr);
        // The Ref turns empty when its object is destroyed, which a raw pointer cannot show. The
        // last check therefore asks the Ref and leaves fx alone.
        const engine::Ref<engine::GameObject> ref(fx);
        // The effect must be playing shortly after it is placed, then be gone within the next 3
        // seconds without any call from outside.
        RunFor(0.1);
        EXPECT_TRUE(fx->GetComponent<engine::ParticleSystem>()->IsPlaying());
        RunFor(3.0);
        EXPECT_FALSE(ref);
    }
}

}  // namespace
