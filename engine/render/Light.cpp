#include "engine/render/Light.h"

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
    if (RenderSystem* rs = RenderSystem::Current()) return rs->MainLight();
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindObjectOfType<Light>() : nullptr;
}

}  // namespace engine
