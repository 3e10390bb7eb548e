// Preference store costs on the frame: one big commit, and a long run of ordinary frames with the background
// checkpoints going on beside them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/data/PrefStore.h"

namespace {

using engine::PrefStore;
using Clock = std::chrono::steady_clock;

// A fresh folder under /tmp, removed with its contents.
class BenchDir {
  public:
    BenchDir() {
        char pattern[] = "/tmp/gh-bench-prefs-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string File() const { return path_ + "/prefs.sqlite3"; }

  private:
    std::string path_;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> Keys(const std::string& prefix, int count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back(prefix + std::to_string(i));
    return keys;
}

// Sets 10,000 keys and commits them as one frame. Arg 0: the keys are new each time (inserts); arg 1: the
// same keys each time (updates).
void BM_CommitTenThousandWrites(benchmark::State& state) {
    constexpr int Writes = 10000;
    const bool sameKeys = state.range(0) == 1;
    BenchDir dir;
    auto store = PrefStore::Open(dir.File());
    if (store->IsInMemory()) state.SkipWithError("no database file");
    std::vector<std::string> keys = Keys("key.", Writes);
    double commitSeconds = 0.0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        if (!sameKeys) {
            state.PauseTiming();
            keys = Keys("key." + std::to_string(round) + ".", Writes);
            state.ResumeTiming();
        }
        for (int i = 0; i < Writes; ++i)
            store->SetInt(keys[i], round + i);
        const Clock::time_point start = Clock::now();
        if (!store->Commit()) state.SkipWithError("commit failed");
        commitSeconds += SecondsSince(start);
    }
    state.counters["commit_ms"] =
        benchmark::Counter(commitSeconds * 1e3 / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Writes);
}
BENCHMARK(BM_CommitTenThousandWrites)->ArgName("sameKeys")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 frames of 100 writes each (20 new keys with a short text, 80 updates from a set of 500 keys), every
// frame ending in a commit; the counters give the slowest frame, the mean and the 99th percentile.
// checkpointInFrame 0: checkpoints run on the background thread, as in the game; 1, for comparison: a
// blocking Checkpoint() inside every 250th frame, the stall the background thread exists to avoid. idleUs:
// time between frames, outside the measured frame; with none, frames come back to back and the background
// thread never catches up with the WAL, so it grows until Checkpoint() (wal_peak_kib), while any pause
// between frames lets it.
void BM_FrameRun(benchmark::State& state) {
    constexpr int Frames = 10000;
    constexpr int FreshPerFrame = 20;
    constexpr int UpdatesPerFrame = 80;
    const bool checkpointInFrame = state.range(0) == 1;
    const auto idle = std::chrono::microseconds(state.range(1));
    const std::vector<std::string> hot = Keys("hot.", 500);
    const std::string payload(48, 'p');
    for (auto _ : state) {
        state.PauseTiming();
        BenchDir dir;
        auto store = PrefStore::Open(dir.File());
        if (store->IsInMemory()) state.SkipWithError("no database file");
        if (checkpointInFrame) store->SetCheckpointThreshold(1 << 30);
        std::vector<double> frames;
        frames.reserve(Frames);
        std::uintmax_t walPeak = 0;
        int fresh = 0;
        state.ResumeTiming();
        for (int frame = 0; frame < Frames; ++frame) {
            const Clock::time_point start = Clock::now();
            for (int w = 0; w < FreshPerFrame; ++w)
                store->SetString("fresh." + std::to_string(fresh++), payload);
            for (int w = 0; w < UpdatesPerFrame; ++w)
                store->SetInt(hot[(frame * UpdatesPerFrame + w) % 500], frame);
            if (!store->Commit()) state.SkipWithError("commit failed");
            if (checkpointInFrame && frame % 250 == 249) store->Checkpoint();
            frames.push_back(SecondsSince(start));
            if (frame % 100 == 0 || idle.count() > 0) {
                state.PauseTiming();
                std::error_code ec;
                walPeak =
                    std::max<std::uintmax_t>(walPeak, std::filesystem::file_size(dir.File() + "-wal", ec));
                if (idle.count() > 0) std::this_thread::sleep_for(idle);
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        const double checkpoints = static_cast<double>(store->BackgroundCheckpoints());
        store.reset();
        double total = 0.0;
        for (double f : frames)
            total += f;
        std::sort(frames.begin(), frames.end());
        state.counters["mean_frame_us"] = total / Frames * 1e6;
        state.counters["p99_frame_us"] = frames[Frames * 99 / 100] * 1e6;
        state.counters["max_frame_us"] = frames.back() * 1e6;
        state.counters["background_checkpoints"] = checkpoints;
        state.counters["wal_peak_kib"] = static_cast<double>(walPeak) / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameRun)
    ->ArgNames({"checkpointInFrame", "idleUs"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
