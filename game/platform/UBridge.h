#pragma once
// The Android bridge: the static methods of the Java class com.qzplay.UBridge, called by method name with
// their arguments in order. A phone build forwards each call through JNI; the desktop build answers them
// itself (DesktopBridge). The Java side answers asynchronous requests through the application object's
// callbacks by method name (QZApplication::SendMessage).
//
// Methods used: "Start", "GetAndroidSDKVersion" -> int, "QuitApp", "RateByUrl", "CanRateInGame" -> bool,
// "TapticImpact" (int type), "Share" (string image path), "RequestBuy" (string product id), "IsIapSupported"
// -> bool, "SyncNetIapProducts" (string: product ids each followed by "#%#"), "CheckSubscriptionStatus",
// "AnalyticsCustom" (string event name, string "key,value,key,value" or none), "AnalyticsCustomSingleParam"
// (string event name, string value), "RegisterLocalNotification", "AddLocalNotification" (string text, float
// seconds), "ClearAllLocalNotifications", "SendEmail" (subject, recipients, body), "GetChannel" -> string,
// "GetUDID" -> string, "Login", "IsLeaderboardSupported" -> bool, "ReportScoreToLeaderboard" (long score,
// string board), "ShowLeaderboard", "ShowAchievement", "ReportAchievement" (long score, string board),
// "IsNeedShowMoreGame" -> bool, "MoreGameClick", "IsNeedShowFeedBack" -> bool.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

/// An argument or result of a bridge call; monostate is none (a void result, a null string).
using BridgeValue = std::variant<std::monostate, bool, int, int64_t, float, std::string>;

class UBridge {
  public:
    virtual ~UBridge() = default;

    /// Calls the static method `method` with `args` in order; its result, none for a void method or a method
    /// the bridge does not have (logged by the implementation).
    virtual BridgeValue CallStatic(std::string_view method, const std::vector<BridgeValue>& args) = 0;

    /* TYPED CALLS (a result of another type reads as the default given) */
    void Call(std::string_view method, std::initializer_list<BridgeValue> args = {});
    bool CallBool(std::string_view method, bool otherwise = false,
                  std::initializer_list<BridgeValue> args = {});
    int CallInt(std::string_view method, int otherwise = 0, std::initializer_list<BridgeValue> args = {});
    std::string CallString(std::string_view method, std::initializer_list<BridgeValue> args = {});
};

}  // namespace game
