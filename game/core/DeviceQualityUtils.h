#pragma once
// The device class rule: the Android SDK level the platform reports picks the rendering quality level and the
// frame-rate target.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class DeviceQualityUtils : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<DeviceQualityUtils>& type);
    enum class QualityType { Best = 0, Middle = 1, Low = 2 };

    /// What the device class sets in the engine.
    struct EngineQuality {
        int qualityLevel;
        int targetFrameRate;
        bool operator==(const EngineQuality&) const = default;
    };

    /// The class of this device, from the application facade's GetSystemVersion (Middle without one).
    static QualityType GetDeviceQuality();
    /// 29 and up: Best; 25 to 28: Middle; -1 (not reported): Middle; 24 and below: Low.
    static QualityType QualityForSdkLevel(int sdkLevel);
    /// Low: level 0 at 30 frames per second; Middle: level 1 at 60; Best: level 2 at 60.
    static EngineQuality EngineQualityFor(QualityType type);
    /// Sets the engine's quality level and frame-rate target for `type`.
    static void Apply(QualityType type);
};

}  // namespace game
