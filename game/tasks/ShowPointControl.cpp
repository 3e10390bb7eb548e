/*
 * Raises the static tutorial events with the given step; no component instance is needed.
 */
#include "game/tasks/ShowPointControl.h"

namespace game {

void ShowPointControl::StartLearning(LearningType type) {
    OnLearningEventStart.Raise(type);
}

void ShowPointControl::FinishLearning(LearningType type) {
    OnLearningEventFinish.Raise(type);
}

}  // namespace game
