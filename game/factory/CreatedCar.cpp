/*
 * Builds a factory car from one prefab and changes its look stage by stage through body height,
 * wheels and paint. Creation, Awake and the replay in CreateAtStage all go through
 * ChangeCarStatus, which applies the look and then records the stage in mCarStatus. Driving is
 * handed to a TestCarMove on the same object, with IsMoving up until the ride reports its end. The
 * price is drawn when it is first asked for and kept from then on.
 */
#include "game/factory/CreatedCar.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/parking/CreateParkingControl.h"

namespace game {

namespace {

constexpr float LookSeconds = 0.5f;

}  // namespace

engine::GameObject* CreatedCar::CreateCreatedCar(const std::string& /*carName*/, CreatedCarStatus toStatus) {
    engine::Runtime* rt = engine::Runtime::Current();
    const engine::GameObject* original = engine::Resources::LoadPrefab(BodyResourcePath);
    if (rt == nullptr || original == nullptr) return nullptr;
    engine::GameObject* go = rt->Instantiate(*original, nullptr);
    if (go == nullptr) return nullptr;
    // Named by its model, as the lots and scripts find every car ("Hadar", not the copy's "(Clone)").
    const std::string path = BodyResourcePath;
    // Keeps what follows the last slash. Without any slash find_last_of gives npos, and npos + 1
    // wraps to 0, so the whole path would become the name.
    go->SetName(path.substr(path.find_last_of('/') + 1));
    CreatedCar* car = go->GetComponent<CreatedCar>();
    if (car == nullptr) car = go->AddComponent<CreatedCar>();
    car->ChangeCarStatus(toStatus, false);
    return go;
}

engine::GameObject* CreatedCar::CreateAtStage(CreatedCarStatus stage) {
    engine::GameObject* go = CreateCreatedCar("Halley", CreatedCarStatus::CarBody);
    CreatedCar* car = go != nullptr ? go->GetComponent<CreatedCar>() : nullptr;
    // A failed creation returns null here, and an object without the component is returned with no
    // stage applied.
    if (car == nullptr) return go;
    for (CreatedCarStatus step : {CreatedCarStatus::AddTyre, CreatedCarStatus::Paint}) {
        // Replays the stages in line order up to the one asked for. For AddTyre (2) the wheels are
        // applied and Paint (3 > 2) ends the loop; for CarBody (1) it ends at once. Done also
        // leaves at once, because its own case below applies the whole look in one call.
        if (static_cast<int>(step) > static_cast<int>(stage) || stage == CreatedCarStatus::Done) break;
        car->ChangeCarStatus(step, false);
    }
    if (stage == CreatedCarStatus::Done) car->ChangeCarStatus(CreatedCarStatus::Done, false);
    return go;
}

void CreatedCar::Awake() {
    if (testCarMove.Get() == nullptr) {
        TestCarMove* mover = gameObject().GetComponent<TestCarMove>();
        testCarMove = mover != nullptr ? mover : gameObject().AddComponent<TestCarMove>();
    }
    // Overrides any stage that scene data put in mCarStatus, so a different stage has to be set
    // after Awake has run.
    ChangeCarStatus(CreatedCarStatus::CarBody, false);
}

void CreatedCar::ChangeCarStatus(CreatedCarStatus toStatus, bool withAni) {
    switch (toStatus) {
        case CreatedCarStatus::CarBody:
            ShowBody(BodyLowY, false);
            ShowWheels(false, false);
            break;
        case CreatedCarStatus::AddTyre:
            ShowBody(BodyHighY, withAni);
            ShowWheels(true, withAni);
            break;
        case CreatedCarStatus::Paint:
            Paint();
            break;
        case CreatedCarStatus::Done:
            // A finished car back from the store: everything the line gave it, at once.
            ShowBody(BodyHighY, false);
            ShowWheels(true, false);
            Paint();
            break;
        default:
            // None and Wash end here, before the assignment below, so both the look and mCarStatus
            // stay as they were.
            return;
    }
    mCarStatus = toStatus;
}

void CreatedCar::ShowBody(float y, bool withAni) {
    engine::GameObject* body = mBodyGo.Get();
    if (body == nullptr) return;
    // A rise still running from an earlier stage would go on writing the position and undo the
    // height set here.
    engine::tween::KillTarget(body);
    const engine::Vec3 to(0, y, 0);
    if (withAni) {
        engine::tween::LocalMove(body, to, LookSeconds);
    } else {
        body->transform().SetLocalPosition(to);
    }
}

void CreatedCar::ShowWheels(bool shown, bool withAni) {
    for (const engine::Ref<engine::GameObject>& ref : mWheelGoList) {
        engine::GameObject* wheel = ref.Get();
        if (wheel == nullptr) continue;
        // Done before hiding as well as showing, so an unfinished growth cannot change the scale
        // after this call has set it.
        engine::tween::KillTarget(wheel);
        if (!shown) {
            wheel->SetActive(false);
            continue;
        }
        wheel->SetActive(true);
        if (withAni) {
            // Growth has to start from zero; a wheel already at full size would show no animation.
            wheel->transform().SetLocalScale({0, 0, 0});
            engine::tween::Scale(wheel, 1.0f, LookSeconds);
        } else {
            wheel->transform().SetLocalScale({1, 1, 1});
        }
    }
}

bool CreatedCar::Paint() {
    engine::MeshRenderer* renderer = mBodyRenderer.Get();
    auto fail = [&](const std::string& why) {
        engine::Log::Error("CreatedCar on '" + gameObject().Name() + "': paint '" + mColorMaterial + "' " +
                           why);
        return false;
    };
    if (renderer == nullptr) return fail("has no body renderer to go on");
    const std::optional<std::string> text = engine::Resources::LoadText(mColorMaterial);
    if (!text) return fail("not found");
    const std::optional<engine::Json> j = engine::ParseJson(*text);
    if (!j || !j->is_object()) return fail("is not a JSON object");
    // Everything is read before the renderer is touched, so a half-valid material changes nothing.
    engine::Color color;
    const auto c = j->find("color");
    if (c == j->end() || !engine::FieldTraits<engine::Color>::FromJson(*c, color, nullptr))
        return fail("has no colour [r, g, b, a]");
    // Starts from the renderer's own shader, so a material that names none keeps it. The texture
    // below starts empty instead, so a material without one removes the previous path.
    engine::ShaderKind shader = renderer->shader;
    if (const auto s = j->find("shader");
        s != j->end() && !engine::FieldTraits<engine::ShaderKind>::FromJson(*s, shader, nullptr))
        return fail("names an unknown shader");
    std::string texture;
    if (const auto t = j->find("texture");
        t != j->end() && !engine::FieldTraits<std::string>::FromJson(*t, texture, nullptr))
        return fail("has a texture that is not a resource path");
    renderer->shader = shader;
    renderer->color = color;
    renderer->texture = texture;
    return true;
}

void CreatedCar::MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback) {
    TestCarMove* mover = testCarMove.Get();
    if (mover == nullptr) {
        mover = gameObject().AddComponent<TestCarMove>();
        testCarMove = mover;
    }
    // Raised before MovePath, so that if the ride ends inside that call the callback's false is
    // the last value written.
    IsMoving = true;
    // The callback can outlive the car, so it holds a Ref and checks it rather than using a raw
    // this. IsMoving drops before the caller's callback runs, which lets that callback start
    // another ride; the caller is told even when the car is gone.
    const engine::Ref<CreatedCar> self(this);
    mover->MovePath(carPath, [self, done = std::move(finishCallback)] {
        if (CreatedCar* car = self.Get()) car->IsMoving = false;
        if (done) done();
    });
}

