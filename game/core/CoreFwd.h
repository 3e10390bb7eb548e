#pragma once
// Forward declarations of the game core's classes (managers, records, loading), for headers that name them
// only as Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class BuffManager;
class CarPartStorageDataEntity;
class CrashedCarStorageDataEntity;
class CreateCarStorageDataEntity;
class DataEntityBase;
class DataManager;
class DateUtils;
class DeviceQualityUtils;
class GameApplication;
class GameData;
class GameManager;
class LoadingBlankScene;
class LoadingProgressBar;
class LoadingScene;
class LoadingSceneFade;
class ManagerBootstrap;
class PoolManager;
class PrefKeys;
class PrefValues;
class SingletonRunState;
class StorageDataEntity;
class TansyUtils;
class WorkStationDataEntity;

}  // namespace game
