#include "game/core/DeviceQualityUtils.h"

#include "engine/core/QualitySettings.h"
#include "engine/core/Reflect.h"
#include "game/platform/QZApplication.h"

namespace game {

DeviceQualityUtils::QualityType DeviceQualityUtils::GetDeviceQuality() {
    QZApplication* app = QZApplication::Current();
    return QualityForSdkLevel(app ? app->GetSystemVersion() : -1);
}

DeviceQualityUtils::QualityType DeviceQualityUtils::QualityForSdkLevel(int sdkLevel) {
    if (sdkLevel >= 29) return QualityType::Best;
    if (sdkLevel >= 25 || sdkLevel == -1) return QualityType::Middle;
    return QualityType::Low;
}

DeviceQualityUtils::EngineQuality DeviceQualityUtils::EngineQualityFor(QualityType type) {
    switch (type) {
        case QualityType::Low:
            return {0, 30};
        case QualityType::Middle:
            return {1, 60};
        case QualityType::Best:
            return {2, 60};
    }
    return {1, 60};
}

void DeviceQualityUtils::Apply(QualityType type) {
    const EngineQuality q = EngineQualityFor(type);
    engine::QualitySettings::SetQualityLevel(q.qualityLevel);
    engine::QualitySettings::SetTargetFrameRate(q.targetFrameRate);
}

void DeviceQualityUtils::Reflect(engine::TypeBuilder<DeviceQualityUtils>&) {}

}  // namespace game
