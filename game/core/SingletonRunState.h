#pragma once
// What the managers' Singleton<T> remembers for one run: the instance of each manager type and whether it has
// been destroyed. Kept by the runtime (as a system), so a new runtime starts with no managers.

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ObjectId.h"
#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace game {

class SingletonRunState : public engine::System {
  public:
    /// The state of `runtime`, added to it on first use (the runtime owns it).
    static SingletonRunState& Of(engine::Runtime& runtime);

    /// After every other system: it does no frame work, and adding it never reorders the others.
    int Order() const override { return 1 << 20; }

    /// The id of the instance of `type` this run, none when it has not had one yet.
    engine::ObjectId InstanceOf(std::type_index type) const;
    /// Remembers the instance of `type` for this run.
    void SetInstance(std::type_index type, engine::ObjectId id);

    /// The registered type name of a manager type ("PoolManager"), else the compiler's name of it.
    static std::string TypeName(std::type_index type);

  private:
    std::unordered_map<std::type_index, engine::ObjectId> instances_;
};

}  // namespace game
