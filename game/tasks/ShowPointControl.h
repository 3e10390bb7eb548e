#pragma once
// The tutorial's entry points. Game code reports the step its action completes with FinishLearning; the
// guidance (show points, the player's arrow) listens to the two events.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/tasks/LearningType.h"

namespace game {

class ShowPointControl : public engine::Component {
  public:
    /// Announces that a step should be shown.
    static void StartLearning(LearningType type);
    /// Announces that the action of a step was done; a step that is not being shown ignores it.
    static void FinishLearning(LearningType type);

    static inline engine::Event<LearningType> OnLearningEventStart;
    static inline engine::Event<LearningType> OnLearningEventFinish;
};

}  // namespace game
