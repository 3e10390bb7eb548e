#pragma once
// A fresh runtime (and with it empty game data caches) and an empty in-memory preference store per test, the
// desktop platform installed with nothing on disk (its in-memory analytics service records the events), and
// the task events the economy and the game data fire recorded in order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "game/core/GameData.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/support/RuntimeFixture.h"

namespace testsupport {

class GameDataFixture : public RuntimeFixture {
  protected:
    void SetUp() override {
        store = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store.get());
        taskListener = game::GameData::OnTaskEvent.Connect(
            [this](std::string_view name, int amount) { tasks.emplace_back(std::string(name), amount); });
        RuntimeFixture::SetUp();
        runtime->clock().SetDate(engine::Date{2026, 3, 14});
        game::DesktopPlatform::Install(game::DesktopPlatformSettings{});
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        taskListener.Disconnect();
        store.reset();
    }

    /// Ends the run and starts the next one on `date` with the same store, as a relaunch of the game does.
    void Relaunch(engine::Date date) {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        scene = runtime->CreateScene("Test");
        runtime->SetActiveScene(scene);
        runtime->clock().SetDate(date);
        game::DesktopPlatform::Install(game::DesktopPlatformSettings{});
        OnRelaunch();
    }
    /// Sets up the fresh runtime of a relaunch the way SetUp set up the first one (what a run keeps, such as
    /// the tables' text source and the platform services, starts anew with each runtime).
    virtual void OnRelaunch() {}

    /// Seeds the run's random numbers so that the next engine::Random::Range(0, 100) is a value for which
    /// `wanted` holds; returns that value.
    template <typename Predicate>
    int SeedNextPercentRoll(Predicate wanted) {
        for (uint64_t seed = 1; seed < 100000; ++seed) {
            engine::Random::SetSeed(seed);
            const int roll = engine::Random::Range(0, 100);
            if (wanted(roll)) {
                engine::Random::SetSeed(seed);
                return roll;
            }
        }
        ADD_FAILURE() << "no seed gives the wanted roll";
        return -1;
    }

    /// The recorded events named `name`, each as its parameters in text ("name=JunkYard1,level=5,...").
    std::vector<std::string> Sent(const std::string& name) const {
        const game::MemoryAnalyticsSink* memory = game::DesktopPlatform::Memory();
        return memory ? memory->ParamsOf(name) : std::vector<std::string>{};
    }

    std::unique_ptr<engine::PrefStore> store;
    engine::Connection taskListener;
    std::vector<std::pair<std::string, int>> tasks;
};

}  // namespace testsupport
