#pragma once
// The camera subsystem's registration list: its component and enum types.

namespace engine {

/// Registers VirtualCamera, CameraBrain and TargetGroup with their fields, and the enum FollowSpace. Safe to
/// call more than once.
void RegisterCameraTypes();

}  // namespace engine
