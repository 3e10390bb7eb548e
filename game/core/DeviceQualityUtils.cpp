/*
 * Leads from the reported SDK level to a quality class and from there to a pair of engine
 * settings, which Apply hands to the engine. The steps before Apply change no engine setting, so
 * the rule can be queried on its own. SDK level 28, for example, gives Middle, hence quality level
 * 1 at 60 frames a second.
 */
#include "game/core/DeviceQualityUtils.h"

#include "engine/core/Log.h"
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
    // -1 has to be tested here: it is below 25 and would otherwise fall through to Low.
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
    // Reached only by a value outside the enumerators, which gets the Middle settings.
    return {1, 60};
}

void DeviceQualityUtils::Apply(QualityType type) {
    const EngineQuality q = EngineQualityFor(type);
    engine::QualitySettings::SetQualityLevel(q.qualityLevel);
    engine::QualitySettings::SetTargetFrameRate(q.targetFrameRate);
    const char* name = type == QualityType::Low ? "Low" : type == QualityType::Middle ? "Middle" : "Best";
    engine::Log::Info(std::string("Device class ") + name + ": quality level " +
                      std::to_string(q.qualityLevel) + ", " + std::to_string(q.targetFrameRate) +
                      " frames a second");
}

void DeviceQualityUtils::Reflect(engine::TypeBuilder<DeviceQualityUtils>&) {}

}  // namespace game
