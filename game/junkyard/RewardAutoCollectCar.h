#pragma once
// The advert-granted delivery truck. Parked by its offer stand, it waits for a watched advert (or the
// forklift pack, which makes the service permanent); then it drives off to the start of the delivery run, and
// every createCarIntervalTime seconds brings one more car to the junkyard lot, the way the junkyard's own
// truck does, until the granted period (real time, not kept across a restart) runs out. The trip that notices
// the end still delivers its car before the truck drives home and the offer shows again.

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderFwd.h"
#include "game/junkyard/AutoCollectCar.h"

namespace game {

class RewardCreateCarControl;

class RewardAutoCollectCar : public AutoCollectCar {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<RewardAutoCollectCar>& type);
    /// Remembers the parking place and follows the purchase flags; the offer is found among the parents.
    void Awake() override;
    /// IsVip from the owned packs.
    void OnEnable() override;
    /// While active: the once-a-second check of the granted period, and the forklift pack's permanent
    /// service starting from the parking place.
    void Update() override;

    /* SERVICE */
    /// Starts a granted period (9999 s with the forklift pack, else mRewardCollectTotalTime) and drives to
    /// the start of the run; the first trip follows createCarIntervalTime seconds after. Without the pack the
    /// pack is offered too. Ignored while a period runs or the truck is away from its parking place.
    void EnableRewardCollectCar();
    /// The drive from the parking place to the run: StartPath.
    void StartToCollect(std::function<void()> moveEndCallback);
    /// The drive home after the period: EndPath, then parked with the offer shown again.
    void EndCollect(std::function<void()> moveEndCallback);
    /// The countdown bar from the time left (only while a period runs).
    void UpdateProgress();
    /// Ends the period once its end time has passed; then UpdateProgress.
    void CheckRewardCollectCarTime();

    /* TRIP */
    /// While the period runs, the way out as the junkyard's truck, then out of sight until the next trip;
    /// once it has ended, home along EndPath instead.
    void MoveBackToBrithPoint(std::function<void()> moveEndCallback) override;

    /// Parked by the offer: not on a trip, not on the way to or from the run.
    bool IsParked() const;
    /// Seconds of the granted period left (0 when none runs).
    float RemainingSeconds() const;

    static constexpr const char* ForkLiftPack = "com.kavro.gearhollow.simple.forklift";
    /// The forklift pack's "permanent" period, in seconds.
    static constexpr float VipSeconds = 9999.0f;
    /// The full width of the countdown bar's fill.
    static constexpr float FillWidth = 1.81f;

    /* FIELDS */
    engine::Ref<CarPath> StartPath;
    engine::Ref<CarPath> EndPath;
    bool IsRewardCollectCar = false;
    int32_t mRewardCollectTotalTime = 10;
    /// Real time since start-up at which the period ends.
    float mRewardCollectEndTime = 0;
    /// Seconds of game time between the end of one trip and the start of the next.
    float createCarIntervalTime = 5;
    engine::Vec3 birthPos{0, 0, 0};
    engine::Vec3 birthAngle{0, 0, 0};
    engine::Ref<engine::GameObject> mProgressGo;
    engine::Ref<engine::TextMesh> mLeftTimeText;
    engine::Ref<engine::SpriteRenderer> mFillSprite;
    engine::Ref<RewardCreateCarControl> mRewardCreateCarControl;
    bool IsVip = false;
    /// Frame time gathered towards the next once-a-second check.
    float time = 0;

  private:
    static float Now();
    static bool ForkLiftOwned();
    void OnIapStatusChanged();
    // Out of sight until the next trip, which starts createCarIntervalTime seconds later.
    void WaitForNextTrip();
    void NextTrip();

    engine::Connection iapConnection_;
    engine::TaskId nextTrip_ = 0;
    bool goingToRun_ = false;
    bool goingHome_ = false;
};

}  // namespace game
