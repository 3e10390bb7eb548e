#pragma once
// The reflection table: component types by name with their base and serialisable fields, and enum names.
// Scenes and prefabs are built through it, Instantiate copies fields through it, and the script console reads
// and sets fields through it.
//
// A component describes itself in its own .cpp:
//     void PaymentPad::Reflect(engine::TypeBuilder<PaymentPad>& type) {
//         type.Field("mPrice", &PaymentPad::mPrice).Field("mLeftMoney", &PaymentPad::mLeftMoney);
//     }
// and its subsystem's registration list adds it with one line, `r.Add<PaymentPad>("PaymentPad");`, in any
// order: a base named with Base<B>() is looked up by type, whenever either side is registered.
//
// This header is deliberately light (no JSON library): a field is a name, a pointer to the shared read/write
// table of its value type (FieldOps) and the member's address. The tables of the built-in value types are
// compiled once, in TypeRegistry.cpp; enums, references and lists get small tables here. Reading and writing
// values as JSON needs engine/core/TypeRegistry.h.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

using FieldJson = nlohmann::ordered_json;

/// Resolves object paths written in scene and prefab data, relative to the object holding the field.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    /// "" or "." is the object itself, ".." its parent, "A/B" a descendant, "../A" a sibling, "/A/B" a path
    /// from the root of the scene or prefab being built. nullptr when nothing is there.
    virtual GameObject* Resolve(std::string_view path) const = 0;
};

/// Maps ids of an original hierarchy to its clone while instantiating; unmapped ids stay as they are.
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual ObjectId Map(ObjectId id) const = 0;
};

enum class FieldKind { Bool, Int, Float, String, Vector, Color, Enum, Ref, List, Other };

/// Names and values of a registered enum type.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    std::optional<int64_t> ValueOf(std::string_view name) const;
    std::string NameOf(int64_t value) const;  // the number as text when it has no name
};

/// How one value type is written to and read from data and text, type-erased over a pointer to the value.
/// One table per value type, shared by every field of that type. A failed read leaves the value untouched.
struct FieldOps {
    FieldKind kind = FieldKind::Other;
    void (*toJson)(const void* value, FieldJson& out) = nullptr;
    bool (*fromJson)(void* value, const FieldJson& j, const RefResolver* resolver) = nullptr;
    std::string (*toText)(const void* value) = nullptr;
    bool (*fromText)(void* value, std::string_view text) = nullptr;
    /// Copies `src` over `dst` (which may be the same value), remapping references.
    void (*copy)(const void* src, void* dst, const RefRemap& remap) = nullptr;
    /// Remaps the references a value holds in place; nullptr for values that hold none.
    void (*remap)(void* value, const RefRemap& remap) = nullptr;
};

/// The FieldOps of value type V. The primary template serves values described by FieldTraits<V>
/// (engine/core/FieldTraits.h): the built-in ones are compiled in TypeRegistry.cpp, and a new value type
/// either declares an explicit specialisation in its header and defines it in its .cpp, or is used only from
/// files that include FieldTraits.h.
template <typename V, typename Enable>
struct FieldOpsFor {
    static const FieldOps& Get();
};

