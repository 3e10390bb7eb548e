/*
 * Keeps a small list of named shader parameters and converts it to and from JSON. The list stays
 * sorted by name: every setter goes through Slot, which finds or inserts the entry, then
 * overwrites its type, value and texture and calls Rehash. Lookups rely on that order for their
 * binary search, and the hash relies on it to be the same whatever order the parameters were set
 * in. The FieldTraits functions only forward to ToJson and FromJson.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Folds v into h so that order matters: the same values mixed in another order normally give
// another result.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Xors in one byte, then multiplies, for each byte. An empty range returns the starting value, so
// a parameter without a texture still adds a fixed term to the block's hash.
uint64_t HashBytes(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// "_Dirt2" passes; "2Dirt", "a-b" and "gl_Dirt" do not. The explicit ranges accept ASCII letters
// only, whatever the locale.
bool MaterialPropertyBlock::ValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength) return false;
    if (name[0] >= '0' && name[0] <= '9') return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    // GLSL keeps names starting with "gl_" for itself.
    return name.substr(0, 3) != "gl_";
}

// Returns the entry to write, or nullptr when the name is refused or the block is full. A new
// entry is inserted at its sorted place, which can move the others, so the pointer holds only
// until the next insertion or removal.
MaterialProperty* MaterialPropertyBlock::Slot(std::string_view name) {
    if (!ValidName(name)) {
        Log::Warning("material property name refused: '" + std::string(name.substr(0, 80)) + "'");
        return nullptr;
    }
    auto it = std::lower_bound(props_.begin(), props_.end(), name,
                               [](const MaterialProperty& p, std::string_view n) { return p.name < n; });
    // Looked up before the size check, so an existing parameter can still be replaced in a full
    // block.
    if (it != props_.end() && it->name == name) return &*it;
    if (props_.size() >= MaxProperties) {
        Log::Warning("material property block full; '" + std::string(name) + "' dropped");
        return nullptr;
    }
    it = props_.insert(it, MaterialProperty{});
    it->name = std::string(name);
    return &*it;
}

bool MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    MaterialProperty* p = Slot(name);
    if (!p) return false;
    p->type = MaterialProperty::Type::Float;
    // Non-finite input becomes 0, because a NaN never equals itself and would make a block differ
    // from its own copy. The unused components are zeroed since Rehash covers all four.
    p->value = {std::isfinite(value) ? value : 0.0f, 0, 0, 0};
    p->texture.clear();
    Rehash();
    return true;
}

bool MaterialPropertyBlock::SetVector(std::string_view name, const Vec4& value) {
    MaterialProperty* p = Slot(name);
    if (!p) return false;
    p->type = MaterialProperty::Type::Vector;
    for (int i = 0; i < 4; ++i)
        p->value[i] = std::isfinite(value[i]) ? value[i] : 0.0f;
    p->texture.clear();
    Rehash();
    return true;
}

bool MaterialPropertyBlock::SetTexture(std::string_view name, std::string resourcePath) {
    MaterialProperty* p = Slot(name);
    if (!p) return false;
    p->type = MaterialProperty::Type::Texture;
    // Clears what an earlier float or vector of this name left behind, which would otherwise still
    // count in the hash and in comparisons.
    p->value = {0, 0, 0, 0};
    p->texture = std::move(resourcePath);
    Rehash();
    return true;
}

const MaterialProperty* MaterialPropertyBlock::Find(std::string_view name) const {
    auto it = std::lower_bound(props_.begin(), props_.end(), name,
                               [](const MaterialProperty& p, std::string_view n) { return p.name < n; });
    return (it != props_.end() && it->name == name) ? &*it : nullptr;
}

std::optional<float> MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    if (!p || p->type != MaterialProperty::Type::Float) return std::nullopt;
    return p->value.x;
}

std::optional<Vec4> MaterialPropertyBlock::GetVector(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    if (!p || p->type != MaterialProperty::Type::Vector) return std::nullopt;
    return p->value;
}

std::optional<std::string> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    if (!p || p->type != MaterialProperty::Type::Texture) return std::nullopt;
    return p->texture;
}

// Erasing keeps the remaining entries in order, so only the hash needs renewing. An unknown name
// changes nothing.
bool MaterialPropertyBlock::Remove(std::string_view name) {
    auto it =
        std::find_if(props_.begin(), props_.end(), [&](const MaterialProperty& p) { return p.name == name; });
    if (it == props_.end()) return false;
    props_.erase(it);
    Rehash();
    return true;
}

void MaterialPropertyBlock::Clear() {
    props_.clear();
    hash_ = 0;
}

// Must run after every change to props_, as operator== compares the hashes first. It reads the
// values' raw bytes, so the result depends on the machine's byte order and suits use in memory
// only.
void MaterialPropertyBlock::Rehash() {
    if (props_.empty()) {
        hash_ = 0;
        return;
    }
    uint64_t h = 0x51ed270b27a3d3c5ull;
    for (const MaterialProperty& p : props_) {
        h = Mix(h, HashBytes(p.name.data(), p.name.size()));
        h = Mix(h, static_cast<uint64_t>(p.type));
        h = Mix(h, HashBytes(&p.value, sizeof p.value));
        h = Mix(h, HashBytes(p.texture.data(), p.texture.size()));
    }
    // 0 is reserved for the empty block, so a computed 0 is moved to 1.
    hash_ = h == 0 ? 1 : h;
}

// The JSON type alone carries the parameter type, so vectors are written with all four numbers and
// a texture without a path as an empty string; both read back as the same type.
FieldJson MaterialPropertyBlock::ToJson() const {
    FieldJson j = FieldJson::object();
    for (const MaterialProperty& p : props_) {
        switch (p.type) {
            case MaterialProperty::Type::Float:
                j[p.name] = p.value.x;
                break;
            case MaterialProperty::Type::Vector:
                j[p.name] = FieldJson::array({p.value.x, p.value.y, p.value.z, p.value.w});
                break;
            case MaterialProperty::Type::Texture:
                j[p.name] = p.texture;
                break;
        }
    }
    return j;
}

bool MaterialPropertyBlock::FromJson(const FieldJson& j) {
    if (!j.is_object()) return false;
    // Filled separately and moved in at the end, so parameters missing from the JSON disappear
    // instead of lingering from the old contents. A refused name or a full block is logged by Slot
    // and does not make the result false.
    MaterialPropertyBlock out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldJson& v = it.value();
        if (v.is_number()) {
            out.SetFloat(it.key(), v.get<float>());
        } else if (v.is_string()) {
            out.SetTexture(it.key(), v.get<std::string>());
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                   std::all_of(v.begin(), v.end(), [](const FieldJson& e) { return e.is_number(); })) {
            // Three numbers leave w at 1: [0.3, 0.2, 0.1] becomes (0.3, 0.2, 0.1, 1), an opaque
            // colour.
            Vec4 vec{0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); ++i)
                vec[static_cast<int>(i)] = v[i].get<float>();
            out.SetVector(it.key(), vec);
        } else {
            Log::Warning("material property '" + it.key() +
                         "' skipped: not a number, vector or texture path");
        }
    }
    *this = std::move(out);
    return true;
}

bool FieldTraits<MaterialPropertyBlock>::FromText(std::string_view s, MaterialPropertyBlock& b) {
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead, and b keeps its contents.
    const FieldJson j = FieldJson::parse(s, nullptr, false);
    if (j.is_discarded()) return false;
    return b.FromJson(j);
}

FieldJson FieldTraits<MaterialPropertyBlock>::ToJson(const MaterialPropertyBlock& b) {
    return b.ToJson();
}

bool FieldTraits<MaterialPropertyBlock>::FromJson(const FieldJson& j, MaterialPropertyBlock& b,
                                                  const RefResolver*) {
    return b.FromJson(j);
}

std::string FieldTraits<MaterialPropertyBlock>::ToText(const MaterialPropertyBlock& b) {
    return b.ToJson().dump();
}

const FieldOps& FieldOpsFor<MaterialPropertyBlock>::Get() {
    return detail::TraitsOps<MaterialPropertyBlock>::ops;
}

}  // namespace engine
