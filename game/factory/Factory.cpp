/*
 * Runs one station of the car line: a body and enough parts go in, a cycle changes the body's
 * look, and the body leaves on toBelt. There are two places, mNextCarGo for the body waiting and
 * mCurrentCarGo for the one inside. CheckCanWork is the single gate to a new cycle and is called
 * after changes to parts, bodies or building state. Working fills the current place and starts the
 * cycle, whose events arrive through HandleMessage or a fixed sequence. Bodies leave through
 * PassOnCurrentCar, and both places are saved whenever one changes, so a restart can rebuild them.
 */
#include "game/factory/Factory.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFacade.h"
#include "game/buildings/BuildingName.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/factory/Belt.h"
#include "game/factory/CreatedCar.h"
#include "game/factory/FactoryLineDataEntity.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"

namespace game {

namespace {

// The cycle's timing when the factory has no animator to call its events: the effect half-way, the body out
// at the end.
constexpr float FallbackEffectSeconds = 1.0f;
// Counted from the effect, not from the start: the effect comes at 1 s, the end of work at 2 s and
// the end of the animation at 2.3 s.
constexpr float FallbackEndSeconds = 1.0f;
constexpr float FallbackTailSeconds = 0.3f;

}  // namespace

void Factory::Awake() {
    if (!mFactoryAnimator) mFactoryAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // A body held back by a paused belt has no cycle event left to move it, so this signal is what
    // sends it out later.
    if (Belt* belt = toBelt.Get()) belt->OnBeltStatusChange.Connect(this, [this] { OnBeltStatusChange(); });
}

void Factory::Start() {
    if (CarpartStorage* storage = carpartStorage.Get()) {
        storage->OnItemStorageCountChanged.Connect(this, [this](engine::Ref<engine::GameObject>, int) {
            OnFactoryStatusChange.Raise();
            RefreshText();
            CheckCanWork();
        });
    } else {
        engine::Log::Warning("Factory '" + Name() + "': no input storage; it never works");
    }
    GameData::OnBuildingStatusChange.Connect(this, [this] {
        ShowByBuildingState();
        OnFactoryStatusChange.Raise();
        CheckCanWork();
    });
    ShowByBuildingState();
    RefreshText();
    // Must come before CheckCanWork: a restored body may fill the current place, and starting
    // first would put a second body there.
    RestoreBodies();
    CheckCanWork();
}

/* RECORD */

CreatedCarStatus Factory::FinishedStatus() const {
    // The stage a body has when it leaves this factory, used by SaveBodies for the body inside. A
    // part kind without a station gives None, which is saved as an empty place.
    switch (carPartName) {
        case CarPartName::Engine:
            return CreatedCarStatus::CarBody;
        case CarPartName::Tire:
            return CreatedCarStatus::AddTyre;
        case CarPartName::Paint:
            return CreatedCarStatus::Paint;
        default:
            return CreatedCarStatus::None;
    }
}

void Factory::SaveBodies() const {
    if (recordKey.empty()) return;
    // Two entries: the body being worked on or waiting to leave (as it will be when done), the body waiting
    // to come in (as it is); None for an empty place.
    auto stage = [](const engine::GameObject* go) {
        // An object already being destroyed counts as an empty place, otherwise a body that is
        // going away would come back after a restart.
        const CreatedCar* car =
            go != nullptr && !go->IsDestroying() ? go->GetComponent<CreatedCar>() : nullptr;
        return car != nullptr ? static_cast<int>(car->mCarStatus) : 0;
    };
    FactoryLineDataEntity record;
    record.id = recordKey;
    const engine::GameObject* current = mCurrentCarGo.Get();
    // Saved as finished even in mid-cycle, because its parts are already spent. A tire factory
    // with one body inside and a bare one waiting writes 2 and 1.
    record.Items.push_back(current != nullptr && !current->IsDestroying() ? static_cast<int>(FinishedStatus())
                                                                          : 0);
    record.Items.push_back(stage(mNextCarGo.Get()));
    record.Store();
}

void Factory::RestoreBodies() {
    if (recordKey.empty()) return;
    const FactoryLineDataEntity record = DataManager::LoadData<FactoryLineDataEntity>(recordKey);
    auto make = [this](int value) -> engine::GameObject* {
        // Only 1 to 5 makes a body; 0 is the mark of an empty place, and other numbers from the
        // record are treated the same way.
        if (value < static_cast<int>(CreatedCarStatus::CarBody) ||
            value > static_cast<int>(CreatedCarStatus::Done))
            return nullptr;
        engine::GameObject* go = CreatedCar::CreateAtStage(static_cast<CreatedCarStatus>(value));
        if (go == nullptr) return nullptr;
        engine::GameObject* root = mItemRootGo.Get();
        go->SetParent(root != nullptr ? root : &gameObject(), false);
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        return go;
    };
    if (record.Items.size() > 0) mCurrentCarGo = make(record.Items[0]);
    if (record.Items.size() > 1) mNextCarGo = make(record.Items[1]);
    // A restored current body is already finished, so it goes straight to the belt without a
    // cycle. Both places must be filled before this, since PassOnCurrentCar saves the record again
    // and would otherwise write the waiting body as gone.
    if (mCurrentCarGo.Get() != nullptr) PassOnCurrentCar();
}

// Turns the clip's event names into the cycle's steps; the argument is ignored, and false tells
// the caller that the name is not one of these four.
bool Factory::HandleMessage(std::string_view name, std::string_view /*argument*/) {
    if (name == "WorkingStart") {
        WorkingStart();
    } else if (name == "WorkingEffect") {
        WorkingEffect();
    } else if (name == "WorkingEnd") {
        WorkingEnd();
    } else if (name == "AnimationEnd") {
        AnimationEnd();
    } else {
        return false;
    }
    return true;
}

bool Factory::IsBuilt() const {
    BuildingName* name = gameObject().GetComponent<BuildingName>();
    // A factory without a building name is a bare machine (tests, a prop): always built.
    return name == nullptr || GameData::GetBuildingData(name->GetBuildingName()) == BuildingStatus::Builded;
}

void Factory::ShowByBuildingState() {
    const bool built = IsBuilt();
    for (const engine::Ref<engine::GameObject>& ref : builtOnlyGo) {
        if (engine::GameObject* go = ref.Get()) go->SetActive(built);
    }
}

// A missing storage counts as no parts, so a factory that needs at least one never passes the
// gate.
int Factory::StoredParts() const {
    CarpartStorage* storage = carpartStorage.Get();
    return storage != nullptr ? storage->GetItemStoredCount() : 0;
}

// Stored parts over the number one cycle uses, such as "2/3"; the first number can be the larger
// one when parts pile up.
std::string Factory::CountText() const {
    return std::to_string(StoredParts()) + "/" + std::to_string(needCarPartNumber);
}

void Factory::RefreshText() {
    if (engine::TextMesh* text = mText.Get()) text->text = CountText();
}

/* CYCLE */

bool Factory::CheckCanGetNewCar() const {
    // Stricter than CheckCanWork, as the waiting place must be empty too. IsAnimation is not
    // tested, so a body may be let in during the tail of a cycle, but CheckCanWork will not start
    // on it until that flag drops.
    return IsBuilt() && !IsWorking && mCurrentCarGo.Get() == nullptr && mNextCarGo.Get() == nullptr &&
           StoredParts() >= needCarPartNumber;
}

// Replaces whatever was waiting without a check, so callers need a true from CheckCanGetNewCar
// first. The body is saved before CheckCanWork, which may move it to the current place and save
// again.
void Factory::SetNextCar(engine::GameObject* go) {
    mNextCarGo = go;
    SaveBodies();
    CheckCanWork();
}

void Factory::CheckCanWork() {
    if (IsBuilt() && StoredParts() >= needCarPartNumber && mCurrentCarGo.Get() == nullptr) {
        // An engine factory makes its own body, so parts alone are enough for it; the others also
        // need one waiting. The flag can be true while a cycle's tail is still playing, which is
        // why the next line tests the cycle flags separately.
        CanCreateCar = mNextCarGo.Get() != nullptr || carPartName == CarPartName::Engine;
        if (CanCreateCar && !IsWorking && !IsAnimation) Working();
        return;
    }
    CanCreateCar = false;
}

void Factory::Working() {
    if (IsWorking) return;
    engine::GameObject* body = mNextCarGo.Get();
    if (carPartName == CarPartName::Engine) {
        body = CreatedCar::CreateCreatedCar(BodyCarName, CreatedCarStatus::CarBody);
        if (body == nullptr) {
            engine::Log::Error("Factory '" + Name() + "': no car body could be made (" +
                               std::string(CreatedCar::BodyResourcePath) + ")");
            return;
        }
        body->transform().SetLocalScale({1, 1, 1});
        // Hidden until WorkingEffect, so the new body does not show before the machine has made
        // it.
        body->SetActive(false);
    }
    if (body == nullptr) return;
    // Both flags and the current place are set before the parts are taken: if their removal raises
    // the count signal, CheckCanWork runs in the middle of this method and must find the factory
    // busy.
    IsWorking = true;
    IsAnimation = true;
    engine::GameObject* root = mItemRootGo.Get();
    body->SetParent(root != nullptr ? root : &gameObject(), false);
    body->transform().SetLocalPosition({0, 0, 0});
    body->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    mCurrentCarGo = body;
    mNextCarGo = nullptr;
    // Written before the parts go, in the same frame: a quit finds either the parts or the body.
    SaveBodies();
    if (CarpartStorage* storage = carpartStorage.Get()) {
        for (Carpart* part : storage->TryGetItem(carPartName, needCarPartNumber))
            part->Recycle();
    }
    PlayCycle();
}

void Factory::PlayCycle() {
    engine::Animator* animator = mFactoryAnimator.Get();
    const auto& controller = animator != nullptr ? animator->Controller() : nullptr;
    // The state is looked up first because the cycle moves on only through the clip's events;
    // playing a missing state would leave IsWorking and IsAnimation up with nothing to lower them.
    if (controller != nullptr && controller->FindState(WorkingState) >= 0) {
        animator->Play(WorkingState, 0);
        return;
    }
    // Without its clip the factory still works, on a fixed timing, so the line never stalls.
    fallbackCycle_ = engine::tween::Sequence(this)
                         .AppendCallback([this] { WorkingStart(); })
                         .AppendInterval(FallbackEffectSeconds)
                         .AppendCallback([this] { WorkingEffect(); })
                         .AppendInterval(FallbackEndSeconds)
                         .AppendCallback([this] { WorkingEnd(); })
                         .AppendInterval(FallbackTailSeconds)
                         .AppendCallback([this] { AnimationEnd(); });
}

void Factory::WorkingEffect() {
    engine::GameObject* body = mCurrentCarGo.Get();
    // The body may have been destroyed since the cycle began; then nothing is shown and no
    // finished car is reported.
    if (body == nullptr) return;
    CreatedCar* car = body->GetComponent<CreatedCar>();
    switch (carPartName) {
        case CarPartName::Engine:
            body->SetActive(true);
            if (car != nullptr) car->ChangeCarStatus(CreatedCarStatus::CarBody, true);
            break;
        case CarPartName::Tire:
            if (car != nullptr) car->ChangeCarStatus(CreatedCarStatus::AddTyre, true);
            break;
        case CarPartName::Paint:
            if (car != nullptr) car->ChangeCarStatus(CreatedCarStatus::Paint, true);
            // Paint is the only stage that reports a finished car, so one body going through all
            // three factories counts once.
            GameData::Instance().FinishCreateCar();
            break;
        default:
            break;
    }
}

// Returns false with the body kept in place when there is no belt, no body or the belt is paused;
// callers can simply try again later.
bool Factory::PassOnCurrentCar() {
    Belt* belt = toBelt.Get();
    engine::GameObject* body = mCurrentCarGo.Get();
    if (belt == nullptr || body == nullptr || belt->IsPaused()) return false;
    // Emptied before the belt gets the body, so anything the belt calls back into finds the place
    // free and cannot send the same body twice.
    mCurrentCarGo = nullptr;
    belt->Trans(body, false);
    SaveBodies();
    return true;
}

void Factory::WorkingEnd() {
    // IsAnimation stays up, so the place freed here is not filled by a new cycle while the clip's
    // tail still plays.
    IsWorking = false;
    PassOnCurrentCar();
}

void Factory::AnimationEnd() {
    IsAnimation = false;
    Belt* belt = toBelt.Get();
    if (belt == nullptr || belt->IsPaused()) return;
    // The belt may have come back between the cycle's end and now: the body still inside goes first.
    PassOnCurrentCar();
    // Follows the hand-over because a new cycle needs the current place empty. Listeners are told
    // last, so CheckCanGetNewCar already answers false if a cycle has just started.
    CheckCanWork();
    OnFactoryStatusChange.Raise();
}

void Factory::OnBeltStatusChange() {
    // During a cycle the body is not ready to leave, and the cycle's own end events pass it on;
    // this handles only one left inside afterwards.
    if (IsWorking || IsAnimation || mCurrentCarGo.Get() == nullptr) return;
    if (!PassOnCurrentCar()) return;
    CheckCanWork();
    // The factory is free again: a body waiting on the belt in front may come in.
    OnFactoryStatusChange.Raise();
}

void Factory::Reflect(engine::TypeBuilder<Factory>& type) {
    type.Field("needCarPartNumber", &Factory::needCarPartNumber)
        .Field("carPartName", &Factory::carPartName)
        .Field("carpartStorage", &Factory::carpartStorage)
        .Field("toBelt", &Factory::toBelt)
        .Field("CanCreateCar", &Factory::CanCreateCar)
        .Field("IsWorking", &Factory::IsWorking)
        .Field("IsAnimation", &Factory::IsAnimation)
        .Field("mItemRootGo", &Factory::mItemRootGo)
        .Field("mFactoryAnimator", &Factory::mFactoryAnimator)
        .Field("mText", &Factory::mText)
        .Field("mNextCarGo", &Factory::mNextCarGo)
        .Field("mCurrentCarGo", &Factory::mCurrentCarGo)
        .Field("recordKey", &Factory::recordKey)
        .Field("builtOnlyGo", &Factory::builtOnlyGo);
}

}  // namespace game
