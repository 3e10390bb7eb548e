// Physics costs: one frame (one fixed step) of a field of trigger boxes crossed by bouncing bodies, and ray
// casts into a field of static boxes. Budget: the 100-trigger, 32-body field well under 1 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::Log::SetEcho(false);
    auto rt = std::make_unique<engine::Runtime>();
    rt->SetActiveScene(rt->CreateScene("Bench"));
    rt->clock().SetFixedDeltaTime(1.0f / 60.0f);
    engine::Random::SetSeed(1);
    return rt;
}

// 100 trigger cubes on a 10 x 10 grid over a 100 m field, and state.range(0) spheres at 8 m/s without gravity
// bouncing off four static walls.
void BM_TriggerFieldFrame(benchmark::State& state) {
    auto rt = MakeRuntime();
    engine::PhysicsSystem::ForCurrentRuntime()->SetGravity({0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = rt->CreateObject("Trigger" + std::to_string(i));
        go->transform().SetPosition(
            {-45.0f + 10.0f * static_cast<float>(i % 10), 1, -45.0f + 10.0f * static_cast<float>(i / 10)});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
    }
    const Vec3 walls[4][2] = {{{51, 1, 0}, {1, 4, 104}},
                              {{-51, 1, 0}, {1, 4, 104}},
                              {{0, 1, 51}, {104, 4, 1}},
                              {{0, 1, -51}, {104, 4, 1}}};
    for (const auto& w : walls) {
        engine::GameObject* go = rt->CreateObject("Wall");
        go->transform().SetPosition(w[0]);
        go->AddComponent<engine::BoxCollider>()->size = w[1];
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::GameObject* go = rt->CreateObject("Ball");
        go->transform().SetPosition(
            {engine::Random::Range(-45.0f, 45.0f), 1, engine::Random::Range(-45.0f, 45.0f)});
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->sleepThreshold = 0;
        rb->SetVelocity({engine::Random::Range(-8.0f, 8.0f), 0, engine::Random::Range(-8.0f, 8.0f)});
    }
    rt->StepFrames(60);
    for (auto _ : state)
        rt->Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerFieldFrame)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

// Ray casts straight down into a 32 x 32 grid of static boxes, one in four hitting nothing.
void BM_Raycast(benchmark::State& state) {
    auto rt = MakeRuntime();
    for (int i = 0; i < 1024; ++i) {
        engine::GameObject* go = rt->CreateObject("Box");
        go->transform().SetPosition({static_cast<float>(i % 32) * 2, 0, static_cast<float>(i / 32) * 2});
        go->AddComponent<engine::BoxCollider>();
    }
    rt->StepFrames(1);
    engine::RaycastHit hit;
    int n = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(n % 32) * 2 + (n % 4 == 0 ? 1.0f : 0.0f);
        const float z = static_cast<float>((n / 32) % 32) * 2;
        benchmark::DoNotOptimize(
            engine::Physics::Raycast({x, 10, z}, {0, -1, 0}, 20, engine::Physics::AllLayers, &hit));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
