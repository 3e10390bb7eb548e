#pragma once
// What the quality level (QualitySettings, set by the game from the device class) means for drawing.

namespace engine {

class RenderSettings {
  public:
    /// Shadow-map side in texels: 1024 at level 0, 2048 above.
    static int ShadowMapSize();
    /// Shadow filter radius in texels: 0 (one hardware-filtered tap) at level 0, 1 (3 x 3 taps) above.
    static int ShadowFilterRadius();
};

}  // namespace engine
