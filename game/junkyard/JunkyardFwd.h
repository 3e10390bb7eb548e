#pragma once
// Forward declarations of the junkyard classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class AutoCollectCar;
class Destroyer;
class DestroyerTrigger;
class FullJunkPanel;
class InitStorage;
class JunkYard;
class JunkYardUpdateDesc;
class RewardAutoCollectCar;
class RewardCreateCarControl;
class StorageBase;

}  // namespace game
