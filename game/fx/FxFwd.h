#pragma once
// Forward declarations of the effect and sound classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class ButtonSound;
class FloatingText;
class FloatingTextPlayer;
class SampleSound2D;
class SiteSounds;
class Sound2D;
class Sound2DKey2AudioProxy;
class SoundCommands;
class Sound3D;

}  // namespace game
