#pragma once
// The object that owns the desktop stand-ins' timers and callbacks ("__desktop_platform__", kept across
// scene changes). The stand-ins are plain objects; whatever they schedule is bound to this component, so it
// ends with the run.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class DesktopHost : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<DesktopHost>& type);
    /// The host of the current run, made on first use; none without a runtime.
    static DesktopHost* Get();

    static constexpr const char* ObjectName = "__desktop_platform__";
};

}  // namespace game
