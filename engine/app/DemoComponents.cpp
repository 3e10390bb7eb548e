/*
 * Gives the demo components their behaviour and names the fields that reflection sees. Mover and
 * Spinner scale their motion by the clock's frame time, while Blinker does no per-frame work and
 * lives off a repeating scheduler task held between OnEnable and OnDisable.
 */
#include "engine/app/DemoComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace engine {

void Mover::Update() {
    const float dt = Runtime::Current()->clock().DeltaTime();
    transform().Translate(velocity * (speed * dt), space == Space::Self);
}

void Spinner::Update() {
    const float dt = Runtime::Current()->clock().DeltaTime();
    transform().Rotate(axis * (degreesPerSecond * dt), true);
}

void Blinker::OnEnable() {
    // The negated test also turns away NaN. No task is started then, and task_ stays 0.
    if (!(interval > 0)) {
        Log::Warning("Blinker on '" + Name() + "': interval must be above 0, not blinking");
        return;
    }
    // Bound to this component: the scheduler drops the call when it is destroyed.
    task_ = Runtime::Current()->scheduler().Repeat(this, interval, interval, [this] { Blink(); });
}

void Blinker::OnDisable() {
    // 0 stands for no task, which is the case when OnEnable refused the interval.
    if (task_ != 0) Runtime::Current()->scheduler().Cancel(task_);
    task_ = 0;
}

void Blinker::Blink() {
    GameObject* go = target.Get();
    if (go == nullptr) {
        if (!warned_) Log::Warning("Blinker on '" + Name() + "' has no target");
        warned_ = true;
        return;
    }
    // Cleared once a target is found, so losing it later warns again, once.
    warned_ = false;
    go->SetActive(!go->ActiveSelf());
    ++toggles;
}

void Mover::Reflect(TypeBuilder<Mover>& type) {
    type.Field("velocity", &Mover::velocity).Field("speed", &Mover::speed).Field("space", &Mover::space);
}

void Spinner::Reflect(TypeBuilder<Spinner>& type) {
    type.Field("degreesPerSecond", &Spinner::degreesPerSecond).Field("axis", &Spinner::axis);
}

void FrameCounter::Reflect(TypeBuilder<FrameCounter>& type) {
    type.Field("starts", &FrameCounter::starts)
        .Field("fixedUpdates", &FrameCounter::fixedUpdates)
        .Field("updates", &FrameCounter::updates);
}

void Blinker::Reflect(TypeBuilder<Blinker>& type) {
    type.Field("target", &Blinker::target)
        .Field("interval", &Blinker::interval)
        .Field("toggles", &Blinker::toggles);
}

}  // namespace engine
