#pragma once
// Forward declarations of the tween classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace engine {

class CatmullRomPath;
class Sequence;
class Tween;
class TweenManager;

}  // namespace engine
