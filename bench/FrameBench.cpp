// One frame of a busy runtime: 10,000 objects with a per-frame component and 2,000 running tweens.
// The split benchmarks show what each half costs; allocs_per_frame counts heap allocations in the timed
// frames (a steady frame should make none).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/CountingAllocator.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Vec3;

// Circles round where it started: a small Update that reads the clock and writes its transform.
class Orbiter : public engine::Component {
  public:
    void Start() override { centre_ = transform().LocalPosition(); }
    void Update() override {
        angle_ += engine::Runtime::Current()->clock().DeltaTime() * speed;
        transform().SetLocalPosition(centre_ + Vec3(std::cos(angle_), 0, std::sin(angle_)));
    }
    float speed = 1;

  private:
    Vec3 centre_{0};
    float angle_ = 0;
};

struct World {
    std::unique_ptr<engine::Runtime> runtime;

    World(int components, int tweens) {
        engine::Log::SetEcho(false);
        engine::Random::SetSeed(7);
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetActiveScene(runtime->CreateScene("Bench"));
        runtime->AddSystem<engine::TweenManager>();
        for (int i = 0; i < components; ++i) {
            engine::GameObject* go = runtime->CreateObject("Orbiter");
            go->transform().SetLocalPosition(Vec3(i % 100, 0, i / 100));
            go->AddComponent<Orbiter>()->speed = engine::Random::Range(0.5f, 2.0f);
        }
        for (int i = 0; i < tweens; ++i) {
            engine::GameObject* go = runtime->CreateObject("Mover");
            go->transform().SetLocalPosition(engine::Random::InsideUnitSphere() * 20.0f);
            engine::tween::Move(go, engine::Random::InsideUnitSphere() * 20.0f,
                                engine::Random::Range(0.5f, 2.0f))
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
        }
        // Past the first frames: components started, tweens started, storage at its steady size.
        runtime->StepFrames(3);
    }
};

void RunFrames(benchmark::State& state, int components, int tweens) {
    World world(components, tweens);
    const size_t before = bench::CountedAllocations();
    for (auto _ : state)
        world.runtime->Step(1.0 / 60.0);
    const size_t allocations = bench::CountedAllocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["playing_tweens"] = engine::tween::PlayingCount();
}

void BM_Frame(benchmark::State& state) {
    RunFrames(state, 10000, 2000);
}
void BM_FrameComponentsOnly(benchmark::State& state) {
    RunFrames(state, 10000, 0);
}
void BM_FrameTweensOnly(benchmark::State& state) {
    RunFrames(state, 0, 2000);
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameComponentsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTweensOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
