#pragma once
// Stable ids for engine objects: a slot index plus a generation; zero is none.

#include <cstdint>
#include <functional>

namespace engine {

/// Identifies a scene object or component. A stale id (its slot reused) is detected by its generation.
struct ObjectId {
    uint32_t index = 0;       // slot + 1; 0 means none
    uint32_t generation = 0;  // bumped every time the slot is freed

    constexpr bool IsNone() const { return index == 0; }
    constexpr explicit operator bool() const { return index != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<uint64_t>()(id.Packed());
    }
};
