#pragma once
// Static access to the current preference store, the way game code reads and writes its preferences.

#include <string>
#include <string_view>

namespace engine {

class PrefStore;

/// The game's preferences. Forwards to the store the application set; with none set, to an in-memory store so
/// that nothing fails (one warning each time use starts without a store). That store is the current run's
/// (with no runtime current, the process's) and lasts until a store is set, so nothing written to it shows in
/// another run. Main thread only. Kind rules are PrefStore's.
class Prefs {
  public:
    /// Makes `store` current; not owned, null detaches. A store detaches itself when it is destroyed. Drops
    /// the in-memory fallback.
    static void SetStore(PrefStore* store);
    /// The current store, or the in-memory fallback when none is set.
    static PrefStore& Store();
    /// Detaches `store` if it is current (PrefStore's destructor calls this).
    static void Forget(const PrefStore* store);

    /// Sets `key` to an int.
    static void SetInt(std::string_view key, int value);
    /// The int at `key`, or `defaultValue` when absent or of another kind.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Sets `key` to a float.
    static void SetFloat(std::string_view key, float value);
    /// The float at `key`, or `defaultValue` when absent or of another kind.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Sets `key` to a string.
    static void SetString(std::string_view key, std::string_view value);
    /// The string at `key`, or `defaultValue` when absent or of another kind.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// True when `key` holds a value of any kind.
    static bool HasKey(std::string_view key);
    /// Removes `key`.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Commits the pending changes now; false when the database refused them (they are retried).
    static bool Save();
};

}  // namespace engine