namespace detail {

/// True when the integer `x` fits the integral type To.
template <typename To>
bool IntFits(int64_t x) {
    if constexpr (std::is_signed_v<To>) {
        return x >= int64_t(std::numeric_limits<To>::lowest()) &&
               x <= int64_t(std::numeric_limits<To>::max());
    } else {
        return x >= 0 && uint64_t(x) <= uint64_t(std::numeric_limits<To>::max());
    }
}

// Enums are written by their registered names (the number when a value has none).
void EnumToJson(std::type_index type, int64_t value, FieldJson& out);
bool EnumFromJson(std::type_index type, const FieldJson& j, int64_t& out);
std::string EnumToText(std::type_index type, int64_t value);
bool EnumFromText(std::type_index type, std::string_view text, int64_t& out);

// References are written as object paths; `bind` finds the referenced type on an object (none: refused).
using RefBind = ObjectId (*)(GameObject& go);
void RefToJson(ObjectId id, FieldJson& out);
std::string RefToText(ObjectId id);
bool RefFromJson(const FieldJson& j, const RefResolver* resolver, RefBind bind, ObjectId& out);
bool RefFromText(std::string_view text, RefBind bind, ObjectId& out);

// Lists are JSON arrays, also as text; elements go through their own FieldOps.
struct ListAccess {
    size_t (*size)(const void* list);
    const void* (*at)(const void* list, size_t i);
    void* (*mutableAt)(void* list, size_t i);
    void (*resize)(void* list, size_t n);  // new elements value-initialised
};
void ListToJson(const void* list, const ListAccess& access, const FieldOps& element, FieldJson& out);
bool ListFromJson(void* list, const ListAccess& access, const FieldOps& element, const FieldJson& j,
                  const RefResolver* resolver);
std::string ListToText(const void* list, const ListAccess& access, const FieldOps& element);
bool ListFromText(void* list, const ListAccess& access, const FieldOps& element, std::string_view text);

}  // namespace detail

template <typename E>
struct FieldOpsFor<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Raw = std::underlying_type_t<E>;
    static const FieldOps& Get() {
        static constexpr FieldOps ops{FieldKind::Enum, &ToJson, &FromJson, &ToText,
                                      &FromText,       &Copy,   nullptr};
        return ops;
    }

  private:
    static int64_t Value(const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); }
    static bool Store(void* v, int64_t x) {
        if (!detail::IntFits<Raw>(x)) return false;
        *static_cast<E*>(v) = static_cast<E>(static_cast<Raw>(x));
        return true;
    }
    static void ToJson(const void* v, FieldJson& out) { detail::EnumToJson(typeid(E), Value(v), out); }
    static bool FromJson(void* v, const FieldJson& j, const RefResolver*) {
        int64_t x;
        return detail::EnumFromJson(typeid(E), j, x) && Store(v, x);
    }
    static std::string ToText(const void* v) { return detail::EnumToText(typeid(E), Value(v)); }
    static bool FromText(void* v, std::string_view s) {
        int64_t x;
        return detail::EnumFromText(typeid(E), s, x) && Store(v, x);
    }
    static void Copy(const void* src, void* dst, const RefRemap&) {
        *static_cast<E*>(dst) = *static_cast<const E*>(src);
    }
};

/// A component reference names the object that carries the component; the first component of the
/// field's type on it is taken. The target type must be complete where the field is registered.
template <typename T>
struct FieldOpsFor<Ref<T>> {
    static const FieldOps& Get() {
        static constexpr FieldOps ops{FieldKind::Ref, &ToJson, &FromJson, &ToText, &FromText, &Copy, &Remap};
        return ops;
    }

  private:
    static ObjectId Id(const void* v) { return static_cast<const Ref<T>*>(v)->Id(); }
    static ObjectId Bind(GameObject& go) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return go.Id();
        } else {
            T* c = go.GetComponent<T>();
            return c ? c->Id() : ObjectId{};
        }
    }
    static void ToJson(const void* v, FieldJson& out) { detail::RefToJson(Id(v), out); }
    static bool FromJson(void* v, const FieldJson& j, const RefResolver* resolver) {
        ObjectId id;
        if (!detail::RefFromJson(j, resolver, &Bind, id)) return false;
        *static_cast<Ref<T>*>(v) = Ref<T>::FromId(id);
        return true;
    }
    static std::string ToText(const void* v) { return detail::RefToText(Id(v)); }
    static bool FromText(void* v, std::string_view s) {
        ObjectId id;
        if (!detail::RefFromText(s, &Bind, id)) return false;
        *static_cast<Ref<T>*>(v) = Ref<T>::FromId(id);
        return true;
    }
    static void Copy(const void* src, void* dst, const RefRemap& m) {
        *static_cast<Ref<T>*>(dst) = Ref<T>::FromId(m.Map(Id(src)));
    }
    static void Remap(void* v, const RefRemap& m) {
        Ref<T>& r = *static_cast<Ref<T>*>(v);
        r = Ref<T>::FromId(m.Map(r.Id()));
    }
};

