#pragma once
// Forward declarations of the config tables' classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class AIRacingTemplate;
class AIRacingTemplateB;
class AIRacingTemplateC;
class BuildLevelDataTemplate;
class BuildLevelDataTemplateB;
class BuildLevelDataTemplateC;
class BuildUpgradeTemplate;
class BuildUpgradeTemplateB;
class BuildUpgradeTemplateC;
class CarTemplate;
class CarTemplateB;
class CarTemplateC;
class ConfigKey;
class ConfigManager;
class ConfigParse;
class ConfigRowReport;
class ConfigSwitches;
struct ConfigTableInfo;
class ConfigVariant;
class JunkYardTemplate;
class JunkYardTemplateB;
class JunkYardTemplateC;
class PaintBuildingTemplate;
class PlayerRacingTemplate;
class PlayerRacingTemplateB;
class PlayerRacingTemplateC;
class ShopTemplate;
class SoundTemplate;
class StickerBuildingTemplate;
class StickerTemplate;
class StickerTemplateB;
class StickerTemplateC;
class StringTemplate;
class TaskTemplate;
class TaskTemplateC;
class TruckLevelDataTemplate;
class WashBuildingTemplate;

}  // namespace game
