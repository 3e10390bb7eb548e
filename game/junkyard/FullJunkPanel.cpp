/*
 * Runs an advert button from its visibility check to the cars it pays out. Update polls the lot
 * and the camera and passes the answer to SetShown, which starts a slide only when the state
 * changes. A tap asks for the advert, its callback goes on to OnRewardWatched, and that hides the
 * button and schedules GiveCars. mIsShowRewardBtn is the state shared by the poll and the reward
 * path, and it changes when a slide starts, not when it ends.
 */
#include "game/junkyard/FullJunkPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cars/CarItem.h"
#include "game/cars/PreparedCarControl.h"
#include "game/core/TansyUtils.h"
#include "game/junkyard/Destroyer.h"
#include "game/junkyard/JunkYard.h"
#include "game/monetization/AdManager.h"
#include "game/parking/ParkingControl.h"
#include "game/vehicles/CameraControl.h"

namespace game {

void FullJunkPanel::Awake() {
    if (engine::Button* button = mRewardBtn.Get())
        clickConnection_ = button->onClick.Connect([this] { OnRewardClick(); });
    if (engine::RectTransform* root = mRootTrans.Get()) {
        root->anchoredPosition.x = HiddenX;
        root->gameObject().SetActive(false);
    }
    // Must agree with the root hidden above: were it true, the first SetShown(true) would return
    // early and the button would stay off screen.
    mIsShowRewardBtn = false;
}

bool FullJunkPanel::WantsShow(int maxCapacity, int emptyCount, bool cameraInJunkArea) {
    // With MinSpaces at 10 the last test is emptyCount > 9, so 10 free spaces pass and 9 do not.
    return maxCapacity >= MinSpaces && cameraInJunkArea && emptyCount > MinSpaces - 1;
}

bool FullJunkPanel::WantsShowNow() const {
    const ParkingControl* lot = mJunkParkingControl.Get();
    const CameraControl* camera = CameraControl::GetCameraControl();
    if (lot == nullptr || camera == nullptr) return false;
    return WantsShow(lot->MaxCapacity, lot->GetEmptyCount(), camera->IsInJunkArea());
}

void FullJunkPanel::Update() {
    const engine::Runtime* rt = engine::Runtime::Current();
    tempTime += rt ? rt->clock().DeltaTime() : 0.0f;
    if (tempTime < 1.0f) return;
    // Reset to zero rather than reduced by one, so a single frame of 3 seconds leads to one check,
    // not three.
    tempTime = 0;
    SetShown(WantsShowNow());
    // The no-advert mark is refreshed only while the button is shown; a missing advert manager
    // counts as no advert ready.
    if (mIsShowRewardBtn) {
        const AdManager* ads = AdManager::Instance();
        TansyUtils::SetActive(mNoAdGo.Get(), ads == nullptr || !ads->IsRewardedVideoAvailable());
    }
}

void FullJunkPanel::SetShown(bool show) {
    if (show == mIsShowRewardBtn) return;
    mIsShowRewardBtn = show;
    engine::Animator* icon = mIconAnimator.Get();
    if (show) {
        // The root is switched on before the slide so the way in is visible; on the way out it
        // stays active until Slide's completion switches it off.
        TansyUtils::SetActive(mRootTrans ? &mRootTrans->gameObject() : nullptr, true);
        TansyUtils::SetActive(mRewardIconGo.Get(), true);
        if (icon != nullptr) icon->SetBool("Move", true);
        Slide(ShownX, false);
    } else {
        if (icon != nullptr) icon->SetBool("Move", false);
        Slide(HiddenX, true);
    }
}

void FullJunkPanel::Slide(float x, bool hideAtEnd) {
    // The previous slide is stopped first, so two tweens never pull the same position and an
    // unfinished hide does not switch off a button that is being shown again. The new one starts
    // from wherever the root stands now.
    slide_.Kill();
    engine::RectTransform* root = mRootTrans.Get();
    if (root == nullptr) return;
    // The tween's callbacks hold this reference and test it, since they run on later frames when
    // the root may be gone.
    engine::Ref<engine::RectTransform> ref(root);
    slide_ = engine::tween::AnchorPos(
                 root,
                 [ref] {
                     return ref ? ref->anchoredPosition : engine::Vec2{0, 0};
                 },
                 [ref](const engine::Vec2& v) {
                     if (ref) ref->anchoredPosition = v;
                 },
                 engine::Vec2{x, root->anchoredPosition.y}, SlideSeconds)
                 .SetEase(hideAtEnd ? engine::Ease::InBack : engine::Ease::OutBack);
    if (hideAtEnd) {
        slide_.OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        });
    }
}

