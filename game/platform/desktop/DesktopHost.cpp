#include "game/platform/desktop/DesktopHost.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
engine::Ref<DesktopHost> g_host;
}  // namespace

DesktopHost* DesktopHost::Get() {
    if (DesktopHost* host = g_host.GetAlive()) return host;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    engine::GameObject* go = rt->CreateObject(ObjectName);
    rt->DontDestroyOnLoad(go);
    DesktopHost* host = go->AddComponent<DesktopHost>();
    g_host = host;
    return host;
}

void DesktopHost::Reflect(engine::TypeBuilder<DesktopHost>&) {}

}  // namespace game
