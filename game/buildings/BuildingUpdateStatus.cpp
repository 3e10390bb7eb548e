/*
 * Runs a building's upgrades from offer to level-up, with GameData holding the lasting level and
 * payment and the fields here a working copy. UpdateData reads the store and the upgrade table and
 * sets canUpdate, the price and the remainder; PayOnce works on that offer chunk by chunk and
 * calls TakeLevel once nothing is left. The new level is then announced through
 * GameData::OnBuildingStatusChange, whose handler comes back to UpdateData for the next offer.
 * While canUpdate is true the offer stands, so it is cleared before that event is raised.
 */
#include "game/buildings/BuildingUpdateStatus.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFacade.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/PaymentChunk.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/platform/QZApplication.h"
#include "game/tasks/ShowPointControl.h"

namespace game {

namespace {

// The pieces are views into text and last only as long as it does. Empty pieces are kept: "a,,b"
// gives three, and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The whole piece must be a number: "3x" fails because parsing stops before the end, and an empty
// text fails outright.
bool ParseLevel(std::string_view text, int& level) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, level);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void BuildingUpdateStatus::Awake() {
    fullScale_ = transform().LocalScale();
    LoadBaseData();
}

void BuildingUpdateStatus::OnEnable() {
    UpdateData();
}

/* LEVELS */

void BuildingUpdateStatus::LoadBaseData() {
    // The flag is set before the work, so the listener is connected once however often Awake,
    // UpdateData and LevelsTaken get here.
    if (isInit) return;
    isInit = true;
    TansyUtils::SetActive(mUpgradeGo.Get(), false);
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });
    BuildingName* name = buildingName.Get();
    if (name == nullptr) {
        name = GetComponent<BuildingName>();
        buildingName = name;
    }
    if (name == nullptr) {
        engine::Log::Error("Can't find buildingName");
        return;
    }
    buildingNameStr = name->GetBuildingName();
    if (buildingNameStr.empty()) return;
    CurrentLevel = GameData::GetBuildingLevelData(buildingNameStr);
    buildUpgradeDataTemplate = BuildUpgradeTemplate::Tem(buildingNameStr, CurrentLevel);
}

void BuildingUpdateStatus::UpdateData() {
    LoadBaseData();
    if (buildingNameStr.empty()) return;
    buildingStatus = GameData::GetBuildingData(buildingNameStr);
    if (buildingStatus != BuildingStatus::Builded) return;

    CurrentLevel = GameData::GetBuildingLevelData(buildingNameStr);
    // The stored level is capped: past it there is no next level, whatever the table holds.
    buildUpgradeDataTemplate = CurrentLevel < GameData::MaxStoredBuildingLevel
                                   ? BuildUpgradeTemplate::Tem(buildingNameStr, CurrentLevel + 1)
                                   : nullptr;
    if (!buildUpgradeDataTemplate) {
        canUpdate = false;
    } else {
        const BuildUpgradeTemplate& row = *buildUpgradeDataTemplate;
        // A non-zero diamond cost decides the currency, and the coin price of the row is then
        // ignored.
        isDiamondLock = row.diamond != 0;
        mPrice = isDiamondLock ? row.diamond : row.price;
        canUpdate = CanUpgrade(row.limit);
    }
    TansyUtils::SetActive(mUpgradeGo.Get(), canUpdate);
    if (!canUpdate) return;

    // Part payments are kept in the store: with a price of 500 and 180 already used, 320 is left.
    // The subtraction is done in long long so that it cannot overflow before the clamp.
    const int used = GameData::GetBuildingUsedMoney(buildingNameStr, mPrice);
    mLeftMoney = PaymentChunk::ClampToInt(static_cast<long long>(mPrice) - used);
    mUsedMoney = used;
    TansyUtils::SetActive(mDiamondRootGo.Get(), isDiamondLock);
    TansyUtils::SetActive(mMoneyRootGo.Get(), !isDiamondLock);
    ShowPrice();
    // This path does not call PlayLevelUp, so free and already paid levels bring no effect.
    // TakeLevel has cleared canUpdate by the time the event is raised, which lets the handler run
    // UpdateData for the next level.
    if (mPrice == 0 || mLeftMoney <= 0) {
        TakeLevel();
        // Refreshes this building again, so consecutive free levels are all taken now.
        GameData::OnBuildingStatusChange.Raise();
    }
}

