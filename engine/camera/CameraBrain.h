#pragma once
// Sits on the main camera and drives it from the live virtual camera (see VirtualCamera.h): each frame, after
// everything else has moved, the camera object takes the live camera's position and rotation, and the Camera
// on the same object its field of view. When another virtual camera becomes live the view blends to it over
// defaultBlendTime seconds with an ease in and out; the first live camera is taken at once (a cut).

#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class CameraBrain : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<CameraBrain>& type);
    void OnEnable() override;
    void LateUpdate() override;

    /* STATE */
    /// The virtual camera the view is on or blending to: the live one by the priorities right now. Valid for
    /// the current call only.
    VirtualCamera* LiveCamera() const { return VirtualCamera::FindLive(); }
    /// True while a blend between two virtual cameras is in progress.
    bool IsBlending() const { return blending_; }
    /// Share of the running blend done, 0..1 before easing; 1 when not blending.
    float BlendProgress() const;
    /// The view written to the camera by the last update.
    const CameraState& Output() const { return output_; }

    /// Updates the view now (LateUpdate does it every frame) with `dt` seconds of blending.
    void ManualUpdate(float dt);
    /// The blend curve: 0 at 0, 1 at 1, flat at both ends (t clamped to 0..1).
    static float EaseInOut(float t);

    /* FIELDS */
    /// Seconds a blend to a newly live camera takes; 0 cuts.
    float defaultBlendTime = 2;
    /// Blend in real time rather than game time.
    bool ignoreTimeScale = false;

  private:
    void Apply(const CameraState& s);

    Ref<VirtualCamera> current_;
    Ref<VirtualCamera> from_;
    CameraState fromState_;
    bool fromLive_ = false;  // blending from a camera that still moves, not from a frozen view
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    bool hasOutput_ = false;
    CameraState output_;
};

}  // namespace engine
