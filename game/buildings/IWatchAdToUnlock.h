#pragma once
// Something a rewarded advert can unlock: a building's advert pad, the money box, the advert-granted
// vehicles. The advert pad under it calls WatchAdToUnlock() once the player has stood on it long enough.

namespace game {

class IWatchAdToUnlock {
  public:
    virtual ~IWatchAdToUnlock();
    /// Asks for the rewarded advert and unlocks when it was watched; a failed or skipped advert changes
    /// nothing.
    virtual void WatchAdToUnlock() = 0;
};

}  // namespace game
