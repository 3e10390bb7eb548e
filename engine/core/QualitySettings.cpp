/*
 * Keeps both values in one Settings held by the current runtime and reached through Run(), so
 * reads and writes share state per run. Setters normalise their input before storing it, so
 * getters return it as it is.
 */
#include "engine/core/QualitySettings.h"

#include "engine/core/RunState.h"

namespace engine {

namespace {
struct Settings {
    int qualityLevel = 1;
    int targetFrameRate = QualitySettings::DefaultFrameRate;
};

Settings* Run() {
    return RunState<Settings>::Current();
}
}  // namespace

int QualitySettings::QualityLevel() {
    const Settings* s = Run();
    // With no runtime, a temporary Settings supplies the default.
    return s ? s->qualityLevel : Settings{}.qualityLevel;
}

void QualitySettings::SetQualityLevel(int level) {
    if (Settings* s = Run()) s->qualityLevel = level < 0 ? 0 : level;
}

int QualitySettings::TargetFrameRate() {
    const Settings* s = Run();
    return s ? s->targetFrameRate : DefaultFrameRate;
}

void QualitySettings::SetTargetFrameRate(int framesPerSecond) {
    if (Settings* s = Run()) s->targetFrameRate = framesPerSecond > 0 ? framesPerSecond : DefaultFrameRate;
}

}  // namespace engine
