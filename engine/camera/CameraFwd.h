#pragma once
// Forward declarations of the virtual camera classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class CameraBrain;
class TargetGroup;
class VirtualCamera;

}  // namespace engine
