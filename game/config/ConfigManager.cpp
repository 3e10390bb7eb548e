#include "game/config/ConfigManager.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/data/Resources.h"
#include "game/config/AIRacingTemplateB.h"
#include "game/config/AIRacingTemplateC.h"
#include "game/config/BuildLevelDataTemplateB.h"
#include "game/config/BuildLevelDataTemplateC.h"
#include "game/config/BuildUpgradeTemplateB.h"
#include "game/config/BuildUpgradeTemplateC.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/ConfigTableInfo.h"
#include "game/config/JunkYardTemplateB.h"
#include "game/config/JunkYardTemplateC.h"
#include "game/config/PaintBuildingTemplate.h"
#include "game/config/PlayerRacingTemplateB.h"
#include "game/config/PlayerRacingTemplateC.h"
#include "game/config/ShopTemplate.h"
#include "game/config/SoundTemplate.h"
#include "game/config/StickerBuildingTemplate.h"
#include "game/config/StickerTemplateB.h"
#include "game/config/StickerTemplateC.h"
#include "game/config/StringTemplate.h"
#include "game/config/TaskTemplateC.h"
#include "game/config/TruckLevelDataTemplate.h"
#include "game/config/WashBuildingTemplate.h"

namespace game {
namespace {

// The order in which the texts are handed out.
constexpr std::array TableList = {
    ConfigTableInfo::Of<AIRacingTemplate>(),
    ConfigTableInfo::Of<AIRacingTemplateB>(),
    ConfigTableInfo::Of<AIRacingTemplateC>(),
    ConfigTableInfo::Of<BuildLevelDataTemplate>(),
    ConfigTableInfo::Of<BuildLevelDataTemplateB>(),
    ConfigTableInfo::Of<BuildLevelDataTemplateC>(),
    ConfigTableInfo::Of<BuildUpgradeTemplate>(),
    ConfigTableInfo::Of<BuildUpgradeTemplateB>(),
    ConfigTableInfo::Of<BuildUpgradeTemplateC>(),
    ConfigTableInfo::Of<CarTemplate>(),
    ConfigTableInfo::Of<CarTemplateB>(),
    ConfigTableInfo::Of<CarTemplateC>(),
    ConfigTableInfo::Of<JunkYardTemplate>(),
    ConfigTableInfo::Of<JunkYardTemplateB>(),
    ConfigTableInfo::Of<JunkYardTemplateC>(),
    ConfigTableInfo::Of<PaintBuildingTemplate>(),
    ConfigTableInfo::Of<PlayerRacingTemplate>(),
    ConfigTableInfo::Of<PlayerRacingTemplateB>(),
    ConfigTableInfo::Of<PlayerRacingTemplateC>(),
    ConfigTableInfo::Of<ShopTemplate>(),
    ConfigTableInfo::Of<SoundTemplate>(),
    ConfigTableInfo::Of<StickerBuildingTemplate>(),
    ConfigTableInfo::Of<StickerTemplate>(),
    ConfigTableInfo::Of<StickerTemplateB>(),
    ConfigTableInfo::Of<StickerTemplateC>(),
    ConfigTableInfo::Of<StringTemplate>(),
    ConfigTableInfo::Of<TaskTemplate>(),
    ConfigTableInfo::Of<TaskTemplateC>(),
    ConfigTableInfo::Of<TruckLevelDataTemplate>(),
    ConfigTableInfo::Of<WashBuildingTemplate>(),
};

// Where the texts and the language code come from, and whether this set of sources has handed the texts out.
struct ConfigSources {
    bool initialized = false;
    ConfigManager::TextSource textSource;
    std::function<std::string()> languageSource;
};

// The set of sources that handed out the texts the tables hold now.
const ConfigSources* g_handedOutBy = nullptr;

// The current run's sources; with no runtime (the table tools, fuzzers and benchmarks) the process's.
ConfigSources& S() {
    if (ConfigSources* run = engine::RunState<ConfigSources>::Current()) return *run;
    static ConfigSources outsideAnyRun;
    return outsideAnyRun;
}

// The tables hold the texts of `s`: it handed them out, and no other set of sources has since.
bool HandedOut(const ConfigSources& s) {
    return s.initialized && g_handedOutBy == &s;
}

std::string CurrentLanguage() {
    const auto& source = S().languageSource;
    return source ? source() : std::string("en");
}

}  // namespace

std::function<std::string(const std::string& language)> ConfigManager::onLanguageConvert;

void ConfigManager::Initialize() {
    ConfigSources& s = S();
    if (HandedOut(s)) return;
    s.initialized = true;
    g_handedOutBy = &s;
    const std::string language = CurrentLanguage();
    // One set of tables serves every language; the hook only hears which one is in use.
    if (onLanguageConvert) onLanguageConvert(language);
    for (const ConfigTableInfo& table : TableList)
        table.setSerializeCsv(GetConfigText(table.name));
}

bool ConfigManager::IsInitialized() {
    return HandedOut(S());
}

std::string ConfigManager::GetConfigText(const std::string& name) {
    const TextSource& source = S().textSource;
    std::optional<std::string> text =
        source ? source(name) : engine::Resources::LoadText(std::string(TableFolder) + name);
    if (!text) {
        engine::Log::Error("Table text missing: " + std::string(TableFolder) + name);
        return {};
    }
    return std::move(*text);
}

void ConfigManager::Reset() {
    S().initialized = false;
    Initialize();
}

std::span<const ConfigTableInfo> ConfigManager::Tables() {
    return TableList;
}

const ConfigTableInfo* ConfigManager::FindTable(std::string_view name) {
    for (const ConfigTableInfo& table : TableList) {
        if (name == table.name) return &table;
    }
    return nullptr;
}

void ConfigManager::SetTextSource(TextSource source) {
    S().textSource = std::move(source);
}

void ConfigManager::SetLanguageSource(std::function<std::string()> source) {
    S().languageSource = std::move(source);
}

}  // namespace game
