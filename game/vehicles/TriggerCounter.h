#pragma once
// Counts the objects that enter and leave its trigger volume (a collider with isTrigger on the same object),
// optionally only those with one tag. Used by test and demo scenes to check that the player passed through.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class TriggerCounter : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TriggerCounter>& type);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /* FIELDS */
    /// Only objects with this tag count; empty counts everything.
    std::string tagFilter;
    int enters = 0;
    int exits = 0;

  private:
    bool Counts(const engine::Collider& other) const;
};

}  // namespace game
