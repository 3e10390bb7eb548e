#pragma once
// The scene's directional light (sun): it shines along its object's forward (+z) axis, casts the one shadow
// map, and carries the scene's ambient colour. The first enabled light is the one used.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class Light : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Light>& type);
    void OnEnable() override;
    void OnDisable() override;

    /// The light the renderer uses this frame, or nullptr.
    static Light* Main();

    Color color{1.0f, 0.96f, 0.9f, 1};
    /// Multiplies the colour (1 = as it is).
    float intensity = 1;
    bool shadows = true;
    /// 0 = shadows invisible, 1 = fully dark (ambient light only).
    float shadowStrength = 0.8f;
    /// How far from the camera shadows are drawn, in world units.
    float shadowDistance = 40;
    /// Light that reaches every surface, shadowed or not.
    Color ambientColor{0.42f, 0.45f, 0.52f, 1};
};

}  // namespace engine
