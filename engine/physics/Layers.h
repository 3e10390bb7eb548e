#pragma once
// Names of the 32 object layers: Default (0), TransparentFX (1), IgnoreRaycast (2), Water (4) and UI (5) are
// built in; the game names the others from data. The names are the current run's (a new runtime starts with
// the built-in ones); with no runtime current, as in tools, the process has one set. Layers pick what
// collides (the matrix in PhysicsSystem) and what ray casts see (layer masks, bit n for layer n).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
  public:
    static constexpr int Count = 32;

    /// The layer with this name, or -1 (an unknown or empty name). "Ignore Raycast" is also accepted.
    static int NameToLayer(std::string_view name);
    /// The name of `layer`; "" when it has none or is out of range.
    static std::string LayerToName(int layer);
    /// Names one layer (0..31; others log an error). An empty name clears it.
    static void SetName(int layer, std::string name);
    /// Back to the built-in names, then entry i of `names` names layer i (empty entries leave layer i as
    /// built in); entries past 32 log an error.
    static void SetNames(const std::vector<std::string>& names);
    /// Only the built-in names.
    static void ResetNames();
    /// Mask with the bits of the named layers; unknown names log a warning and add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
