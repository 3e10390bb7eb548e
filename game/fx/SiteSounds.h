#pragma once
// The site's sound, placed once in the game scene: the background music from the site's load, and the
// effects of what the player achieves there, each by its sound key: coins or diamonds reaching the balance
// (the pickups landing in the counter), and a building built or raised a level. The effects follow the
// game's own events (GameManager's balance changes, GameData::OnBuildingStatusChange); the mutes are the
// sound players' (Sound2D).

#include <map>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/BuildingStatus.h"

namespace game {

class SiteSounds : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<SiteSounds>& type);

    /// Listens to the balances and the buildings.
    void Awake() override;
    /// Starts the music (after every building's Awake, so the buildings' first look is not taken for a
    /// build).
    void Start() override;

    /* FIELDS */
    std::string musicKey = "Music";
    /// Seconds over which the music fades in.
    float musicFadeIn = 1.5f;
    std::string coinKey = "Coin";
    std::string buildKey = "Build";
    /// Real seconds within which a second coin sound is not started: a heap of notes lands in a few frames.
    float coinInterval = 0.08f;
    /// Real seconds within which a second build sound is not started: one payment may finish several
    /// buildings.
    float buildInterval = 0.5f;

  private:
    // What a building was when last looked at.
    using BuildingState = std::pair<BuildingStatus, int>;

    void OnBalanceChange(int balance, int& last);
    void OnBuildingStatusChange();
    // Every building of the loaded scenes, as it stands now.
    std::map<std::string, BuildingState> ReadBuildings() const;
    // Plays `key` unless it played less than `interval` real seconds ago.
    void PlayThrottled(const std::string& key, float interval, double& lastPlayed);

    int lastCoin_ = -1;
    int lastDiamond_ = -1;
    std::map<std::string, BuildingState> buildings_;
    bool buildingsRead_ = false;
    double lastCoinSound_ = -1e9;
    double lastBuildSound_ = -1e9;
};

}  // namespace game
