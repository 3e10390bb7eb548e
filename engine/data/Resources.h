#pragma once
// Content files by resource path: text assets, prefab templates and scenes, all under one content root.
// Resource paths are relative and use '/' ("Entities/Prefabs/Money/money10", "Tables/CarTemplate"); a path
// that is absolute, contains "..", a backslash or a NUL, or whose real location (symlinks followed) is
// outside the content root is refused with an error "resource path refused: ...". Prefab templates are the
// current run's. Scene and prefab data are described in SceneData.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Runtime;
class Scene;

/// Static access to the content folder; everything here runs on the main thread.
class Resources {
  public:
    /// Largest file read, in bytes; bigger files are refused with an error.
    static constexpr size_t MaxFileBytes = 64u << 20;

    /// Sets the folder resource paths are relative to (default: the source tree's content/). Clears no cache.
    static void SetContentRoot(std::string dir);
    /// The folder resource paths are relative to, as it was set.
    static const std::string& ContentRoot();
    /// `resourcePath` qualified by the content root: the key under which a cache of what files hold keeps
    /// what it read, so that it never serves one root's file for another root's.
    static std::string RootedKey(std::string_view resourcePath);

    /// The absolute path of the existing file `resourcePath` + `suffix` under the content root. None when
    /// there is no such file (not logged) or when the path is refused (logged).
    static std::optional<std::string> ResolvePath(std::string_view resourcePath,
                                                  std::string_view suffix = "");

    /// A text asset: the file at `path` as given, else `path`.txt, else `path`.json ("Tables/CarTemplate"
    /// reads Tables/CarTemplate.txt). None when there is none (not logged) or the path is refused (logged).
    static std::optional<std::string> LoadText(std::string_view path);

    /// The template of the prefab `path` (<path>.prefab.json), built once a run and cached for it: a detached
    /// hierarchy that is never live, never awake and never found by scene searches; the run owns it until
    /// ClearCache() or its end. nullptr when missing, malformed or part of a prefab cycle (logged once per
    /// path and run), or when no runtime is current.
    static const GameObject* LoadPrefab(const std::string& path);

    /// A live copy of the prefab under `parent` (or at the root of the active scene) with the template's
    /// local pose, woken at once. It is named like the prefab's root, without "(Clone)". nullptr (logged)
    /// when the prefab cannot be loaded or no runtime is current.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    /// Drops every prefab template and failure the current run cached (pointers from LoadPrefab become
    /// invalid).
    static void ClearCache();

    /// Makes `rt` read its scenes from Scenes/<Name>.scene.json through LoadSceneInto.
    static void Install(Runtime& rt);

    /// True when Scenes/<name>.scene.json exists under the content root.
    static bool SceneExists(const std::string& name);

    /// The scene source: builds Scenes/<name>.scene.json into `scene`. False (logged) when the file is
    /// missing, refused or not a scene document.
    static bool LoadSceneInto(Runtime& rt, Scene& scene, const std::string& name);
};

}  // namespace engine
