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
        if (v == value) return name;
    }
    return std::to_string(value);
}

namespace detail {

std::string FormatFloat(double v) {
    if (v == 0) v = 0;  // no "-0"
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    // Shortest text that reads back to the same float.
    for (int precision = 6; precision <= 17; ++precision) {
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
    if (end != tmp.c_str() + tmp.size()) return false;
    out = v;
    return true;
}

bool ParseInt64(std::string_view s, int64_t& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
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

}  // namespace detail

bool FieldTraits<Color>::FromJson(const FieldJson& j, Color& c, const RefResolver*) {
    if (j.is_string()) return FromText(j.get<std::string>(), c);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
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
        for (char ch : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        }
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

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const FieldInfo& f : fields)
        out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields) {
        if (f.name == n) return &f;
    }
    return base ? base->FindField(n) : nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Slot(std::type_index type, const std::string& name) {
    auto& slot = byType_[type];
    if (!slot) slot = std::make_unique<TypeInfo>();
    if (!slot->name.empty() && slot->name != name) byName_.erase(slot->name);
    slot->name = name;
    slot->type = type;
    byName_[name] = slot.get();
    return *slot;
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
    if (t == nullptr || !t->create) return nullptr;
    return t->create();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [type, info] : byType_)
        out.push_back(info.get());
    return out;
}

}  // namespace engine
