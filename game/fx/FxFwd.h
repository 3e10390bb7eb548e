#pragma once
// Forward declarations of the effect and sound classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class FloatingText;
class FloatingTextPlayer;
class SampleSound2D;
class Sound2D;
class Sound2DKey2AudioProxy;
class Sound3D;

}  // namespace game
