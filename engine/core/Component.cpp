/*
 * Implements the parts of a component that need the runtime or the type registry. Enabling and
 * routines are passed on to the current runtime; without one, the flag still changes but no hooks
 * or routines run.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the runtime twice.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Runtime* rt = Runtime::Current()) rt->OnComponentEnabledChanged(this);
}

std::string Component::TypeName() const {
    if (const TypeInfo* t = TypeRegistry::Get().TypeOf(*this)) return t->name;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // Drops the namespace: "engine::VirtualCamera" becomes "VirtualCamera".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Runtime* rt = Runtime::Current();
    // A torn-down component gets an empty handle, so no routine starts on it.
    if (!rt || tornDown_) return {};
    return rt->scheduler().Start(this, std::move(routine), true);
}

void Component::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().CancelAll(Id());
}

}  // namespace engine
