#pragma once
// Hands the content tables their texts. Nothing is read at start-up: the first lookup in any table fetches
// every table's text (once per run), and each table parses its own text on its first use. The sources of the
// texts and of the language code belong to the current run (a new runtime starts with the content resources
// and the default language, and hands the texts out anew); with no runtime current, as in the table tools,
// the process has one set of sources.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct ConfigTableInfo;

/// The table loader; static, main thread only.
class ConfigManager {
  public:
    /// Where table texts come from: the text of the table class `tableName`, or none when it has none.
    using TextSource = std::function<std::optional<std::string>(const std::string& tableName)>;

    /// Resource folder of the table texts: the table "CarTemplate" is the text asset "Tables/CarTemplate".
    static constexpr std::string_view TableFolder = "Tables/";

    /// Called with the language code each time the texts are handed out; its result is not used. Unset.
    static std::function<std::string(const std::string& language)> onLanguageConvert;

    /// Hands every table its text, once per run (again after Reset).
    static void Initialize();
    /// True once the texts have been handed out.
    static bool IsInitialized();
    /// The whole text of table `name`; "" (with an error logged) when there is none.
    static std::string GetConfigText(const std::string& name);
    /// Hands every table its text again, so that each is parsed again on its next use. Rows handed out before
    /// stay valid for their holders.
    static void Reset();

    /// Every table, in the order the texts are handed out.
    static std::span<const ConfigTableInfo> Tables();
    /// The table named `name`, or null.
    static const ConfigTableInfo* FindTable(std::string_view name);

    /// Replaces where texts come from (tests and tools); an empty source restores the content resources
    /// (engine::Resources::LoadText of TableFolder + name).
    static void SetTextSource(TextSource source);
    /// Replaces where the language code comes from; an empty source restores the default ("en").
    static void SetLanguageSource(std::function<std::string()> source);
};

}  // namespace game
