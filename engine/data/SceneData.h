#pragma once
// Scene and prefab data: builds object hierarchies from JSON through the type registry, and writes them back.
//
// Files (under the content root, see Resources):
//   Scenes/<Name>.scene.json      {"objects": [NODE, ...]}: the scene's root objects in order.
//   <resource path>.prefab.json   one NODE, the prefab's root ("Entities/Prefabs/Money/money10").
// NODE      {"name": "Site", "tag": "Untagged", "layer": 0, "active": true, "position": [x, y, z],
//            "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z], "components": [COMPONENT, ...],
//            "children": [NODE, ...]}. Every key is optional; "name" defaults to "GameObject" (a prefab's
//            root to the last segment of its resource path).
// COMPONENT {"type": "RegisteredTypeName", "enabled": true, "fields": {"speed": 2.5, "mTarget": "../Other"}};
//            values are written as the field's FieldTraits reads them. Components keep the data order.
// INSTANCE  {"prefab": "Entities/Prefabs/Money/money10", "name", "tag", "layer", "active", "position",
//            "rotation", "scale", "overrides": {"": {"Type.field": value}, "Child/Sub": {"Type.field": value,
//            "GameObject.active": false, "removeComponents": ["Type", ...]}}, "children": [NODE, ...],
//            "components": [COMPONENT, ...]}: a copy of the prefab's hierarchy (prefabs may nest, never in a
//            cycle), then the instance's own keys, its overrides, then its extra components and children. An
//            override path names an object below the instance root ("" the root itself), nested instances
//            included; its keys are "Type.field" for the first component of that type on it,
//            "GameObject.name|tag|layer|active", "Transform.position|rotation|scale", and "removeComponents",
//            which drops the first component of each type listed (every removal of an instance happens before
//            any of its fields is set). An override that finds no object, component or field is logged and
//            skipped. An instance without "name" takes the prefab root's name.
// References are object paths, resolved once the whole scene or prefab is built, relative to the object that
//            holds the component: "" or "." itself, ".." its parent, "Child/Sub" a descendant, "../Sibling";
//            "/Root/Child" starts at the roots of the scene (of a prefab: at its root, whose name is the
//            first segment), and ".." from a root also reaches the other roots. A component reference names
//            the object and takes its first component of the field's type. A path that finds nothing is
//            logged and leaves the whole field (a whole list) at its default.
// Bad data never throws: the document that is not a scene or a node fails as a whole; a bad node, component,
// key, field or value is logged and skipped. Numbers must fit the field they fill (no 1e300 into a float, no
// fraction outside an int's range). Nesting is limited: MaxJsonDepth levels of JSON, MaxNodeDepth levels of
// objects (prefab copies included).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;

/// Builds scenes and prefab templates from the data above through the type registry, and writes nodes back.
class SceneData {
  public:
    /// Deepest JSON nesting accepted in a scene or prefab file.
    static constexpr int MaxJsonDepth = 256;
    /// Deepest object hierarchy built or written (a root is at depth 1).
    static constexpr int MaxNodeDepth = 100;

    /// Finds the template of a prefab by resource path; nullptr when there is none (the finder logs why).
    using PrefabFinder = std::function<const GameObject*(const std::string& path)>;

    /// Parses scene or prefab text; none (logged, naming `label`) when malformed or nested too deeply.
    static std::optional<Json> Parse(std::string_view text, const std::string& label);

    /// Builds the root objects of a scene document and adopts them into `scene` in order. Meant for a scene
    /// source, while the runtime is building `scene` (so nothing wakes before the whole scene is there).
    /// False (logged) when `doc` is not a scene document; bad parts inside are logged and skipped.
    static bool BuildScene(Runtime& rt, Scene& scene, const Json& doc, const std::string& label,
                           const PrefabFinder& prefabs);

    /// Builds one NODE into a detached hierarchy that the caller owns (a prefab template: never live).
    /// `defaultName` names the root when the node has no "name". nullptr (logged) when `node` is not a node.
    static std::unique_ptr<GameObject> BuildDetached(Runtime& rt, const Json& node, const std::string& label,
                                                     const PrefabFinder& prefabs,
                                                     const std::string& defaultName);

    /// `go` and its subtree as a NODE: registered components with every registered field, references as
    /// paths relative to the holder (or "/Root/..." into another hierarchy). Unregistered components are
    /// skipped with a warning. None (logged) when the subtree is deeper than MaxNodeDepth.
    static std::optional<Json> SaveNode(const GameObject& go);
};

/// SaveNode as indented JSON text, for the developer overlay and round-trip tests.
std::optional<std::string> SaveNodeJson(const GameObject& go);

}  // namespace engine
