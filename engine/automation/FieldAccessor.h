#pragma once
// A named value of a scene object as the script console reads and writes it: "Type.field" for a registered
// component field, or a pseudo-field of the object itself:
//   GameObject.active (in the hierarchy; setting it sets the own flag), GameObject.activeSelf,
//   GameObject.name, GameObject.tag, GameObject.layer, GameObject.childCount (read-only), Transform.position,
//   Transform.localPosition, Transform.eulerAngles, Transform.localEulerAngles, Transform.localScale.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/automation/ValueCompare.h"

namespace engine {

class GameObject;
struct EnumInfo;

class FieldAccessor {
  public:
    /// Finds `name` ("Mover.speed") on `go`; none, with the reason in `error`, when the component or the
    /// field does not exist. The accessor points into `go`: use it within the current call only.
    static std::optional<FieldAccessor> Find(GameObject& go, std::string_view name, std::string* error);

    /// The value as text, in the form its FieldTraits writes it ("2.5", "(1, 0, 0)", "World", "Site/Lamp").
    std::string Get() const { return get_(); }
    /// Parses `text` and stores it; false when it does not parse or the value is read-only.
    bool Set(std::string_view text) const { return set_ && set_(text); }
    /// False for read-only values (GameObject.childCount).
    bool Writable() const { return static_cast<bool>(set_); }
    /// How expectations compare this value.
    CompareAs ComparesAs() const { return as_; }
    /// The names of an enum value (ComparesAs() is Enum), else null.
    const EnumInfo* Enum() const { return enum_; }

  private:
    std::function<std::string()> get_;
    std::function<bool(std::string_view)> set_;
    CompareAs as_ = CompareAs::String;
    const EnumInfo* enum_ = nullptr;
};

}  // namespace engine
