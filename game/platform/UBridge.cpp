/*
 * Wraps the one virtual CallStatic in typed helpers: each copies its arguments into a vector,
 * makes the call and takes the wanted type out of the returned variant.
 */
#include "game/platform/UBridge.h"

namespace game {

void UBridge::Call(std::string_view method, std::initializer_list<BridgeValue> args) {
    CallStatic(method, std::vector<BridgeValue>(args));
}

bool UBridge::CallBool(std::string_view method, bool otherwise, std::initializer_list<BridgeValue> args) {
    const BridgeValue v = CallStatic(method, std::vector<BridgeValue>(args));
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return otherwise;
}

int UBridge::CallInt(std::string_view method, int otherwise, std::initializer_list<BridgeValue> args) {
    const BridgeValue v = CallStatic(method, std::vector<BridgeValue>(args));
    // No conversion takes place: a bool or int64_t result also gives `otherwise`, just as an empty
    // result does.
    if (const int* i = std::get_if<int>(&v)) return *i;
    return otherwise;
}

std::string UBridge::CallString(std::string_view method, std::initializer_list<BridgeValue> args) {
    const BridgeValue v = CallStatic(method, std::vector<BridgeValue>(args));
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace game
