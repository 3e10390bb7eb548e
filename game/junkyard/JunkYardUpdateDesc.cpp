/*
 * Chooses which upgrade line is visible and copies the upgrade pad's visibility to the card. The
 * lines change only in Refresh, at wake-up and on building changes, while the card is matched to
 * the pad in every LateUpdate.
 */
#include "game/junkyard/JunkYardUpdateDesc.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/buildings/BuildingName.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"

namespace game {

void JunkYardUpdateDesc::Awake() {
    buildingConnection_ = GameData::OnBuildingStatusChange.Connect([this] { Refresh(); });
    Refresh();
}

int JunkYardUpdateDesc::LineForLevel(int current) {
    const int next = current + 1;
    return next >= 2 && next <= 5 ? next - 2 : -1;
}

void JunkYardUpdateDesc::Refresh() {
    BuildingName* name = buildingName.Get();
    if (name == nullptr) {
        engine::Log::Error("JunkYardUpdateDesc '" + Name() + "': no building name; no line shown");
        for (const auto& line : mStartList)
            TansyUtils::SetActive(line.Get(), false);
        return;
    }
    level = GameData::GetBuildingLevelData(name->GetBuildingName());
    const int shown = LineForLevel(level);
    for (size_t i = 0; i < mStartList.size(); ++i)
        TansyUtils::SetActive(mStartList[i].Get(), static_cast<int>(i) == shown);
}

void JunkYardUpdateDesc::LateUpdate() {
    const engine::GameObject* pad = mUpgradePadGo.Get();
    // Without a pad the card keeps whatever state it has.
    if (pad == nullptr) return;
    // The pad's state in the hierarchy counts, so a pad hidden through a parent hides the card
    // too.
    TansyUtils::SetActive(mCardGo.Get(), pad->ActiveInHierarchy());
}

void JunkYardUpdateDesc::Reflect(engine::TypeBuilder<JunkYardUpdateDesc>& type) {
    type.Field("buildingName", &JunkYardUpdateDesc::buildingName)
        .Field("mStartList", &JunkYardUpdateDesc::mStartList)
        .Field("level", &JunkYardUpdateDesc::level)
        .Field("mUpgradePadGo", &JunkYardUpdateDesc::mUpgradePadGo)
        .Field("mCardGo", &JunkYardUpdateDesc::mCardGo);
}

}  // namespace game