bool BuildingUpdateStatus::CanUpgrade(const std::string& limitStr) {
    if (limitStr.empty()) return true;
    // The loop does not stop at the first unmet piece, so each malformed one gets logged.
    // "JunkYard1_3" holds when JunkYard1 is Builded at level 3 or above; a name that itself
    // contains "_" splits into more than two parts and counts as malformed.
    bool met = true;
    for (std::string_view piece : Split(limitStr, ',')) {
        const std::vector<std::string_view> parts = Split(piece, '_');
        int level = 0;
        if (parts.size() != 2 || !ParseLevel(parts[1], level)) {
            engine::Log::Error("Update Config Error:" + buildingNameStr + "__" + limitStr);
            continue;
        }
        const std::string other(parts[0]);
        if (GameData::GetBuildingData(other) != BuildingStatus::Builded ||
            GameData::GetBuildingLevelData(other) < level)
            met = false;
    }
    return met;
}

void BuildingUpdateStatus::TakeLevel() {
    GameData::SetBuildingLevelData(buildingNameStr, CurrentLevel + 1);
    // What the store holds, should the write have been refused.
    CurrentLevel = GameData::GetBuildingLevelData(buildingNameStr);
    // The payment belongs to the level just taken. Left in the store, 500 used would count towards
    // the next price, and a step of 800 would ask for only 300.
    GameData::SetBuildingUsedMoney(buildingNameStr, 0);
    TansyUtils::SetActive(mUpgradeGo.Get(), false);
    canUpdate = false;
}

void BuildingUpdateStatus::LevelsTaken(int levelBefore) {
    LoadBaseData();
    if (buildingNameStr.empty()) return;
    CurrentLevel = GameData::GetBuildingLevelData(buildingNameStr);
    if (CurrentLevel <= levelBefore) return;
    TansyUtils::SetActive(mUpgradeGo.Get(), false);
    canUpdate = false;
    // One level-up is played however many levels were gained: going from 1 to 3 still gives a
    // single pulse.
    PlayLevelUp(levelBefore);
}

void BuildingUpdateStatus::OnBuildingStatusChange() {
    // An offered price stays while other buildings change, but not once this building's own level moved by
    // another route (the truck pack, a restore): the offer is for a level it may have passed.
    if (!canUpdate || LevelMoved()) UpdateData();
}

bool BuildingUpdateStatus::LevelMoved() const {
    return !buildingNameStr.empty() && GameData::GetBuildingLevelData(buildingNameStr) != CurrentLevel;
}

/* PAYMENT */

void BuildingUpdateStatus::BuyOnce() {
    if (isDiamondLock) {
        BuyOnceDiamond();
    } else {
        BuyOnceMoney();
    }
}

void BuildingUpdateStatus::BuyOnceMoney() {
    PayOnce(false);
}

void BuildingUpdateStatus::BuyOnceDiamond() {
    PayOnce(true);
}

void BuildingUpdateStatus::PayOnce(bool diamonds) {
    // Only an offered pad takes money; a tick after the last chunk is not a shortage.
    if (!canUpdate || mLeftMoney <= 0) return;
    // Sold against the level stored now: an offer made before the level moved is replaced, not paid.
    if (LevelMoved()) {
        UpdateData();
        return;
    }
    if (PaymentChunk::Spend(diamonds, mPrice, mLeftMoney, mUsedMoney, dropMoneyTime, minPrice, ShowPoint()) ==
        0)
        return;
    ShowPrice();
    // Saved after each chunk, so a half-paid level keeps its progress: UpdateData reads this
    // figure back.
    GameData::SetBuildingUsedMoney(buildingNameStr, mUsedMoney);
    if (mLeftMoney > 0) return;
    // Kept because TakeLevel overwrites CurrentLevel and PlayLevelUp needs the old level.
    const int levelBefore = CurrentLevel;
    TakeLevel();
    PlayLevelUp(levelBefore);
    // Raised last, with the level stored and canUpdate false: listeners read the new level, and
    // this building's own handler makes the next offer.
    GameData::OnBuildingStatusChange.Raise();
}

