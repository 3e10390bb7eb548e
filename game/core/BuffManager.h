#pragma once
// The three timed boosts a rewarded advert grants: the working boost, the rain over the junkyard and the
// racing boost. The reward buttons switch them and own their durations; boosted components read the flags or
// listen to the change events. Nothing is stored: every boost ends with the run.

#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"
#include "game/core/Singleton.h"

namespace game {

/// Holds whether each boost is on and announces every switch. A flag is set before its event is raised, and
/// switching a flag to the state it has raises the event again.
class BuffManager : public Singleton<BuffManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuffManager>& type);
    /* WORKING BOOST: stations work and trucks drive 1.5 times as fast */
    void SetWorkBoost();
    void WorkingBoostEnd();

    /* RAIN: the wash effect over the junkyard */
    void SetRainingBuffOn();
    void SetRainingBuffOff();

    /* RACING BOOST: the player's race car drives faster */
    void SetRacingBoostOn();
    void SetRacingBoostOff();

    bool IsWorkBoost = false;
    bool IsRainBuff = false;
    bool IsRacingBoost = false;

    /// Raised with the new state of each boost.
    ED_Void_B OnBoostBuffChange;
    ED_Void_B OnRainBuffChange;
    ED_Void_B OnRacingBoostChange;
};

}  // namespace game
