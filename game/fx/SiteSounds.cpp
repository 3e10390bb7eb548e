/*
 * Starts the site's music and plays a sound when money arrives or a building is built or upgraded.
 * The change events carry no old value, so the component keeps the last balances and a snapshot of
 * building states and compares each event with them. Awake connects the events and records the
 * balances, Start takes the first building snapshot, and later events replace what they were
 * compared with. Both effects pass through one throttle, each with its own time stamp.
 */
#include "game/fx/SiteSounds.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/fx/SampleSound2D.h"

namespace game {

void SiteSounds::Awake() {
    if (GameManager* gm = GameManager::Instance()) {
        // Starting from the current balances keeps the first event from counting money already
        // owned as a gain.
        lastCoin_ = gm->GetCurrentCoin();
        lastDiamond_ = gm->GetCurrentDiamond();
        gm->OnCoinChange.Connect(this, [this](bool) {
            if (GameManager* m = GameManager::Instance()) OnBalanceChange(m->GetCurrentCoin(), lastCoin_);
        });
        gm->OnDiamondChange.Connect(this, [this](bool) {
            if (GameManager* m = GameManager::Instance())
                OnBalanceChange(m->GetCurrentDiamond(), lastDiamond_);
        });
    }
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });
}

void SiteSounds::Start() {
    buildings_ = ReadBuildings();
    buildingsRead_ = true;
    SampleSound2D::PlayBackground(musicKey, musicFadeIn);
}

// The reference is the stored balance for that currency. It is updated on silent changes too, so
// going from 100 to 80 and then to 90 plays a sound at 90. A negative stored value counts as no
// balance known yet.
void SiteSounds::OnBalanceChange(int balance, int& last) {
    // Only a rise is money arriving; spending and refreshes of the counter are silent.
    const bool rose = last >= 0 && balance > last;
    last = balance;
    if (rose) PlayThrottled(coinKey, coinInterval, lastCoinSound_);
}

void SiteSounds::OnBuildingStatusChange() {
    // Awake connects this event before Start takes the snapshot, so an early event has nothing to
    // be compared with.
    if (!buildingsRead_) return;
    std::map<std::string, BuildingState> now = ReadBuildings();
    bool built = false;
    for (const auto& [name, state] : now) {
        const auto before = buildings_.find(name);
        // A building missing from the last snapshot has no earlier state, so its first appearance
        // is silent.
        if (before == buildings_.end()) continue;
        const bool becameBuilt =
            state.first == BuildingStatus::Builded && before->second.first != BuildingStatus::Builded;
        if (becameBuilt || state.second > before->second.second) built = true;
    }
    // The snapshot is replaced even when nothing was built; otherwise a drop in level would hide
    // the next rise. Several buildings finished in one event give one sound.
    buildings_ = std::move(now);
    if (built) PlayThrottled(buildKey, buildInterval, lastBuildSound_);
}

std::map<std::string, SiteSounds::BuildingState> SiteSounds::ReadBuildings() const {
    std::map<std::string, BuildingState> out;
    const engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return out;
    const auto add = [&out](const std::string& name) {
        // A building can be named by both component types below; its data is read once, at the
        // first mention.
        if (name.empty() || out.count(name) != 0) return;
        out[name] = {GameData::GetBuildingData(name), GameData::GetBuildingLevelData(name)};
    };
    // Hidden buildings count too: a building is built while its pad is still out of sight.
    for (const BuildingLockStatus* b : rt->FindObjectsOfType<BuildingLockStatus>(true))
        add(b->GetBuildingNameStr());
    for (const BuildingUpdateStatus* b : rt->FindObjectsOfType<BuildingUpdateStatus>(true))
        add(b->buildingNameStr);
    return out;
}

void SiteSounds::PlayThrottled(const std::string& key, float interval, double& lastPlayed) {
    const engine::Runtime* rt = engine::Runtime::Current();
    const double now = rt ? rt->clock().RealtimeSinceStartup() : 0.0;
    // A refused call leaves the time stamp alone, so steady events cannot silence the sound for
    // good. With interval 0.1 and a sound at 5.00, a call at 5.05 is dropped and one at 5.12
    // plays.
    if (now - lastPlayed < interval) return;
    lastPlayed = now;
    SampleSound2D::PlayEffect(key);
}

void SiteSounds::Reflect(engine::TypeBuilder<SiteSounds>& type) {
    type.Field("musicKey", &SiteSounds::musicKey)
        .Field("musicFadeIn", &SiteSounds::musicFadeIn)
        .Field("coinKey", &SiteSounds::coinKey)
        .Field("buildKey", &SiteSounds::buildKey)
        .Field("coinInterval", &SiteSounds::coinInterval)
        .Field("buildInterval", &SiteSounds::buildInterval);
}

}  // namespace game
