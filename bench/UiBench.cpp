// The screen interface's per-frame cost on a shop-sized panel: a canvas with a counter bar, a scroll list of
// 200 rows (each a background image, an icon, a price text and a button) laid out by a layout group, and a
// full-screen joystick area under it all. Reports the draw list build, one raycast, and one whole frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace engine;

constexpr int kRows = 200;

// The panel that the benchmarks below measure, built anew by each of them before its timed loop
// starts. The runtime is owned here, while ui only points at the system that Install returned.
struct Shop {
    std::unique_ptr<Runtime> runtime;
    UiSystem* ui = nullptr;

    Shop() {
        Log::SetEcho(false);
        RegisterUiTypes();
        Input::Reset();
        runtime = std::make_unique<Runtime>();
        runtime->SetActiveScene(runtime->CreateScene("Bench"));
        ui = &UiSystem::Install(*runtime);
        ui->SetScreenSize({1080, 1920});

        GameObject* canvas = runtime->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        // Anchors from corner to corner with no extra size cover the whole canvas. It is the first
        // child created, before the bar and the list.
        GameObject* joystick = Element(canvas, "Joystick", {0, 0}, {1, 1}, {0, 0});
        joystick->AddComponent<Image>()->color = Color::Clear();

        GameObject* bar = Element(canvas, "Counter", {0, 1}, {1, 1}, {0, 120});
        bar->GetComponent<RectTransform>()->pivot = {0.5f, 1};
        bar->AddComponent<Image>();
        Element(bar, "Coins", {0, 0}, {1, 1}, {0, 0})->AddComponent<Text>()->text = "12,345";

        // On a 1080 by 1920 canvas these anchors give a list of 864 by 1344, which contains the
        // point (540, 900) used by the raycast and the drag.
        GameObject* view = Element(canvas, "List", {0.1f, 0.1f}, {0.9f, 0.8f}, {0, 0});
        view->AddComponent<Image>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Element(view, "Content", {0, 1}, {1, 1}, {0, 0});
        auto* rt = content->GetComponent<RectTransform>();
        rt->pivot = {0.5f, 1};
        scroll->content = rt;
        auto* layout = content->AddComponent<LayoutGroup>();
        layout->fitContent = true;
        layout->stretchChildren = true;
        // With this spacing the rows need 200 * 140 + 199 * 8 = 29592 units of height, about 22
        // times that of the list, so there is plenty to scroll.
        layout->spacing = {0, 8};
        for (int i = 0; i < kRows; ++i) {
            GameObject* row =
                Element(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140});
            row->AddComponent<Image>();
            Element(row, "Icon", {0, 0.5f}, {0, 0.5f}, {100, 100})->AddComponent<Image>()->sprite = "UI/Icon";
            Element(row, "Price", {0.5f, 0}, {1, 1}, {0, 0})->AddComponent<Text>()->text =
                std::to_string(i * 100);
            row->AddComponent<Button>();
        }
        // Stepping here keeps the work of the first two frames out of the timed loops.
        runtime->StepFrames(2);
    }

    // Creates a child with a RectTransform. Where the two anchors coincide, size is the element's
    // own size, as for the 100 by 100 icon; where they differ, it is added to the span between
    // them, so zero fits that span exactly. It needs the runtime, so the constructor calls it only
    // after creating one.
    GameObject* Element(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 size) {
        GameObject* go = runtime->CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        return go;
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        shop.ui->BuildDrawList();
        benchmark::DoNotOptimize(shop.ui->DrawList().Commands().size());
    }
    // Read after the loop, so it reports the size of the last list built.
    state.counters["commands"] = static_cast<double>(shop.ui->DrawList().Commands().size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Shop shop;
    for (auto _ : state)
        benchmark::DoNotOptimize(shop.ui->Raycast({540, 900}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// A whole frame with the pointer dragging the list: input routing, layout, scroll, tints and the draw list.
void BM_FrameWhileDragging(benchmark::State& state) {
    Shop shop;
    // The press gets a frame of its own before timing starts, so the first timed move already
    // continues a held pointer.
    Input::FeedPointer(PointerPhase::Down, {540, 900});
    shop.runtime->Step(1.0 / 60);
    float y = 900;
    for (auto _ : state) {
        Input::BeginFrame();
        // The pointer moves 3 units a frame. From 900 it reaches 399 after 167 moves, then jumps
        // to 1500 and comes down again, so the drag can go on for any number of iterations while y
        // stays between 399 and 1500.
        y = y < 400 ? 1500 : y - 3;
        Input::FeedPointer(PointerPhase::Move, {540, y});
        shop.runtime->Step(1.0 / 60);
    }
    // The pointer is still down here and Input is shared static state, so it is reset rather than
    // left pressed for whatever runs next.
    Input::Reset();
}
BENCHMARK(BM_FrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
