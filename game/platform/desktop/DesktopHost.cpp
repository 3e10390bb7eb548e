#include "game/platform/desktop/DesktopHost.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
// The run's host object.
struct HostOfRun {
    // Kept in the runtime's run state rather than in a static, so a new run does not inherit the
    // old host.
    engine::Ref<DesktopHost> host;
};
}  // namespace

DesktopHost* DesktopHost::Get() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    engine::Ref<DesktopHost>& cached = engine::RunState<HostOfRun>::Of(*rt).host;
    // A host that has been destroyed fails this test, and a new one is made below.
    if (DesktopHost* host = cached.GetAlive()) return host;
    engine::GameObject* go = rt->CreateObject(ObjectName);
    rt->DontDestroyOnLoad(go);
    DesktopHost* host = go->AddComponent<DesktopHost>();
    cached = host;
    return host;
}

void DesktopHost::Reflect(engine::TypeBuilder<DesktopHost>&) {}

}  // namespace game
