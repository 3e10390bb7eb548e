#include "engine/core/QualitySettings.h"

namespace engine {

namespace {
int g_qualityLevel = 1;
int g_targetFrameRate = QualitySettings::DefaultFrameRate;
}  // namespace

int QualitySettings::QualityLevel() {
    return g_qualityLevel;
}

void QualitySettings::SetQualityLevel(int level) {
    g_qualityLevel = level < 0 ? 0 : level;
}

int QualitySettings::TargetFrameRate() {
    return g_targetFrameRate;
}

void QualitySettings::SetTargetFrameRate(int framesPerSecond) {
    g_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : DefaultFrameRate;
}

}  // namespace engine
