/*
 * Answers small platform questions for the application layer: language, data folder, scene-object
 * lookup, text loading, click throttling and three settings switches. GetLanguage picks one
 * environment variable and leaves its reading to LanguageOfLocale, which cuts out the language
 * code and looks it up in a table. Only the data folder override and the click times are held
 * here; the override is a static, while the click times belong to the current run. The switches
 * hold nothing of their own and pass through to Sound2D and QZApplication.
 */
#include "game/platform/QZUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/core/TansyUtils.h"
#include "game/fx/Sound2D.h"
#include "game/platform/QZApplication.h"

namespace game {

// Empty means no override, and PersistentDataPath then asks the running app's options.
std::string QZUtils::s_persistentDataPath;

namespace {

// What the utilities remember for one run: click key to the real time of its last accepted click.
struct QZUtilsRunState {
    std::map<std::string, double, std::less<>> s_canClickLastTimeMap;
};

// Codes must be lower case and letters only, because LanguageOfLocale reduces a locale to that
// form before comparing.
struct LanguageCode {
    const char* code;
    const char* name;
};

// ISO 639-1 codes to the engine's language names.
constexpr LanguageCode Languages[] = {
    {"af", "afrikaans"},     {"ar", "arabic"},     {"be", "belarusian"}, {"bg", "bulgarian"},
    {"ca", "catalan"},       {"cs", "czech"},      {"da", "danish"},     {"de", "german"},
    {"el", "greek"},         {"en", "english"},    {"es", "spanish"},    {"et", "estonian"},
    {"eu", "basque"},        {"fi", "finnish"},    {"fo", "faroese"},    {"fr", "french"},
    {"he", "hebrew"},        {"hu", "hungarian"},  {"id", "indonesian"}, {"is", "icelandic"},
    {"it", "italian"},       {"ja", "japanese"},   {"ko", "korean"},     {"lt", "lithuanian"},
    {"lv", "latvian"},       {"nb", "norwegian"},  {"nl", "dutch"},      {"no", "norwegian"},
    {"pl", "polish"},        {"pt", "portuguese"}, {"ro", "romanian"},   {"ru", "russian"},
    {"sh", "serbocroatian"}, {"sk", "slovak"},     {"sl", "slovenian"},  {"sv", "swedish"},
    {"th", "thai"},          {"tr", "turkish"},    {"uk", "ukrainian"},  {"vi", "vietnamese"},
    {"zh", "chinese"},
};

double RealNow() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

}  // namespace

std::string QZUtils::LanguageOfLocale(std::string_view locale) {
    // Must come before the table search: "C.UTF-8" would otherwise shrink to the code "c" and end
    // as "unknown".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "english";
    std::string code;
    // Keeps the leading letters only: "pt_BR.UTF-8" stops at the underscore and gives "pt". The
    // casts matter because isalpha and tolower are undefined for negative char values.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The whole code must match, so a three-letter one such as "fil" finds nothing and gives
    // "unknown".
    for (const LanguageCode& l : Languages) {
        if (code == l.code) return l.name;
    }
    return "unknown";
}

std::string QZUtils::GetLanguage() {
    // The first variable with text decides, even when its language is unknown; later ones are not
    // tried. One that is set but empty counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return LanguageOfLocale(value);
    }
    return "english";
}

std::string QZUtils::PersistentDataPath() {
    if (!s_persistentDataPath.empty()) return s_persistentDataPath;
    if (const engine::AppOptions* options = engine::AppOptions::Current()) return options->DataDir();
    return {};
}

void QZUtils::SetPersistentDataPath(std::string path) {
    s_persistentDataPath = std::move(path);
}

engine::GameObject* QZUtils::FindObjectByName(const engine::GameObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    }
    return nullptr;
}

engine::GameObject* QZUtils::FindObjectByNameInAllChildren(const engine::GameObject* parent,
                                                           std::string_view name) {
    // Direct children win at each level, but depth does not decide between subtrees: with A/B/X
    // and C/X below the parent, A is searched to its end first and A/B/X is returned.
    if (engine::GameObject* direct = FindObjectByName(parent, name)) return direct;
    if (parent == nullptr) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        if (engine::GameObject* deeper = FindObjectByNameInAllChildren(parent->Child(i), name)) return deeper;
    }
    return nullptr;
}

engine::GameObject* QZUtils::Instantiate(const std::string& path, engine::GameObject* parent) {
    engine::Runtime* rt = engine::Runtime::Current();
    const engine::GameObject* original = engine::Resources::LoadPrefab(path);
    if (rt == nullptr || original == nullptr) return nullptr;
    return rt->Instantiate(*original, parent);
}

std::string QZUtils::ReadStreamingAssets(const std::string& path) {
    const auto file = engine::Resources::ResolvePath(path);
    if (!file) return {};
    // Binary mode keeps line endings as they are in the file. An empty file and an unreadable one
    // look the same to the caller.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return in.bad() ? std::string() : text.str();
}

bool QZUtils::CanClick(const std::string& key, float seconds) {
    QZUtilsRunState* state = engine::RunState<QZUtilsRunState>::Current();
    // Without a run state there is nowhere to keep click times, so every click is accepted.
    return state == nullptr || TansyUtils::Throttle(state->s_canClickLastTimeMap, key, seconds, RealNow());
}

bool QZUtils::CanClick(float seconds) {
    // Callers of this overload share one key, so a click on one button also holds back the others.
    return CanClick("_default_", seconds);
}

bool QZUtils::GetIsOpenMusicEffect() {
    return Sound2D::GetIsBackgroundMute();
}

void QZUtils::SetIsOpenMusicEffect(bool /*value*/) {
    // Two calls cancel out; a caller wanting a particular state must compare with the getter
    // first.
    Sound2D::SetIsBackgroundMute(!Sound2D::GetIsBackgroundMute());
}

bool QZUtils::GetIsOpenSoundEffect() {
    return Sound2D::GetIsSoundEffectMute();
}

void QZUtils::SetIsOpenSoundEffect(bool /*value*/) {
    Sound2D::SetIsSoundEffectMute(!Sound2D::GetIsSoundEffectMute());
}

bool QZUtils::GetIsOpenVibrateEffect() {
    // True means on here, whereas the two sound getters return true for muted.
    return QZApplication::CanTapticImpact();
}

void QZUtils::SetIsOpenVibrateEffect(bool /*value*/) {
    QZApplication::ChangeTapticImpact(!QZApplication::CanTapticImpact());
}

}  // namespace game
