#pragma once
// The desktop answer to the Android bridge's static methods: a desktop device (SDK level from the settings,
// -1 by default), purchases through the installed purchase service with the answers sent back as the
// application object's callbacks, haptics on a connected gamepad's rumble, "QuitApp" as the end of the run
// (the preference store committed first), and the rest as log lines.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/platform/UBridge.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"

namespace game {

class DesktopBridge : public UBridge {
  public:
    /// Rumbles the gamepad: strength 0..1 for `seconds`.
    using RumbleFn = std::function<void(float strength, float seconds)>;

    explicit DesktopBridge(const DesktopPlatformSettings& settings);
    ~DesktopBridge() override;

    BridgeValue CallStatic(std::string_view method, const std::vector<BridgeValue>& args) override;

    /// Where haptics go while a gamepad is connected (none: nowhere).
    void SetRumble(RumbleFn rumble) { rumble_ = std::move(rumble); }
    void SetSdkVersion(int version) { settings_.sdkVersion = version; }
    /// Haptic requests received so far.
    int HapticRequests() const { return hapticRequests_; }
    /// Number of calls of `method` so far.
    int CallCount(std::string_view method) const;

  private:
    using Handler = BridgeValue (DesktopBridge::*)(const std::vector<BridgeValue>& args);
    static const std::map<std::string, Handler, std::less<>>& Handlers();

    BridgeValue Start(const std::vector<BridgeValue>& args);
    BridgeValue SdkVersion(const std::vector<BridgeValue>& args);
    BridgeValue Quit(const std::vector<BridgeValue>& args);
    BridgeValue Haptic(const std::vector<BridgeValue>& args);
    BridgeValue RequestBuy(const std::vector<BridgeValue>& args);
    BridgeValue IapSupported(const std::vector<BridgeValue>& args);
    BridgeValue SyncProducts(const std::vector<BridgeValue>& args);
    BridgeValue RegisterNotification(const std::vector<BridgeValue>& args);
    BridgeValue Channel(const std::vector<BridgeValue>& args);
    BridgeValue Udid(const std::vector<BridgeValue>& args);
    BridgeValue False(const std::vector<BridgeValue>& args);
    BridgeValue Logged(const std::vector<BridgeValue>& args);
    BridgeValue Quiet(const std::vector<BridgeValue>& args);
    void AnswerProducts(const std::string& ids);

    DesktopPlatformSettings settings_;
    RumbleFn rumble_;
    int hapticRequests_ = 0;
    std::string udid_;
    std::string calling_;  // the method being served
    std::map<std::string, int, std::less<>> calls_;
    engine::Connection catalogueWait_;
};

}  // namespace game
