#pragma once
// The advert pad: while a rewarded advert is ready and the player's truck stands still on it for fillTime
// seconds, it asks its owner (the IWatchAdToUnlock among its parents: a building, the money box, a vehicle)
// to show the advert. With no advert ready it shows its no-advert marker, and an entering truck gets the
// message "Ad is loading,please try again later" at most once per 2 seconds.

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/buildings/FillPad.h"

namespace game {

class WatchVideoTrigger : public FillPad {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<WatchVideoTrigger>& type);
    /// Finds the owner among the parents.
    void Awake() override;

    static constexpr const char* NoVideoTip = "Ad is loading,please try again later";
    static constexpr const char* NoVideoTipKey = "NoRewardVideoTip";
    static constexpr float NoVideoTipSeconds = 2.0f;
    /// Floating-text style of the message.
    static constexpr int NoVideoTipChannel = 2;

    /// The owner the advert unlocks; none when there is none.
    IWatchAdToUnlock* Owner() const;

    /* FIELDS */
    /// Shown exactly while no rewarded advert is ready.
    engine::Ref<engine::GameObject> mNoVideoGo;

  protected:
    bool CanFill() const override;
    void OnTruckEnter() override;
    void Complete() override;
    void AfterRedraw() override;

  private:
    engine::Ref<engine::Component> owner_;
};

}  // namespace game