template <typename V>
struct FieldOpsFor<std::vector<V>> {
    using List = std::vector<V>;
    static const FieldOps& Get() {
        static constexpr FieldOps ops{FieldKind::List, &ToJson, &FromJson, &ToText, &FromText, &Copy, &Remap};
        return ops;
    }

  private:
    static constexpr detail::ListAccess access{
        [](const void* l) { return static_cast<const List*>(l)->size(); },
        [](const void* l, size_t i) -> const void* { return &(*static_cast<const List*>(l))[i]; },
        [](void* l, size_t i) -> void* { return &(*static_cast<List*>(l))[i]; },
        [](void* l, size_t n) { static_cast<List*>(l)->resize(n); },
    };
    static const FieldOps& Element() { return FieldOpsFor<V>::Get(); }
    static void ToJson(const void* v, FieldJson& out) { detail::ListToJson(v, access, Element(), out); }
    static bool FromJson(void* v, const FieldJson& j, const RefResolver* r) {
        List out;
        if (!detail::ListFromJson(&out, access, Element(), j, r)) return false;
        *static_cast<List*>(v) = std::move(out);
        return true;
    }
    static std::string ToText(const void* v) { return detail::ListToText(v, access, Element()); }
    static bool FromText(void* v, std::string_view s) {
        List out;
        if (!detail::ListFromText(&out, access, Element(), s)) return false;
        *static_cast<List*>(v) = std::move(out);
        return true;
    }
    static void Remap(void* v, const RefRemap& m) {
        if (auto remap = Element().remap) {
            for (V& e : *static_cast<List*>(v))
                remap(&e, m);
        }
    }
    static void Copy(const void* src, void* dst, const RefRemap& m) {
        List copy = *static_cast<const List*>(src);
        Remap(&copy, m);
        *static_cast<List*>(dst) = std::move(copy);
    }
};

// Built-in value types, compiled once in TypeRegistry.cpp.
extern template struct FieldOpsFor<bool>;
extern template struct FieldOpsFor<signed char>;
extern template struct FieldOpsFor<unsigned char>;
extern template struct FieldOpsFor<short>;
extern template struct FieldOpsFor<unsigned short>;
extern template struct FieldOpsFor<int>;
extern template struct FieldOpsFor<unsigned>;
extern template struct FieldOpsFor<long>;
extern template struct FieldOpsFor<unsigned long>;
extern template struct FieldOpsFor<long long>;
extern template struct FieldOpsFor<unsigned long long>;
extern template struct FieldOpsFor<float>;
extern template struct FieldOpsFor<double>;
extern template struct FieldOpsFor<std::string>;
extern template struct FieldOpsFor<Vec2>;
extern template struct FieldOpsFor<Vec3>;
extern template struct FieldOpsFor<Vec4>;
extern template struct FieldOpsFor<Quat>;
extern template struct FieldOpsFor<Color>;

/// One serialisable field of a component type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::type_index valueType = typeid(void);
    const FieldOps* ops = nullptr;

    FieldJson toJson(const Component& c) const;
    /// False (and the field untouched) when `j` is not a value of the field's type.
    bool fromJson(Component& c, const FieldJson& j, const RefResolver* resolver) const;
    std::string toText(const Component& c) const;
    bool fromText(Component& c, std::string_view text) const;
    /// Copies the value from one component to another of the same type, remapping references.
    void copy(const Component& src, Component& dst, const RefRemap& remap) const;

    /// The field's value inside `c` (a component of the type that registered the field, or derived).
    void* Address(Component& c) const { return address(c, *this); }
    const void* Address(const Component& c) const { return address(const_cast<Component&>(c), *this); }

    // The member pointer, kept as bytes; `address` (one function per owner and value type) reads it back.
    void* (*address)(Component& c, const FieldInfo& self) = nullptr;
    alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
};

