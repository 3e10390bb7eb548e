/*
 * Registers each enabled light with the current render system and gives the rest of the engine one
 * light to use.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
}

void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
}

Light* Light::Main() {
    // An existing render system has the final word, even when its answer is nullptr. The object
    // search runs only without one.
    if (RenderSystem* rs = RenderSystem::Current()) return rs->MainLight();
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindObjectOfType<Light>() : nullptr;
}

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("ambientColor", &Light::ambientColor);
}

}  // namespace engine