void FullJunkPanel::OnRewardClick() {
    if (!TansyUtils::CanClick(ClickKey, ClickSeconds)) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        engine::Log::Warning("FullJunkPanel: no advert manager; nothing happens");
        return;
    }
    // An advert not watched to its reward changes nothing here: the button stays and can be tapped
    // again.
    ads->ShowIncentivizedAd(AdPlacement, this, [this](bool watched) {
        if (watched) OnRewardWatched();
    });
}

void FullJunkPanel::OnRewardWatched() {
    SetShown(false);
    if (CameraControl* camera = CameraControl::GetCameraControl(); camera != nullptr && mShowPoint)
        camera->ShowFoucsCamera(mShowPoint.Get(), FocusSeconds);
    // The cars come 0.5 seconds into a camera focus of 2 seconds, so they appear while the show
    // point is in view. They are scheduled even when the focus was skipped; GiveCars checks the
    // point again.
    TansyUtils::DelayAction([this] { GiveCars(); }, CarsDelaySeconds, this);
}

int FullJunkPanel::GiveCars() {
    JunkYard* junkyard = mJunkYard.Get();
    const ParkingControl* lot = mJunkParkingControl.Get();
    PreparedCarControl* catalogue = PreparedCarControl::Instance();
    engine::GameObject* point = mShowPoint.Get();
    if (junkyard == nullptr || lot == nullptr || catalogue == nullptr || point == nullptr) {
        engine::Log::Error("FullJunkPanel: no junkyard, lot, catalogue or show point; no cars");
        return 0;
    }
    // Counted once: every car sent in takes a space at once, so the count would shrink as we go.
    const int count = lot->GetEmptyCount();
    int given = 0;
    // With 12 free spaces, reading the count afresh on each pass would stop the loop after 6 cars,
    // with 6 spaces still free.
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = catalogue->GetRandomPreparedCar();
        CarItem* car = go ? go->GetComponent<CarItem>() : nullptr;
        if (car == nullptr) {
            engine::Log::Error("FullJunkPanel: the catalogue gave no car");
            if (go != nullptr) engine::Runtime::Current()->Destroy(go);
            // A failed pick is not retried: with 10 free spaces and one failure, 9 cars come.
            continue;
        }
        go->SetParent(point, false);
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        car->SetCarStatus(CarStatus::Dirty);
        // Counted before the car's destination is known, so the result includes cars that end up
        // crushed.
        ++given;
        // False means the lot did not take the car. It then goes to the crusher, or to the
        // junkyard's own CrushCar when no crusher is set, so it is not left at the show point.
        if (junkyard->ParkingToJunkYard(car)) continue;
        if (Destroyer* crusher = mDestroyer.Get())
            crusher->AddDestoryCar(car);
        else
            junkyard->CrushCar(car);
    }
    // One puff for the whole batch, after the loop; a missing effect does not affect the cars or
    // the count.
    if (engine::GameObject* fx = TansyUtils::InstantiateTemplate(CarsEffect))
        fx->transform().SetPosition(point->transform().Position());
    else
        engine::Log::Warning(std::string("FullJunkPanel: no effect ") + CarsEffect + "; skipped");
    return given;
}

void FullJunkPanel::Reflect(engine::TypeBuilder<FullJunkPanel>& type) {
    type.Field("mRootTrans", &FullJunkPanel::mRootTrans)
        .Field("mJunkParkingControl", &FullJunkPanel::mJunkParkingControl)
        .Field("mJunkYard", &FullJunkPanel::mJunkYard)
        .Field("mDestroyer", &FullJunkPanel::mDestroyer)
        .Field("mNoAdGo", &FullJunkPanel::mNoAdGo)
        .Field("mRewardIconGo", &FullJunkPanel::mRewardIconGo)
        .Field("mRewardBtn", &FullJunkPanel::mRewardBtn)
        .Field("mShowPoint", &FullJunkPanel::mShowPoint)
        .Field("mIconAnimator", &FullJunkPanel::mIconAnimator)
        .Field("mIsShowRewardBtn", &FullJunkPanel::mIsShowRewardBtn)
        .Field("tempTime", &FullJunkPanel::tempTime);
}

}  // namespace game
