/*
 * Attaches a map from manager type to object id to the runtime on first request. Entries are not
 * erased here, so an id that no longer resolves lets Singleton tell a destroyed manager from one
 * that never existed.
 */
#include "game/core/SingletonRunState.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace game {

SingletonRunState& SingletonRunState::Of(engine::Runtime& runtime) {
    if (auto* state = runtime.GetSystem<SingletonRunState>()) return *state;
    return *runtime.AddSystem<SingletonRunState>();
}

engine::ObjectId SingletonRunState::InstanceOf(std::type_index type) const {
    auto it = instances_.find(type);
    return it == instances_.end() ? engine::ObjectId{} : it->second;
}

void SingletonRunState::SetInstance(std::type_index type, engine::ObjectId id) {
    instances_[type] = id;
}

std::string SingletonRunState::TypeName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type)) return info->name;
    return type.name();
}

}  // namespace game
