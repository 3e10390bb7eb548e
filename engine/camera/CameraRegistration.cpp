/*
 * Enters the camera rig's enum and component types in the shared type registry by name; the enum's
 * numbers have to match the values FollowSpace declares.
 */
#include "engine/camera/CameraRegistration.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflect.h"

namespace engine {

void RegisterCameraTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.AddEnum<FollowSpace>("FollowSpace", {{"World", 0}, {"Target", 1}});
    r.Add<VirtualCamera>("VirtualCamera");
    r.Add<CameraBrain>("CameraBrain");
    r.Add<TargetGroup>("TargetGroup");
}

}  // namespace engine
