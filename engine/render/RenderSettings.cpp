/*
 * Turns the quality level into shadow cost; negative levels count as level 0.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/QualitySettings.h"

namespace engine {

int RenderSettings::ShadowMapSize() {
    return QualitySettings::QualityLevel() <= 0 ? 1024 : 2048;
}

int RenderSettings::ShadowFilterRadius() {
    return QualitySettings::QualityLevel() <= 0 ? 0 : 1;
}

}  // namespace engine
