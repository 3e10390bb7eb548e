#pragma once
// The two switches that pick a table variant. The game data reads them through here.

namespace game {

/// Which variant of the content tables is live. Both are off in this build: the base tables are read.
class ConfigSwitches {
  public:
    /// True when the "C" tables are live.
    static bool IsConfigNew();
    /// True when the "B" tables are live (and the "C" tables are not).
    static bool IsConfigB();
};

}  // namespace game
