#pragma once
// Reading stored numbers defensively. A saved game may hold anything: a value of the wrong kind after a
// manual edit, a negative balance, a level far past the last one. Such values are logged and brought into
// range where they are read; the store itself is left alone until the game writes the key again.

#include <cstdint>
#include <string_view>

namespace game {

/// Range-checked reads of stored integers and overflow-free arithmetic; main thread only (the store is).
class PrefValues {
  public:
    /// The integer at `key`, or `defaultValue` when the key is absent. A stored value outside [min, max] is
    /// clamped into it; a float is rounded and a string holding a whole number is read as that number; any
    /// other value reads as `defaultValue`. Each such repair logs one warning naming the key.
    static int ReadInt(std::string_view key, int defaultValue, int min, int max);

    /// a + b, clamped to the range of int instead of overflowing.
    static int SaturatingAdd(int a, int b);

    /// Reads `text` as a signed decimal 64-bit integer into `out`; false, leaving `out` alone, for anything
    /// else (a "+" sign, blanks, trailing characters, out of range).
    static bool ParseInt64(std::string_view text, int64_t& out);
};

}  // namespace game
