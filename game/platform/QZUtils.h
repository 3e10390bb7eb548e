#pragma once
// Utilities of the application layer: the language code, scene-object lookup by name, resource
// instantiation, reading delivered text files, the settings buttons' click throttle and the three on/off
// switches (music, sound effects, vibration) they show and flip. Static; main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace game {

class QZUtils {
  public:
    /* DEVICE */
    /// The system language as a lower-case name ("english", "german"); "chinese" for every Chinese variant.
    static std::string GetLanguage();
    /// The language name for a POSIX locale ("de_DE.UTF-8" is "german"); "english" for "C" and empty text.
    static std::string LanguageOfLocale(std::string_view locale);
    /// The folder where the game keeps files of its own (the app's data folder); empty when there is none.
    static std::string PersistentDataPath();
    /// Sets that folder (empty: the running app's data folder again).
    static void SetPersistentDataPath(std::string path);

    /* SCENE OBJECTS */
    /// The first direct child of `parent` named `name`; none when `parent` is none or none matches.
    static engine::GameObject* FindObjectByName(const engine::GameObject* parent, std::string_view name);
    /// Depth first: a direct child named `name` first, else each child's subtree in child order.
    static engine::GameObject* FindObjectByNameInAllChildren(const engine::GameObject* parent,
                                                             std::string_view name);
    /// The T of FindObjectByNameInAllChildren(parent, name); none when either is missing.
    template <typename T>
    static T* FindComponent(const engine::GameObject* parent, std::string_view name) {
        engine::GameObject* go = FindObjectByNameInAllChildren(parent, name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    /* RESOURCES */
    /// Instantiates the resource template at `path` at the scene root or under `parent`; none when missing.
    static engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent = nullptr);
    /// The text file at `path` under the delivered content (paths leaving it are refused); empty text when it
    /// cannot be read.
    static std::string ReadStreamingAssets(const std::string& path);

    /* CLICK THROTTLE (a table of its own for the current run; the rule is TansyUtils::Throttle) */
    static bool CanClick(const std::string& key, float seconds);
    /// CanClick("_default_", seconds).
    static bool CanClick(float seconds);

    /* SWITCHES */
    /// True while the music is muted.
    static bool GetIsOpenMusicEffect();
    /// Flips the music mute, whatever `value` is (the settings button's toggle).
    static void SetIsOpenMusicEffect(bool value);
    /// True while sound effects are muted.
    static bool GetIsOpenSoundEffect();
    /// Flips the sound-effect mute, whatever `value` is.
    static void SetIsOpenSoundEffect(bool value);
    /// True while vibration is on.
    static bool GetIsOpenVibrateEffect();
    /// Flips the vibration switch, whatever `value` is.
    static void SetIsOpenVibrateEffect(bool value);

  private:
    static std::string s_persistentDataPath;
};

}  // namespace game
