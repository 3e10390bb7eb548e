// Reading the content tables: all of them from their texts, as the first lookups of a run do, and single
// lookups afterwards.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigTableInfo.h"
#include "game/config/TaskTemplate.h"

namespace {

// The shipped texts, read from disk once so that the loop measures parsing only.
void ServeShippedTexts() {
    // The map is a function-local static, so later calls reuse the texts, and the lambda below can
    // use it without capturing it. A table whose text can't be loaded is stored as an empty
    // string, which the source still returns as a present value.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> loaded;
        for (const game::ConfigTableInfo& table : game::ConfigManager::Tables()) {
            loaded[table.name] =
                engine::Resources::LoadText(std::string("Tables/") + table.name).value_or("");
        }
        return loaded;
    }();
    game::ConfigManager::SetTextSource([](const std::string& name) -> std::optional<std::string> {
        const auto it = texts.find(name);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
}

void BM_ParseAllTables(benchmark::State& state) {
    engine::Log::SetEcho(false);
    ServeShippedTexts();
    size_t rows = 0;
    for (auto _ : state) {
        game::ConfigManager::Reset();
        // Starting from zero on each pass makes the "rows" counter the total of one pass, whatever
        // number of iterations the benchmark runs.
        rows = 0;
        for (const game::ConfigTableInfo& table : game::ConfigManager::Tables()) {
            table.serialize();
            rows += table.rowCount();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["tables"] = static_cast<double>(game::ConfigManager::Tables().size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

void BM_TemTwoPartKey(benchmark::State& state) {
    ServeShippedTexts();
    // Reset stands outside the loop, so its own cost is not timed here, unlike in
    // BM_ParseAllTables.
    game::ConfigManager::Reset();
    int level = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::BuildUpgradeTemplate::Tem("WashFactory1.WorkStation1", level));
        // The level cycles through 2, 3, 4, 5 and back to 2, so successive lookups differ in the
        // second part of the key.
        level = level == 5 ? 2 : level + 1;
    }
}
BENCHMARK(BM_TemTwoPartKey);

void BM_LisAllTasks(benchmark::State& state) {
    ServeShippedTexts();
    game::ConfigManager::Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(game::TaskTemplate::Lis());
}
BENCHMARK(BM_LisAllTasks);

}  // namespace

BENCHMARK_MAIN();
