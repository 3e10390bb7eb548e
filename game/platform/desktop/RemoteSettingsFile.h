#pragma once
// The desktop publisher SDK's remote configuration: remote-settings.json in the data folder, made with the
// defaults when it is missing, so a tester can change what the "server" says:
//   {"values": {"Test0727": "A", "NoTouchInter": "0"},
//    "settings": {"EnableBanner": false, "CanIapByRemote": true, "CanAdsByRemote": true},
//    "timeBasedGame": false}
// A malformed file is reported and left alone; the defaults are used instead.

#include <map>
#include <optional>
#include <string>

namespace game {

class RemoteSettingsFile {
  public:
    static constexpr const char* FileName = "remote-settings.json";

    /// The defaults.
    RemoteSettingsFile();
    /// The file in `dataDir`, made with the defaults when missing; the defaults when `dataDir` is empty.
    static RemoteSettingsFile Load(const std::string& dataDir);
    /// Parses the file's text; none (with `error` set) when it is not a settings document.
    static std::optional<RemoteSettingsFile> Parse(const std::string& text, std::string* error = nullptr);
    /// The file's text.
    std::string ToJson() const;

    std::optional<std::string> Value(const std::string& key) const;
    std::optional<bool> Setting(const std::string& key) const;
    bool TimeBasedGame() const { return timeBasedGame_; }

    void SetValue(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void SetSetting(const std::string& key, bool value) { settings_[key] = value; }

  private:
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> settings_;
    bool timeBasedGame_ = false;
};

}  // namespace game