// A work station gets an effect and a pulse. A TruckShop asks for a rating, but not on its first
// step: 1 to 2 passes without it, 2 to 3 asks. Other buildings show nothing here.
void BuildingUpdateStatus::PlayLevelUp(int levelBefore) {
    const BuildingName* name = buildingName.Get();
    if (Type() == BuildingTypes::WorkStation) {
        if (engine::GameObject* fx = TansyUtils::InstantiateTemplate(StationEffect)) {
            fx->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
        }
        // Around the scale it had before any pulse, so that pulses close together never drift.
        if (!engine::tween::IsTweening(&gameObject())) fullScale_ = transform().LocalScale();
        // A pulse cut short may leave the object part-way, say at 1.06 times its size, so the
        // scale is put back before the new one starts. The pulse grows to 1.1 times in 0.2 s and
        // shrinks back in another 0.2 s.
        engine::tween::KillTarget(&gameObject());
        transform().SetLocalScale(fullScale_);
        engine::tween::Sequence(&gameObject())
            .Append(engine::tween::Scale(&gameObject(), fullScale_ * 1.1f, 0.2f))
            .Append(engine::tween::Scale(&gameObject(), fullScale_, 0.2f));
        ShowPointControl::FinishLearning(LearningType::BuildingWashStation);
    } else if (name != nullptr && name->mBuildingName == BuildingNames::TruckShop && levelBefore > 1) {
        if (QZApplication* app = QZApplication::Current()) app->RateInGame();
        engine::Log::Info("RateInGame");
    }
}

/* HELPERS */

engine::GameObject* BuildingUpdateStatus::ShowPoint() const {
    // Falls back from the set point to the price text in use and then to this object, so the
    // result is never null.
    if (engine::GameObject* point = mMoneyShowPoint.Get()) return point;
    engine::TextMesh* text = isDiamondLock ? mDiamondText.Get() : mMoneyText.Get();
    return text ? &text->gameObject() : &gameObject();
}

void BuildingUpdateStatus::ShowPrice() const {
    engine::TextMesh* text = isDiamondLock ? mDiamondText.Get() : mMoneyText.Get();
    if (text != nullptr) text->text = std::to_string(mLeftMoney);
}

BuildingTypes BuildingUpdateStatus::Type() const {
    const BuildingName* name = buildingName.Get();
    return name ? name->mBuildType : BuildingTypes::None;
}

// fullScale_ and the upgrade row are left out; Awake and UpdateData work them out again.
void BuildingUpdateStatus::Reflect(engine::TypeBuilder<BuildingUpdateStatus>& type) {
    type.Field("buildingName", &BuildingUpdateStatus::buildingName)
        .Field("buildingNameStr", &BuildingUpdateStatus::buildingNameStr)
        .Field("CurrentLevel", &BuildingUpdateStatus::CurrentLevel)
        .Field("buildingStatus", &BuildingUpdateStatus::buildingStatus)
        .Field("mUpgradeGo", &BuildingUpdateStatus::mUpgradeGo)
        .Field("mMoneyRootGo", &BuildingUpdateStatus::mMoneyRootGo)
        .Field("mDiamondRootGo", &BuildingUpdateStatus::mDiamondRootGo)
        .Field("mMoneyText", &BuildingUpdateStatus::mMoneyText)
        .Field("mDiamondText", &BuildingUpdateStatus::mDiamondText)
        .Field("mMoneyShowPoint", &BuildingUpdateStatus::mMoneyShowPoint)
        .Field("mPrice", &BuildingUpdateStatus::mPrice)
        .Field("mLeftMoney", &BuildingUpdateStatus::mLeftMoney)
        .Field("mUsedMoney", &BuildingUpdateStatus::mUsedMoney)
        .Field("isInit", &BuildingUpdateStatus::isInit)
        .Field("canUpdate", &BuildingUpdateStatus::canUpdate)
        .Field("isDiamondLock", &BuildingUpdateStatus::isDiamondLock)
        .Field("dropMoneyTime", &BuildingUpdateStatus::dropMoneyTime)
        .Field("minPrice", &BuildingUpdateStatus::minPrice);
}

}  // namespace game
