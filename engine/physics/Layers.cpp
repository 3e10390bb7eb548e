/*
 * Keeps a table of 32 layer names and converts between names, indices and bit masks. Lookups and
 * changes go through Names(), which picks the table at the moment of the call, so the same call
 * can reach a different table once another runtime is current.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace engine {

namespace {

std::array<std::string, Layers::Count> BuiltIn() {
    std::array<std::string, Layers::Count> names;
    // Slots not assigned here (3 and 6 to 31) stay empty strings, which mean an unnamed layer.
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "IgnoreRaycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

struct LayerNames {
    std::array<std::string, Layers::Count> names = BuiltIn();
};

// The current run's names; with no runtime current, the process's.
std::array<std::string, Layers::Count>& Names() {
    if (LayerNames* run = RunState<LayerNames>::Current()) return run->names;
    static LayerNames outsideAnyRun;
    return outsideAnyRun.names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, 3 in the built-in
    // table.
    if (name.empty()) return -1;
    // This spelling answers 2 even after layer 2 has been renamed.
    if (name == "Ignore Raycast") return 2;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < Count; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layers: no layer " + std::to_string(layer) + " (0..31) for '" + name + "'");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::SetNames(const std::vector<std::string>& names) {
    // Starting from the built-in names keeps entries of an earlier, longer list from surviving.
    ResetNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= static_cast<size_t>(Count)) {
            Log::Error("Layers: only 32 layers; '" + names[i] + "' and later names are ignored");
            break;
        }
        if (!names[i].empty()) Names()[i] = names[i];
    }
}

void Layers::ResetNames() {
    Names() = BuiltIn();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("Layers: unknown layer '" + std::string(n) + "'");
            continue;
        }
        // Layers 2 and 5 give 0x24; the unsigned 1 keeps the shift for layer 31 out of the sign
        // bit.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