/// A registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;  // none for abstract types
    std::vector<FieldInfo> fields;                     // own fields only (see AllFields)
    std::type_index baseType = typeid(void);           // as named by Base<B>(); void for none
    const TypeInfo* base = nullptr;                    // the registered base, linked in any order

    /// Own fields and those of the bases, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
};

template <typename T>
class TypeBuilder {
  public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    /// Inherits the fields of base type B, which may be registered before or after T.
    template <typename B>
    TypeBuilder& Base();

    /// Registers a member as a serialisable field.
    template <typename V>
    TypeBuilder& Field(std::string name, V T::*member) {
        static_assert(sizeof member <= sizeof(FieldInfo::member));
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.ops = &FieldOpsFor<V>::Get();
        f.kind = f.ops->kind;
        f.valueType = typeid(V);
        f.address = &MemberAddress<V>;
        std::memcpy(f.member, &member, sizeof member);
        return *this;
    }

    /// A type that cannot be created by name (an abstract base).
    TypeBuilder& Abstract() {
        info_.create = nullptr;
        return *this;
    }

  private:
    template <typename V>
    static void* MemberAddress(Component& c, const FieldInfo& f) {
        V T::*member;
        std::memcpy(&member, f.member, sizeof member);
        return &(static_cast<T&>(c).*member);
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
};

/// The process-wide table of component and enum types. Main thread only.
class TypeRegistry {
  public:
    static TypeRegistry& Get();

    /// Adds component type T, described by its static T::Reflect(TypeBuilder<T>&). Adding a type again
    /// under the same name changes nothing, so field pointers handed out stay valid.
    template <typename T>
    void Add(std::string name) {
        static_assert(std::is_same_v<decltype(&T::Reflect), void (*)(TypeBuilder<T>&)>,
                      "a component added by type declares static void Reflect(engine::TypeBuilder<T>&)");
        if (const TypeInfo* known = Find(typeid(T)); known && known->name == name) return;
        TypeBuilder<T> builder = Register<T>(std::move(name));
        T::Reflect(builder);
    }
    /// Adds the names of enum E (again: replaces them).
    template <typename E>
    void AddEnum(std::string name, std::vector<std::pair<std::string, int64_t>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo& e = enums_[typeid(E)];
        e.name = std::move(name);
        e.values = std::move(values);
    }

    /// Registers (or re-registers, dropping the old fields) component type T under `name`, for types whose
    /// fields are listed by the caller (test fixtures); game and engine components use Add.
    template <typename T>
    TypeBuilder<T> Register(std::string name) {
        TypeInfo& info = Slot(typeid(T), name);
        info.fields.clear();
        info.baseType = typeid(void);
        info.base = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        } else {
            info.create = nullptr;
        }
        return TypeBuilder<T>(*this, info);
    }
    template <typename E>
    void RegisterEnum(std::string name, std::vector<std::pair<std::string, int64_t>> values) {
        AddEnum<E>(std::move(name), std::move(values));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// The registered type of a component instance (its most derived registered type).
    const TypeInfo* TypeOf(const Component& c) const { return Find(typeid(c)); }
    const EnumInfo* FindEnum(std::type_index type) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

  private:
    template <typename T>
    friend class TypeBuilder;

    TypeInfo& Slot(std::type_index type, const std::string& name);
    // Sets info's base type and links it to the registered base, if any.
    void SetBase(TypeInfo& info, std::type_index base);

    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    registry_.SetBase(info_, typeid(B));
    return *this;
}

}  // namespace engine
