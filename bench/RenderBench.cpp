// Drawing a busy scene: 2,000 objects of mixed shapes and materials under one shadowed light, with the GL
// renderer offscreen (SDL_VIDEODRIVER=offscreen) and with the null renderer (the frame building alone).
// Counters: draw calls and shadow draw calls per frame, mesh batches, visible meshes, and the CPU
// milliseconds spent building the frame and submitting it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

constexpr int Objects = 2000;

// A yard seen from above: a ground, then rows of shapes with a handful of materials, some of them cars.
void BuildScene(Runtime& rt) {
    rt.SetActiveScene(rt.CreateScene("Bench"));
    GameObject* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 28, -34});
    cam->transform().SetEulerAngles({38, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 300;
    GameObject* sun = rt.CreateObject("Sun");
    sun->transform().SetEulerAngles({55, -35, 0});
    sun->AddComponent<Light>()->shadowDistance = 60;
    auto* ground = rt.CreateObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = "plane";
    ground->size = {200, 1, 200};
    ground->color = {0.45f, 0.6f, 0.35f, 1};

    const char* shapes[] = {"box", "roundedBox", "cylinder", "sphere", "capsule", "cone", "wheel", "box"};
    const Color colors[] = {
        {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}};
    for (int i = 0; i < Objects - 1; ++i) {
        GameObject* go = rt.CreateObject("Object");
        const int x = i % 50, z = i / 50;
        go->transform().SetPosition({(x - 25) * 1.6f, 0.5f, z * 1.6f - 10});
        go->transform().SetEulerAngles({0, float(i * 37 % 360), 0});
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = shapes[i % 8];
        if (mr->mesh == "roundedBox") mr->radius = 0.15f;
        mr->color = colors[i % 4];
        if (i % 10 == 0) {
            mr->shader = ShaderKind::Car;
            mr->SetFloat("_DirtValue", (i / 10) % 3 * 0.4f);
        } else if (i % 10 == 1) {
            mr->shader = ShaderKind::Unlit;
        }
    }
}

void Report(benchmark::State& state, const RenderSystem& rs) {
    const RenderStats& s = rs.Stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["batches"] = s.meshBatches;
    state.counters["visible"] = s.meshesVisible;
    state.counters["buildMs"] = s.buildMs;
    state.counters["drawMs"] = s.drawMs;
}

void BM_RenderFrameGl(benchmark::State& state) {
    Log::SetEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    std::unique_ptr<Window> w = Window::Open(Window::Settings{}, error);
    if (!w) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    std::shared_ptr<Window> window(std::move(w));
    auto gl = GlRenderer::Create(window, error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlRenderer* renderer = gl.get();
    Runtime rt;
    BuildScene(rt);
    auto* rs = rt.AddSystem<RenderSystem>(rt, std::move(gl));
    rt.Step(1.0 / 60);  // the first frame uploads the meshes
    for (auto _ : state) {
        rt.Step(1.0 / 60);
        // Showing the frame waits for it, so the time includes the rasterising (on the CPU with llvmpipe);
        // buildMs and drawMs are our own share.
        window->Swap();
    }
    Report(state, *rs);
    state.SetLabel(renderer->Description());
}
BENCHMARK(BM_RenderFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrameNull(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime rt;
    BuildScene(rt);
    auto* rs = rt.AddSystem<RenderSystem>(rt, std::make_unique<NullRenderer>());
    for (auto _ : state)
        rt.Step(1.0 / 60);
    Report(state, *rs);
}
BENCHMARK(BM_RenderFrameNull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
