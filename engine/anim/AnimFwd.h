#pragma once
// Forward declarations of the animation classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace engine {

class Animator;
class AnimatorController;
class AnimatorSystem;

}  // namespace engine
