#pragma once
// The desktop platform with the application object and the economy running, a small shop table, game time
// standing still (so every report carries time=75 and day=1), the task events recorded, and the analytics
// read back from the in-memory service.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Prefs.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/monetization/AdManager.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/game/platform/PlatformFixture.h"

namespace testsupport {

/// Shop rows: key, short id, price, connect. "nosuchpack" names no pack.
inline constexpr const char* MonetizationShopTable =
    "com.kavro.gearhollow.noads%^%noads%^%2.99%^%goodtruck,superpackage%-%"
    "com.kavro.gearhollow.simple.truck%^%truck%^%3.99%^%goodtruck,superpackage%-%"
    "com.kavro.gearhollow.goodpackage.truck%^%goodtruck%^%5.99%^%superpackage%-%"
    "com.kavro.gearhollow.simple.parking%^%parking%^%2.99%^% nosuchpack , superpackage%-%"
    "com.kavro.gearhollow.superpackage%^%superpackage%^%14.99%^%";

class MonetizationFixture : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        game::ConfigManager::SetTextSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "ShopTemplate") return std::string(MonetizationShopTable);
            if (name == "JunkYardTemplate") return std::string("1%^%2%^%10%^%100%^%5%^%60");
            return std::nullopt;
        });
        game::ConfigManager::Reset();
        taskListener = game::GameData::OnTaskEvent.Connect(
            [this](std::string_view name, int amount) { tasks.emplace_back(std::string(name), amount); });
        engine::Prefs::SetInt("FirstTimeLoad", 1);
        engine::Prefs::SetInt("GamePlayTime", 75);
        runtime->clock().SetTimeScale(0);
        economy = game::GameManager::Instance();
        RunFor(2.1);  // the publisher SDK is ready and the tip's 2 s have passed
    }
    void TearDown() override {
        PlatformFixture::TearDown();
        taskListener.Disconnect();
    }

    /// The recorded events named `name`, each as its parameters in text ("adKey=Wash_Rain,adCount=1,...").
    std::vector<std::string> Sent(const std::string& name) const {
        const game::MemoryAnalyticsSink* memory = game::DesktopPlatform::Memory();
        return memory ? memory->ParamsOf(name) : std::vector<std::string>{};
    }

    /// How many recorded task events are named `name`.
    int TaskCount(const std::string& name) const {
        int n = 0;
        for (const auto& task : tasks)
            n += task.first == name ? 1 : 0;
        return n;
    }

    game::GameManager* economy = nullptr;
    engine::Connection taskListener;
    std::vector<std::pair<std::string, int>> tasks;
};

}  // namespace testsupport