int CreatedCar::GetCarPrice() const {
    // A negative price means not drawn yet. The upper bound is exclusive, giving 40 to 54, and
    // price_ is mutable so that this const getter can keep the draw.
    if (price_ < 0) price_ = engine::Random::Range(MinPrice, MaxPriceExclusive);
    return price_;
}

void CreatedCar::SetCarPrice(int diamonds) {
    // Accepts 54 but not 39 or 55; a refused value leaves price_ alone, so a price already drawn
    // also stays.
    if (diamonds >= MinPrice && diamonds < MaxPriceExclusive) price_ = diamonds;
}

void CreatedCar::Reflect(engine::TypeBuilder<CreatedCar>& type) {
    type.Base<CarBase>()
        .Field("mCarStatus", &CreatedCar::mCarStatus)
        .Field("mWheelGoList", &CreatedCar::mWheelGoList)
        .Field("mBodyRenderer", &CreatedCar::mBodyRenderer)
        .Field("mBodyGo", &CreatedCar::mBodyGo)
        .Field("mColorMaterial", &CreatedCar::mColorMaterial)
        .Field("testCarMove", &CreatedCar::testCarMove)
        .Field("currentParkingTrigger", &CreatedCar::currentParkingTrigger)
        .Field("IsMoving", &CreatedCar::IsMoving);
}

}  // namespace game
