/*
 * Gathers the desktop settings in layers: the defaults of the struct, then the data folder's file,
 * then the command line. Each layer overwrites only the values it sets, so the order of the steps
 * in FromRunningApp decides which source wins. Bad input in the file is logged and skipped key by
 * key, so one mistake does not cost the other settings.
 */
#include "game/platform/desktop/DesktopPlatformSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace game {

namespace {

// The file's text, none when there is no such file.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path) {
    // With an error code the check reports trouble as false instead of throwing, so an unreadable
    // path or a folder of that name counts as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DesktopPlatformSettings DesktopPlatformSettings::FromRunningApp() {
    DesktopPlatformSettings settings;
    const engine::AppOptions* options = engine::AppOptions::Current();
    if (options == nullptr) return settings;
    // Must come first, since the settings file is looked for in this folder.
    settings.dataDir = options->DataDir();
    const std::filesystem::path file = std::filesystem::path(settings.dataDir) / FileName;
    if (auto text = ReadSettingsFile(file)) settings.ApplyFile(*text, file.string());
    if (!options->ads.empty()) {
        if (auto mode = ParseAdsMode(options->ads)) {
            settings.ads = *mode;
        } else {
            engine::Log::Warning("--ads '" + options->ads +
                                 "' is not always, never or flaky; always is used");
        }
    }
    // An option that was not given stays empty and leaves the file's value, or the default, in
    // place.
    if (options->sdkLevel) settings.sdkVersion = *options->sdkLevel;
    if (options->sdkReadySeconds) settings.readyDelaySeconds = *options->sdkReadySeconds;
    return settings;
}

void DesktopPlatformSettings::ApplyFile(const std::string& text, const std::string& where) {
    std::string why;
    const auto json = engine::ParseJson(text, &why);
    // Valid JSON of another kind, such as a list, is refused too. In that case the parser may have
    // no reason to give, hence the optional brackets in the message.
    if (!json || !json->is_object()) {
        engine::Log::Warning(where + " is not a settings object" + (why.empty() ? "" : " (" + why + ")") +
                             "; ignored");
        return;
    }
    // Only logs; each caller must continue afterwards, or the bad value would be stored.
    auto refuse = [&where](const std::string& key, const std::string& wanted) {
        engine::Log::Warning(where + ": \"" + key + "\" is not " + wanted + "; ignored");
    };
    for (const auto& [key, value] : json->items()) {
        if (key == "sdkLevel") {
            // Compared as a double: a huge unsigned number must not wrap into range.
            const double level = value.is_number_integer() ? value.get<double>() : -2;
            // Anything but a whole number arrives here as -2 and is refused by the same test: 24
            // passes, while 24.5 and "24" do not. The cast below is therefore exact.
            if (level < -1 || level > engine::AppOptions::MaxSdkLevel) {
                refuse(key, "-1 or a level from 0 to " + std::to_string(engine::AppOptions::MaxSdkLevel));
                continue;
            }
            sdkVersion = static_cast<int>(level);
        } else if (key == "sdkReadySeconds") {
            const double seconds = value.is_number() ? value.get<double>() : -1;
            // A value that is not a number became -1 above and fails here; 0 is allowed.
            if (!std::isfinite(seconds) || seconds < 0 || seconds > engine::AppOptions::MaxSdkReadySeconds) {
                refuse(key, "a number of seconds from 0 to 86400");
                continue;
            }
            readyDelaySeconds = seconds;
        } else if (key == "ads") {
            const auto mode = value.is_string() ? ParseAdsMode(value.get<std::string>()) : std::nullopt;
            if (!mode) {
                refuse(key, "\"always\", \"never\" or \"flaky\"");
                continue;
            }
            ads = *mode;
        } else if (key == "moneyBox") {
            if (!value.is_boolean()) {
                refuse(key, "true or false");
                continue;
            }
            moneyBox = value.get<bool>();
        } else {
            engine::Log::Warning(where + ": no setting \"" + key + "\"; ignored");
        }
    }
}

// The match is exact and case-sensitive, so "Always" gives none. The file and the command line
// both go through here and accept the same words.
std::optional<AdsMode> DesktopPlatformSettings::ParseAdsMode(std::string_view text) {
    if (text == "always") return AdsMode::Always;
    if (text == "never") return AdsMode::Never;
    if (text == "flaky") return AdsMode::Flaky;
    return std::nullopt;
}

const char* DesktopPlatformSettings::AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Always:
            return "always";
        case AdsMode::Never:
            return "never";
        case AdsMode::Flaky:
            return "flaky";
    }
    // Reached only by a value outside the enumerators; it keeps the result from ever being null.
    return "always";
}

}  // namespace game
