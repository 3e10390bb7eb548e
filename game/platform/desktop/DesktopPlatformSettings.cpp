#include "game/platform/desktop/DesktopPlatformSettings.h"

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"

namespace game {

DesktopPlatformSettings DesktopPlatformSettings::FromRunningApp() {
    DesktopPlatformSettings settings;
    const engine::AppOptions* options = engine::AppOptions::Current();
    if (options == nullptr) return settings;
    settings.dataDir = options->DataDir();
    if (!options->ads.empty()) {
        if (auto mode = ParseAdsMode(options->ads)) {
            settings.ads = *mode;
        } else {
            engine::Log::Warning("--ads '" + options->ads +
                                 "' is not always, never or flaky; always is used");
        }
    }
    return settings;
}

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
    return "always";
}

}  // namespace game
