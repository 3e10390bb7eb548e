#include "game/monetization/IapManager.h"

namespace game {

void IapManager::Awake() {
    InitIap();
}
void IapManager::InitIap() {
    isInit = true;
}
void IapManager::BuyProduct(const std::string&) {}
void IapManager::SetPurchased(const std::string&) {}
bool IapManager::IsPurchased(const std::string&) {
    return false;
}
void IapManager::SetStatus() {
    OnIapStatusChanged.Raise();
}
bool IapManager::IsProductAvailable(const std::string&) {
    return true;
}
bool IapManager::IsConnectIapPurchased(const std::string&) {
    return false;
}

}  // namespace game
