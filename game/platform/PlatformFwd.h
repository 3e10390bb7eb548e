#pragma once
// Forward declarations of the platform service classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class AdService;
class AnalyticsSink;
class IapProductList;
class PlatformServices;
class PublisherSdk;
class PublisherSdkManager;
class PurchaseService;
class QZAnalyticsCustom;
class QZApplication;
class QZApplicationImp;
class QZApplicationPublisherAndroidImp;
class QZUtils;
class UBridge;

}  // namespace game
