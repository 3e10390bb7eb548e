#pragma once
// The screen button that fills an empty junkyard for a rewarded advert. Once a second it decides whether to
// show: the lot has at least ten open spaces, ten of them free, and the player's camera looks at the
// junkyard; it slides in from the right edge and out again. A watched advert ("Junk_Fullparking") shows the
// junkyard's show point for a moment and lays one catalogue car there for each free space, which drives into
// the lot (or into the crusher when it finds no room).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class Destroyer;
class JunkYard;
class ParkingControl;

class FullJunkPanel : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<FullJunkPanel>& type);
    /// Listens to the button; starts hidden.
    void Awake() override;
    /// The once-a-second visibility check.
    void Update() override;

    /// The visibility rule: at least MinSpaces open spaces, more than MinSpaces - 1 of them free, and the
    /// camera on the junkyard.
    static bool WantsShow(int maxCapacity, int emptyCount, bool cameraInJunkArea);
    /// WantsShow for the scene now (false without a lot or a camera control).
    bool WantsShowNow() const;
    /// Slides the button in (`show`) or out; nothing when it is already so.
    void SetShown(bool show);
    /// The button's tap: asks for the advert (at most once per ClickSeconds).
    void OnRewardClick();
    /// The advert was watched: hides the button, shows the show point, and a moment later lays the cars.
    void OnRewardWatched();
    /// One catalogue car per free space, laid at the show point and sent into the lot or the crusher.
    /// Returns how many cars came.
    int GiveCars();

    static constexpr const char* AdPlacement = "Junk_Fullparking";
    static constexpr const char* ClickKey = "Reward";
    static constexpr float ClickSeconds = 0.5f;
    static constexpr int MinSpaces = 10;
    static constexpr float ShownX = -80.0f;
    static constexpr float HiddenX = 80.0f;
    static constexpr float SlideSeconds = 0.5f;
    static constexpr float FocusSeconds = 2.0f;
    static constexpr float CarsDelaySeconds = 0.5f;
    static constexpr const char* CarsEffect = "Effect/Prefabs/Effect_smoke_cuxian";

    /* FIELDS */
    engine::Ref<engine::RectTransform> mRootTrans;
    engine::Ref<ParkingControl> mJunkParkingControl;
    engine::Ref<JunkYard> mJunkYard;
    engine::Ref<Destroyer> mDestroyer;
    /// Shown while no rewarded advert is ready.
    engine::Ref<engine::GameObject> mNoAdGo;
    engine::Ref<engine::GameObject> mRewardIconGo;
    engine::Ref<engine::Button> mRewardBtn;
    engine::Ref<engine::GameObject> mShowPoint;
    engine::Ref<engine::Animator> mIconAnimator;
    bool mIsShowRewardBtn = false;
    float tempTime = 0;

  private:
    void Slide(float x, bool hideAtEnd);

    engine::Connection clickConnection_;
    engine::Tween slide_;
};

}  // namespace game
