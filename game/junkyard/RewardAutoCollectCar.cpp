/*
 * Runs the advert truck as a cycle of drives and waits inside a timed period.
 * EnableRewardCollectCar sets the end time and drives to the run; from there WaitForNextTrip hides
 * the truck and schedules NextTrip, which starts a delivery. The junkyard then calls
 * MoveBackToBrithPoint, which either waits for another trip or, once the period is over, drives
 * home through EndCollect. IsRewardCollectCar tells whether the period runs, while the movement
 * flags and nextTrip_ tell where the truck is, and the two change independently.
 */
#include "game/junkyard/RewardAutoCollectCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/cars/CarPath.h"
#include "game/core/TansyUtils.h"
#include "game/junkyard/RewardCreateCarControl.h"
#include "game/monetization/IapManager.h"
#include "game/monetization/SmallShopPanel.h"

namespace game {

// The period is measured in real time, unlike the frame time that Update gathers and the delay
// between trips.
float RewardAutoCollectCar::Now() {
    const engine::Runtime* rt = engine::Runtime::Current();
    return rt ? static_cast<float>(rt->clock().RealtimeSinceStartup()) : 0.0f;
}

bool RewardAutoCollectCar::ForkLiftOwned() {
    const IapManager* iap = IapManager::Instance();
    return iap != nullptr && iap->IsBuyForkLift();
}

void RewardAutoCollectCar::Awake() {
    AutoCollectCar::Awake();
    // Taken before any drive moves the truck, because EndCollect puts it back exactly here.
    birthPos = transform().Position();
    birthAngle = transform().EulerAngles();
    if (!mRewardCreateCarControl) {
        // The search starts at the parent and the nearest match wins. An offer already set in the
        // scene data skips it.
        for (engine::GameObject* go = gameObject().Parent(); go != nullptr; go = go->Parent()) {
            if (auto* control = go->GetComponent<RewardCreateCarControl>()) {
                mRewardCreateCarControl = control;
                break;
            }
        }
    }
    if (IapManager* iap = IapManager::Instance())
        iapConnection_ = iap->OnIapStatusChanged.Connect([this] { OnIapStatusChanged(); });
}

void RewardAutoCollectCar::OnEnable() {
    IsVip = ForkLiftOwned();
}

void RewardAutoCollectCar::OnIapStatusChanged() {
    if (!ForkLiftOwned()) return;
    const bool wasVip = IsVip;
    IsVip = true;
    // A period watched for before the purchase becomes the permanent one at once, rather than running out
    // and sending the truck home only to start again.
    if (!wasVip && IsRewardCollectCar) {
        mRewardCollectEndTime = Now() + VipSeconds;
        TansyUtils::SetActive(mProgressGo.Get(), false);
    }
}

void RewardAutoCollectCar::Update() {
    const engine::Runtime* rt = engine::Runtime::Current();
    time += rt ? rt->clock().DeltaTime() : 0.0f;
    if (time >= 1.0f) {
        // Keeps the fraction, so 1.3 becomes 0.3 and the checks do not drift. A long frame of 2.5
        // seconds causes one check, which is enough because the check compares clock times and
        // counts nothing.
        time = std::fmod(time, 1.0f);
        CheckRewardCollectCarTime();
    }
    // Also renews the permanent service: when its period has run out and the truck is home again,
    // a new one starts here.
    if (IsVip && !IsRewardCollectCar && IsParked()) EnableRewardCollectCar();
}

// Between trips all movement flags are off and only nextTrip_ shows that the hidden truck is still
// in service.
bool RewardAutoCollectCar::IsParked() const {
    return !IsMovingOut && !IsMovingBack && !IsMovingOutStop && !goingToRun_ && !goingHome_ && nextTrip_ == 0;
}

float RewardAutoCollectCar::RemainingSeconds() const {
    return IsRewardCollectCar ? std::max(0.0f, mRewardCollectEndTime - Now()) : 0.0f;
}

void RewardAutoCollectCar::EnableRewardCollectCar() {
    if (IsRewardCollectCar || !IsParked()) {
        engine::Log::Warning("RewardAutoCollectCar '" + Name() + "': already in service; not started again");
        return;
    }
    IsVip = ForkLiftOwned();
    IsRewardCollectCar = true;
    // The period starts now, so the drive to the run and the first wait count against it. With the
    // defaults of 10 and 5 seconds, at least half has passed when the first trip begins.
    mRewardCollectEndTime = Now() + (IsVip ? VipSeconds : static_cast<float>(mRewardCollectTotalTime));
    TansyUtils::SetActive(mProgressGo.Get(), !IsVip);
    UpdateProgress();
    gameObject().SetActive(true);
    StartToCollect([this] { WaitForNextTrip(); });
    if (!IsVip) SmallShopPanel::ShowShop(ForkLiftPack);
}

void RewardAutoCollectCar::StartToCollect(std::function<void()> moveEndCallback) {
    IsMovingOutStop = false;
    // Marks the truck as busy on this drive too, so the junkyard does not take it for one waiting
    // to unload.
    IsMovingBack = true;
    goingToRun_ = true;
    DrivePath(StartPath.Get(), [this, cb = std::move(moveEndCallback)] {
        IsMovingBack = false;
        goingToRun_ = false;
        if (cb) cb();
    });
}

void RewardAutoCollectCar::WaitForNextTrip() {
    PlaySmoke(LeaveSmoke);
    gameObject().SetActive(false);
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    // Bound to this component, not to its (now inactive) object's routines: the call still runs while the
    // truck is out of sight, and goes with the truck.
    nextTrip_ = rt->scheduler().Delay(this, createCarIntervalTime, [this] { NextTrip(); });
}

void RewardAutoCollectCar::NextTrip() {
    // The task has fired. An id left here would keep IsParked false after the truck got home, and
    // no new period could start.
    nextTrip_ = 0;
    MoveToJunkYard(nullptr);
}

void RewardAutoCollectCar::MoveBackToBrithPoint(std::function<void()> moveEndCallback) {
    // Decide on the clock now: the once-a-second check may not have seen an end that has passed.
    CheckRewardCollectCarTime();
    if (!IsRewardCollectCar) {
        EndCollect(std::move(moveEndCallback));
        return;
    }
    carGo = nullptr;
    IsMovingOutStop = false;
    IsMovingBack = true;
    DrivePath(moveOutPath.Get(), [this, cb = std::move(moveEndCallback)] {
        // The callback runs while the flags still show the truck as away; they are cleared before
        // the next wait begins.
        if (cb) cb();
        IsMovingOut = false;
        IsMovingBack = false;
        WaitForNextTrip();
    });
}

void RewardAutoCollectCar::EndCollect(std::function<void()> moveEndCallback) {
    carGo = nullptr;
    IsMovingOutStop = false;
    IsMovingBack = true;
    goingHome_ = true;
    DrivePath(EndPath.Get(), [this, cb = std::move(moveEndCallback)] {
        if (cb) cb();
        IsMovingOut = false;
        IsMovingBack = false;
        goingHome_ = false;
        transform().SetPosition(birthPos);
        transform().SetEulerAngles(birthAngle);
        // The offer returns only after the flags and the position are restored, so a new period
        // started from it finds the truck parked.
        if (RewardCreateCarControl* offer = mRewardCreateCarControl.Get()) offer->ShowReward();
        TansyUtils::SetActive(mProgressGo.Get(), false);
    });
}

void RewardAutoCollectCar::CheckRewardCollectCarTime() {
    // Only the flag changes here. A truck on its way or waiting carries on, and the next
    // MoveBackToBrithPoint sends it home.
    if (IsRewardCollectCar && Now() > mRewardCollectEndTime) IsRewardCollectCar = false;
    UpdateProgress();
}

void RewardAutoCollectCar::UpdateProgress() {
    if (!IsRewardCollectCar) return;
    const float remaining = RemainingSeconds();
    if (engine::SpriteRenderer* fill = mFillSprite.Get()) {
        // The lower bound of 1 prevents a division by zero. With a total of 10 and 4 seconds left
        // the fill is 0.4 of FillWidth, about 0.72. A level load can change the total during a
        // period, so the ratio is capped at 1.
        const float total = static_cast<float>(std::max<int32_t>(1, mRewardCollectTotalTime));
        fill->size.x = std::min(1.0f, remaining / total) * FillWidth;
    }
    if (engine::TextMesh* text = mLeftTimeText.Get()) {
        // Fractions are cut off: 125.9 seconds show as 02:05.
        const int seconds = static_cast<int>(remaining);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
        text->text = buf;
    }
}

// The goingToRun_ and goingHome_ flags and the task id are not reflected, so IsParked depends on
// state that the reflected fields do not show.
void RewardAutoCollectCar::Reflect(engine::TypeBuilder<RewardAutoCollectCar>& type) {
    type.Base<AutoCollectCar>()
        .Field("StartPath", &RewardAutoCollectCar::StartPath)
        .Field("EndPath", &RewardAutoCollectCar::EndPath)
        .Field("IsRewardCollectCar", &RewardAutoCollectCar::IsRewardCollectCar)
        .Field("mRewardCollectTotalTime", &RewardAutoCollectCar::mRewardCollectTotalTime)
        .Field("mRewardCollectEndTime", &RewardAutoCollectCar::mRewardCollectEndTime)
        .Field("createCarIntervalTime", &RewardAutoCollectCar::createCarIntervalTime)
        .Field("birthPos", &RewardAutoCollectCar::birthPos)
        .Field("birthAngle", &RewardAutoCollectCar::birthAngle)
        .Field("mProgressGo", &RewardAutoCollectCar::mProgressGo)
        .Field("mLeftTimeText", &RewardAutoCollectCar::mLeftTimeText)
        .Field("mFillSprite", &RewardAutoCollectCar::mFillSprite)
        .Field("mRewardCreateCarControl", &RewardAutoCollectCar::mRewardCreateCarControl)
        .Field("IsVip", &RewardAutoCollectCar::IsVip)
        .Field("time", &RewardAutoCollectCar::time);
}

}  // namespace game
