/*
 * Serves the game's by-name bridge calls on desktop. CallStatic looks the name up in one table,
 * counts the call and runs the matching member handler, which reads its loosely typed arguments
 * and returns a BridgeValue. Handlers whose real answer comes later return an empty value at once
 * and send the answer as a callback_ message through QZApplication, on the next frame or when the
 * purchase service reports back. Those delayed answers need a current runtime, because the host
 * object carries their timers.
 */
#include "game/platform/desktop/DesktopBridge.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/QZApplication.h"
#include "game/platform/desktop/DesktopHost.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"

namespace game {

namespace {

// Gives null both for a missing argument and for one of another type, so callers need a single
// check. The pointer aims into args and holds only during the call; handlers that put work off
// copy the string.
const std::string* TextArg(const std::vector<BridgeValue>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// Puts fn off to the next frame, so a callback does not reach the game while it is still inside
// the bridge call that caused it. Without a runtime there is no host to bind to, and fn is
// dropped.
void Later(std::function<void()> fn) {
    engine::Runtime* rt = engine::Runtime::Current();
    DesktopHost* host = DesktopHost::Get();
    if (rt != nullptr && host != nullptr) rt->scheduler().NextFrame(host, std::move(fn));
}

std::string NewUdid() {
    // Four 32-bit words at eight hex digits each make 32 characters, plus the terminating zero.
    // Udid accepts a stored id only at that length, so the two must change together.
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", engine::Random::Entropy32(),
                  engine::Random::Entropy32(), engine::Random::Entropy32(), engine::Random::Entropy32());
    return text;
}

}  // namespace

DesktopBridge::DesktopBridge(const DesktopPlatformSettings& settings) : settings_(settings) {}

DesktopBridge::~DesktopBridge() = default;

const std::map<std::string, DesktopBridge::Handler, std::less<>>& DesktopBridge::Handlers() {
    // Built once and shared by every bridge, which is why it holds member pointers that CallStatic
    // applies to its own object. The std::less<> comparator allows a lookup by string_view without
    // building a string.
    static const std::map<std::string, Handler, std::less<>> table = {
        {"Start", &DesktopBridge::Start},
        {"GetAndroidSDKVersion", &DesktopBridge::SdkVersion},
        {"TapticImpact", &DesktopBridge::Haptic},
        {"RequestBuy", &DesktopBridge::RequestBuy},
        {"IsIapSupported", &DesktopBridge::IapSupported},
        {"SyncNetIapProducts", &DesktopBridge::SyncProducts},
        {"RegisterLocalNotification", &DesktopBridge::RegisterNotification},
        {"GetChannel", &DesktopBridge::Channel},
        {"GetUDID", &DesktopBridge::Udid},
        {"CanRateInGame", &DesktopBridge::False},
        {"IsLeaderboardSupported", &DesktopBridge::False},
        {"IsNeedShowMoreGame", &DesktopBridge::False},
        {"IsNeedShowFeedBack", &DesktopBridge::False},
        {"QuitApp", &DesktopBridge::Quit},
        {"RateByUrl", &DesktopBridge::Logged},
        {"Share", &DesktopBridge::Logged},
        {"SendEmail", &DesktopBridge::Logged},
        {"AddLocalNotification", &DesktopBridge::Logged},
        {"ClearAllLocalNotifications", &DesktopBridge::Logged},
        {"MoreGameClick", &DesktopBridge::Logged},
        {"ShowLeaderboard", &DesktopBridge::Logged},
        {"ShowAchievement", &DesktopBridge::Logged},
        {"ReportScoreToLeaderboard", &DesktopBridge::Quiet},
        {"ReportAchievement", &DesktopBridge::Quiet},
        {"CheckSubscriptionStatus", &DesktopBridge::Quiet},
        {"Login", &DesktopBridge::Quiet},
        // The fan-out's analytics services already hear every event on desktop.
        {"AnalyticsCustom", &DesktopBridge::Quiet},
        {"AnalyticsCustomSingleParam", &DesktopBridge::Quiet},
    };
    return table;
}

BridgeValue DesktopBridge::CallStatic(std::string_view method, const std::vector<BridgeValue>& args) {
    const auto& handlers = Handlers();
    auto it = handlers.find(method);
    // An unknown name is logged and answered with an empty value. It is not counted, so CallCount
    // stays 0 for it.
    if (it == handlers.end()) {
        engine::Log::Warning("UBridge: no method '" + std::string(method) + "' on desktop");
        return {};
    }
    ++calls_[it->first];
    // Set before the handler runs: Logged serves several names and learns from here which one was
    // called.
    calling_ = it->first;
    return (this->*(it->second))(args);
}

int DesktopBridge::CallCount(std::string_view method) const {
    // Uses find, not operator[], so that asking about a method never called adds no entry.
    auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second;
}

BridgeValue DesktopBridge::Start(const std::vector<BridgeValue>&) {
    engine::Log::Info("UBridge: desktop device, SDK level " + std::to_string(settings_.sdkVersion));
    return {};
}

BridgeValue DesktopBridge::SdkVersion(const std::vector<BridgeValue>&) {
    return settings_.sdkVersion;
}

BridgeValue DesktopBridge::Quit(const std::vector<BridgeValue>&) {
    engine::Log::Info("UBridge QuitApp: the game closes");
    // Committed now, not at the end of the frame: a phone closes the activity at once.
    if (!engine::Prefs::Save())
        engine::Log::Error("UBridge QuitApp: the preference store refused the commit");
    // Reached even when the commit failed: the failure is logged, and the game still closes.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
    return {};
}

BridgeValue DesktopBridge::Haptic(const std::vector<BridgeValue>& args) {
    // Counted ahead of the checks below, so HapticRequests also grows with no gamepad or no rumble
    // function set.
    ++hapticRequests_;
    if (!rumble_ || !engine::Input::GamepadConnected()) return {};
    // A missing or non-int argument counts as 0. That gives the light pulse, as does every value
    // other than 1 and 2.
    const int* type = args.empty() ? nullptr : std::get_if<int>(&args[0]);
    // Light, medium and heavy impacts as short, firmer and longer pulses.
    switch (type ? *type : 0) {
        case 2:
            rumble_(1.0f, 0.2f);
            break;
        case 1:
            rumble_(0.6f, 0.12f);
            break;
        default:
            rumble_(0.3f, 0.06f);
            break;
    }
    return {};
}

BridgeValue DesktopBridge::RequestBuy(const std::vector<BridgeValue>& args) {
    const std::string* id = TextArg(args, 0);
    if (id == nullptr || id->empty()) {
        engine::Log::Warning("UBridge RequestBuy: no product id");
        // The game is told of the failure even though no purchase was started, so a purchase it is
        // waiting on still ends.
        Later([] { QZApplication::SendToApplication("callback_failedTransaction"); });
        return {};
    }
    // The answer captures nothing from this bridge. Buying "coins" successfully sends
    // "desktop-receipt:coins" as the receipt; the third argument is ignored.
    PlatformServices::Purchases().Buy(*id, [](const std::string& productId, bool purchased,
                                              const std::string&) {
        if (purchased) {
            QZApplication::SendToApplication("callback_completeTransaction", "desktop-receipt:" + productId);
        } else {
            QZApplication::SendToApplication("callback_failedTransaction");
        }
    });
    return {};
}

BridgeValue DesktopBridge::IapSupported(const std::vector<BridgeValue>&) {
    return true;
}

BridgeValue DesktopBridge::SyncProducts(const std::vector<BridgeValue>& args) {
    const std::string* ids = TextArg(args, 0);
    if (ids == nullptr || ids->empty()) return {};
    PurchaseService& store = PlatformServices::Purchases();
    // Prices come from the catalogue, so the answer waits for catalogueReady when it is not there
    // yet. Both branches copy the id list, because args belongs to the caller.
    if (store.IsCatalogueReady()) {
        Later([this, text = *ids] { AnswerProducts(text); });
    } else {
        catalogueWait_ = store.catalogueReady.Connect([this, text = *ids] {
            catalogueWait_.Disconnect();
            AnswerProducts(text);
        });
    }
    return {};
}

// Turns a list of ids joined by "#%#" into one message of product records, asking the store for
// each id's price and texts. Descriptions exist only on the desktop store, so any other purchase
// service yields empty ones.
void DesktopBridge::AnswerProducts(const std::string& ids) {
    PurchaseService& store = PlatformServices::Purchases();
    const auto* desktop = dynamic_cast<const DesktopPurchaseStore*>(&store);
    std::string answer;
    size_t start = 0;
    while (start < ids.size()) {
        // For "a#%#b" the first pass finds the separator at 1, takes "a" and moves start to 4. The
        // second finds none, takes "b" up to the end at 5 and moves start to 8, which ends the
        // loop. Doubled or trailing separators give empty ids, which are skipped.
        size_t end = ids.find("#%#", start);
        if (end == std::string::npos) end = ids.size();
        const std::string id = ids.substr(start, end - start);
        start = end + 3;
        if (id.empty()) continue;
        const auto price = store.LocalizedPrice(id);
        // A product without a price is left out whole. A missing title or description keeps its
        // separator, so each record has four fields in a fixed order.
        if (!price) continue;
        const std::string description =
            desktop ? desktop->LocalizedDescription(id).value_or("") : std::string();
        answer +=
            id + "#%#" + *price + "#%#" + store.LocalizedTitle(id).value_or("") + "#%#" + description + "#%#";
    }
    // When no id had a price, no message is sent at all.
    if (!answer.empty()) QZApplication::SendToApplication("callback_updateProductIdentifiers", answer);
}

BridgeValue DesktopBridge::RegisterNotification(const std::vector<BridgeValue>&) {
    // Desktop has nothing to ask: notifications count as allowed.
    Later([] { QZApplication::SendToApplication("callback_registerNotificationResult", "1"); });
    return {};
}

BridgeValue DesktopBridge::Channel(const std::vector<BridgeValue>&) {
    return settings_.channel;
}

// Looks in memory first, then in the device-id file, and makes a new id last. With no data folder
// the id lives only as long as this bridge, and nothing is written.
BridgeValue DesktopBridge::Udid(const std::vector<BridgeValue>&) {
    if (!udid_.empty()) return udid_;
    if (settings_.dataDir.empty()) {
        udid_ = NewUdid();
        return udid_;
    }
    const std::filesystem::path path = std::filesystem::path(settings_.dataDir) / "device-id";
    std::ifstream in(path);
    std::string stored;
    // Extraction stops at the newline written below and fails when the file is absent. Only the
    // length is checked; an id of any other length is replaced by a new one.
    if (in >> stored && stored.size() == 32) {
        udid_ = stored;
        return udid_;
    }
    udid_ = NewUdid();
    std::ofstream out(path, std::ios::trunc);
    out << udid_ << '\n';
    return udid_;
}

BridgeValue DesktopBridge::False(const std::vector<BridgeValue>&) {
    return false;
}

BridgeValue DesktopBridge::Logged(const std::vector<BridgeValue>& args) {
    std::string line = "UBridge " + calling_ + " (desktop: nothing to do)";
    if (const std::string* first = TextArg(args, 0)) line += ": " + *first;
    engine::Log::Info(line);
    return {};
}

BridgeValue DesktopBridge::Quiet(const std::vector<BridgeValue>&) {
    return {};
}

}  // namespace game
