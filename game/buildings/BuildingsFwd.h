#pragma once
// Forward declarations of the buildings' components, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class BuildingLockStatus;
class BuildingName;
class BuildingUpdateMaterial;
class BuildingUpdateStatus;
class BuyTrigger;
class FillPad;
class IWatchAdToUnlock;
class PadInput;
class PaymentChunk;
class PaymentPad;
class SelfDestroyTimer;
class SpendEffects;
class UpgradeTrigger;
class VipShopTrigger;
class WatchVideoTrigger;

}  // namespace game
