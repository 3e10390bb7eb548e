/*
 * Gives the interface's defaulted virtual destructor its one out-of-line definition.
 */
#include "game/buildings/IWatchAdToUnlock.h"

namespace game {

IWatchAdToUnlock::~IWatchAdToUnlock() = default;

}  // namespace game
