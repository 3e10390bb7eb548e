#pragma once
// Forward declarations of the desktop stand-ins, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class DesktopAdOverlay;
class DesktopAdService;
class DesktopBridge;
class DesktopHost;
class DesktopPlatform;
struct DesktopPlatformSettings;
class DesktopPublisherSdk;
class DesktopPurchaseDialog;
class DesktopPurchaseStore;
class DesktopUi;
class JsonLinesAnalyticsSink;
class LogAnalyticsSink;
class MemoryAnalyticsSink;
class RemoteSettingsFile;

}  // namespace game
