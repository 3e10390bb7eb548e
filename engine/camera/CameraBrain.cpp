#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraBrain::OnEnable() {
    // Coming back on takes the live view at once rather than blending from a stale one.
    hasOutput_ = false;
    blending_ = false;
    current_ = nullptr;
}

void CameraBrain::LateUpdate() {
    const Runtime* rt = Runtime::Current();
    if (rt == nullptr) return;
    ManualUpdate(ignoreTimeScale ? rt->clock().UnscaledDeltaTime() : rt->clock().DeltaTime());
}

float CameraBrain::EaseInOut(float t) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return t * t * (3 - 2 * t);
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blendDuration_ <= 0) return 1;
    // Frame times summed in floats fall a hair short of the duration: a tenth of a millisecond is done.
    if (blendElapsed_ >= blendDuration_ - 1e-4f) return 1;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

void CameraBrain::ManualUpdate(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    VirtualCamera* live = VirtualCamera::FindLive();
    if (live == nullptr) {
        // Nothing to show: the camera stays where it is.
        blending_ = false;
        current_ = nullptr;
        return;
    }
    const CameraState target = live->UpdateState(dt);

    if (live != current_.Get()) {
        const float duration = std::isfinite(defaultBlendTime) ? defaultBlendTime : 0;
        if (hasOutput_ && duration > 0) {
            // From the outgoing camera while it keeps moving; from the frozen view when a blend is cut short
            // or there is no outgoing camera any more.
            VirtualCamera* outgoing = current_.GetAlive();
            fromLive_ = !blending_ && outgoing != nullptr;
            from_ = fromLive_ ? outgoing : nullptr;
            fromState_ = output_;
            blending_ = true;
            blendElapsed_ = 0;
            blendDuration_ = duration;
        } else {
            blending_ = false;
        }
        current_ = live;
    } else if (blending_) {
        blendElapsed_ += dt;
    }

    CameraState out = target;
    if (blending_) {
        if (fromLive_) {
            VirtualCamera* from = from_.GetAlive();
            if (from != nullptr && from->IsActiveAndEnabled()) {
                fromState_ = from->UpdateState(dt);
            } else {
                fromLive_ = false;  // keeps its last view
            }
        }
        const float t = BlendProgress();
        out = CameraState::Lerp(fromState_, target, EaseInOut(t));
        if (t >= 1) blending_ = false;
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraState& s) {
    output_ = s;
    hasOutput_ = true;
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& type) {
    type.Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine
