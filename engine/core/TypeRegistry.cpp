/*
 * Describes component types and their fields so that they can be found by name, created, and read
 * or written as JSON or text. The registry keeps a TypeInfo for each registered type, linked to
 * its base, and FieldInfo passes a field's address to the operations for its value type. The
 * detail helpers convert numbers, enums, references and lists, and their parsers return false on
 * input they reject. Enum names come from the registry, and text paths are resolved by the current
 * Runtime.
 */
#include "engine/core/TypeRegistry.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {

std::optional<int64_t> EnumInfo::ValueOf(std::string_view n) const {
    for (const auto& [name, value] : values) {
        if (name == n) return value;
    }
    return std::nullopt;
}

std::string EnumInfo::NameOf(int64_t value) const {
    for (const auto& [name, v] : values) {
        // Several names may share a value; the first in the list wins.
        if (v == value) return name;
    }
    return std::to_string(value);
}

namespace detail {

std::string FormatFloat(double v) {
    if (v == 0) v = 0;  // no "-0"
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Whole numbers are written in full: 2500000 gives "2500000", where %g at precision 6 would
    // give "2.5e+06". Below 1e15 the digits and sign fit in the buffer.
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    // Shortest text that reads back to the same float.
    for (int precision = 6; precision <= 17; ++precision) {
        // 0.1f widened to double is about 0.10000000149. Six digits give "0.1", which reads back
        // to the same float, so the loop ends at once.
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
    }
    return buf;
}

static std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (s.empty() || s.size() > 64) return false;
    std::string tmp(s);
    char* end = nullptr;
    const double v = std::strtod(tmp.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "1.5x", is a
    // failure. The "inf" and "nan" that FormatFloat writes are accepted.
    if (end != tmp.c_str() + tmp.size()) return false;
    out = v;
    return true;
}

bool ParseInt64(std::string_view s, int64_t& out) {
    s = Trim(s);
    // from_chars takes a leading minus but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Fails on a number too large for 64 bits as well as on leftover text, as in "12a".
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    if (s == "true" || s == "True" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "False" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

std::vector<std::string> SplitVectorText(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && ((s.front() == '(' && s.back() == ')') || (s.front() == '[' && s.back() == ']'))) {
        s = s.substr(1, s.size() - 2);
    }
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        // Commas and whitespace both separate, and a run of them counts as one: "(1, 2 3)" gives
        // "1", "2" and "3", while "1,,2" gives two parts. The number of parts is for the caller to
        // check.
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

const EnumInfo* FindEnum(std::type_index t) {
    return TypeRegistry::Get().FindEnum(t);
}

GameObject* ResolveTextPath(std::string_view path) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindByPath(path) : nullptr;
}

void EnumToJson(std::type_index type, int64_t value, FieldJson& out) {
    if (const EnumInfo* info = FindEnum(type)) {
        out = info->NameOf(value);
    } else {
        out = value;
    }
}

bool EnumFromJson(std::type_index type, const FieldJson& j, int64_t& out) {
    if (j.is_number_integer()) return NumberFromJson(j, out);
    if (j.is_string()) return EnumFromText(type, j.get_ref<const std::string&>(), out);
    return false;
}

std::string EnumToText(std::type_index type, int64_t value) {
    if (const EnumInfo* info = FindEnum(type)) return info->NameOf(value);
    return std::to_string(value);
}

bool EnumFromText(std::type_index type, std::string_view text, int64_t& out) {
    // Numbers come first, so an enum that was not registered can still be read, and so can the
    // number NameOf writes for an unnamed value.
    if (ParseInt64(text, out)) return true;
    if (const EnumInfo* info = FindEnum(type)) {
        if (auto v = info->ValueOf(text)) {
            out = *v;
            return true;
        }
    }
    return false;
}

// The object a reference names: the referenced object itself, or the object carrying the component.
static GameObject* HolderOf(ObjectId id) {
    Object* o = Object::Find(id);
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

void RefToJson(ObjectId id, FieldJson& out) {
    GameObject* go = HolderOf(id);
    if (go == nullptr) {
        out = nullptr;
    } else {
        out = "/" + go->Path();
    }
}

std::string RefToText(ObjectId id) {
    GameObject* go = HolderOf(id);
    return go ? go->Path() : "none";
}

static bool Bind(GameObject* go, RefBind bind, ObjectId& out) {
    if (go == nullptr) return false;
    const ObjectId id = bind(*go);
    // An empty id counts as failure, and out then keeps its old value.
    if (!id) return false;
    out = id;
    return true;
}

bool RefFromJson(const FieldJson& j, const RefResolver* resolver, RefBind bind, ObjectId& out) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    // A null clears the reference without a resolver, but a path needs one to be looked up.
    if (!j.is_string() || resolver == nullptr) return false;
    return Bind(resolver->Resolve(j.get_ref<const std::string&>()), bind, out);
}

bool RefFromText(std::string_view text, RefBind bind, ObjectId& out) {
    // RefToText writes "none" for an empty reference, so that must read back as one. Both words
    // win over an object of that name.
    if (text == "none" || text == "null") {
        out = {};
        return true;
    }
    return Bind(ResolveTextPath(text), bind, out);
}

void ListToJson(const void* list, const ListAccess& access, const FieldOps& element, FieldJson& out) {
    out = FieldJson::array();
    const size_t n = access.size(list);
    for (size_t i = 0; i < n; ++i) {
        FieldJson e;
        element.toJson(access.at(list, i), e);
        out.push_back(std::move(e));
    }
}

bool ListFromJson(void* list, const ListAccess& access, const FieldOps& element, const FieldJson& j,
                  const RefResolver* resolver) {
    if (!j.is_array()) return false;
    // Resized first so that each element has a slot to be read into. When an element fails, the
    // new size and the elements read before it stay.
    access.resize(list, j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!element.fromJson(access.mutableAt(list, i), j[i], resolver)) return false;
    }
    return true;
}

std::string ListToText(const void* list, const ListAccess& access, const FieldOps& element) {
    FieldJson j;
    ListToJson(list, access, element, j);
    return j.dump();
}

bool ListFromText(void* list, const ListAccess& access, const FieldOps& element, std::string_view text) {
    // References inside console text are console paths, as a single reference's text is.
    struct ConsolePaths : RefResolver {
        GameObject* Resolve(std::string_view path) const override { return ResolveTextPath(path); }
    } consolePaths;
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    auto j = FieldJson::parse(text, nullptr, false);
    if (j.is_discarded()) return false;
    return ListFromJson(list, access, element, j, &consolePaths);
}

}  // namespace detail

bool FieldTraits<Color>::FromJson(const FieldJson& j, Color& c, const RefResolver*) {
    if (j.is_string()) return FromText(j.get<std::string>(), c);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha stays 1 when three numbers are given. The color is set after all of them are read, so
    // a failure leaves it alone.
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k) {
        if (!detail::NumberFromJson(j[k], v[k])) return false;
    }
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}

std::string FieldTraits<Color>::ToText(const Color& c) {
    return "(" + detail::FormatFloat(c.r) + ", " + detail::FormatFloat(c.g) + ", " +
           detail::FormatFloat(c.b) + ", " + detail::FormatFloat(c.a) + ")";
}

bool FieldTraits<Color>::FromText(std::string_view s, Color& c) {
    if (!s.empty() && s.front() == '#') {
        const std::string hex(s.substr(1));
        if (hex.size() != 6 && hex.size() != 8) return false;
        // strtoul would accept a sign, blanks or a 0x prefix, so the characters are checked first.
        for (char ch : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        }
        // "#FF8000" gives v = 0xFF8000: red 255, green 128, blue 0, so about (1, 0.502, 0, 1).
        // With eight digits the colors sit 8 bits higher and the lowest byte is alpha.
        const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
        if (hex.size() == 6) {
            c = Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
        } else {
            c = Color(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                      (v & 255) / 255.0f);
        }
        return true;
    }
    const auto parts = detail::SplitVectorText(s);
    if (parts.size() != 3 && parts.size() != 4) return false;
    double v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!detail::ParseDouble(parts[i], v[i]) || !detail::NumberFits<float>(v[i])) return false;
    }
    c = Color(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
    return true;
}

// Generates the field operations for these types in this translation unit. Both long and long long
// are listed because C++ treats them as separate types even where their width is the same, and
// int64_t may name either.
template struct FieldOpsFor<bool>;
template struct FieldOpsFor<signed char>;
template struct FieldOpsFor<unsigned char>;
template struct FieldOpsFor<short>;
template struct FieldOpsFor<unsigned short>;
template struct FieldOpsFor<int>;
template struct FieldOpsFor<unsigned>;
template struct FieldOpsFor<long>;
template struct FieldOpsFor<unsigned long>;
template struct FieldOpsFor<long long>;
template struct FieldOpsFor<unsigned long long>;
template struct FieldOpsFor<float>;
template struct FieldOpsFor<double>;
template struct FieldOpsFor<std::string>;
template struct FieldOpsFor<Vec2>;
template struct FieldOpsFor<Vec3>;
template struct FieldOpsFor<Vec4>;
template struct FieldOpsFor<Quat>;
template struct FieldOpsFor<Color>;

FieldJson FieldInfo::toJson(const Component& c) const {
    FieldJson j;
    ops->toJson(Address(c), j);
    return j;
}

bool FieldInfo::fromJson(Component& c, const FieldJson& j, const RefResolver* resolver) const {
    return ops->fromJson(Address(c), j, resolver);
}

std::string FieldInfo::toText(const Component& c) const {
    return ops->toText(Address(c));
}

bool FieldInfo::fromText(Component& c, std::string_view text) const {
    return ops->fromText(Address(c), text);
}

void FieldInfo::copy(const Component& src, Component& dst, const RefRemap& remap) const {
    ops->copy(Address(src), Address(dst), remap);
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // Base fields come first, from the topmost base down. The pointers refer to the entries in
    // fields, so they last as long as those stay in place.
    if (base) out = base->AllFields();
    for (const FieldInfo& f : fields)
        out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // The type's own fields are searched before its base's, so a derived field hides a base field
    // of the same name, though AllFields lists both.
    for (const FieldInfo& f : fields) {
        if (f.name == n) return &f;
    }
    return base ? base->FindField(n) : nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so registrations from static initializers work in whichever order those
    // run.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Slot(std::type_index type, const std::string& name) {
    auto& slot = byType_[type];
    // A type registered again reuses its TypeInfo, so pointers held by derived types and by
    // byName_ stay valid.
    if (!slot) slot = std::make_unique<TypeInfo>();
    if (!slot->name.empty() && slot->name != name) byName_.erase(slot->name);
    slot->name = name;
    slot->type = type;
    byName_[name] = slot.get();
    // Types registered earlier that name this one as their base find it now.
    for (auto& [t, info] : byType_) {
        if (info->baseType == type) info->base = slot.get();
    }
    return *slot;
}

void TypeRegistry::SetBase(TypeInfo& info, std::type_index base) {
    // Kept even if the base is not registered yet: Find then gives null, and Slot fills in the
    // pointer later by comparing this value.
    info.baseType = base;
    info.base = Find(base);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* t = Find(name);
    // A type without a create function gives null, as an unknown name does.
    if (t == nullptr || !t->create) return nullptr;
    return t->create();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    // The order is that of byType_, not of registration or name.
    for (const auto& [type, info] : byType_)
        out.push_back(info.get());
    return out;
}

}  // namespace engine
