// One frame of the real site: the game scene with every building and its pads, the player's truck, the money
// pickups, the counter and the camera rig, run with all the systems a headless game has (preference commits,
// physics, interface, null audio) and the null renderer building the frame.
//
// BM_SiteFrame drives the truck in a wide circle round the opening, the stick turning slowly as a player's
// thumb would. BM_SitePayingFrame stands the truck on the wash factory's buy pad while it pays, with a
// balance that never runs out; the building's remaining price is topped up before it is reached, so the pad
// pays for the whole run and the building never completes.
//
// BM_SiteNavRebuild builds the site's navigation grid again from its colliders, as the first path query
// after a building goes up does; BM_SiteNavPath plans the truck's path from the start yard through two gates
// into the crash ground on the built grid, and BM_SiteNavUnreachable answers a goal inside the junkyard's
// office, as drive-to asks for it, which takes no search. Counters: cells and obstacles of the grid, corners
// and length of the path.
//
// The frame cases run a fixed number of frames of 1/60 s on the engine's clock, so every run measures the
// same frames.
// Counters: heap allocations, draw calls and visible meshes per frame (averaged over the timed frames), the
// truck's mean ground speed while driving (m/s) and the payment ticks per frame while paying. Nothing is
// written to disk: the preference store is in memory and the platform's stand-ins keep their records in
// memory.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "bench/CountingAllocator.h"
#include "engine/app/EngineRegistration.h"
#include "engine/app/PrefCommitSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/data/Json.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameRegistration.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/TruckHead.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr double FrameSeconds = 1.0 / 60.0;
// Frames run after loading before anything is timed: the managers started, the publisher stand-in ready
// (half a second), the camera settled behind the truck.
constexpr int SettleFrames = 180;
// Timed frames per case: ten seconds of game time.
constexpr int TimedFrames = 600;
// The driving circle's radius on the ground.
constexpr float CircleRadius = 10;
// Seconds of game time the truck gets to reach the buy pad.
constexpr double DriveTimeout = 30;
// Frames the pad gets to start paying once the truck is there.
constexpr int StartPayingFrames = 60;
// A balance no run of paying empties.
constexpr int BigBalance = 100'000'000;

float GroundDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The layer names the game looks layers up by, from the project file, as the app sets them at start-up.
void ApplyProjectLayers() {
    const auto text = engine::Resources::LoadText("Project.json");
    if (!text) return;
    const auto project = engine::ParseJson(*text, nullptr);
    if (!project || !project->is_object() || !project->contains("layers")) return;
    for (const auto& [key, value] : (*project)["layers"].items()) {
        if (!value.is_string()) continue;
        const int layer = std::atoi(key.c_str());
        if (layer >= 0 && layer < engine::Layers::Count)
            engine::Layers::SetName(layer, value.get<std::string>());
    }
}

// The game scene loaded into a runtime set up as a headless run of the game sets it up, with an in-memory
// preference store and the desktop platform's stand-ins keeping everything in memory.
class Site {
  public:
    Site() {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        engine::Random::SetSeed(1);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::Resources::ClearCache();
        game::ConfigManager::SetTextSource({});
        game::ConfigManager::Reset();
        store_ = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store_.get());
        game::GameData::ClearCache();
        game::DesktopPlatform::Install(game::DesktopPlatformSettings{});
        game::CameraControl::Clear();
        engine::Input::Reset();

        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->clock().SetDate(engine::Date{2026, 3, 14});
        runtime_->AddSystem<engine::PrefCommitSystem>(*store_);
        engine::Resources::Install(*runtime_);
        ApplyProjectLayers();
        engine::AudioSystem::Create(true, runtime_.get());
        runtime_->AddSystem<engine::PhysicsSystem>();
        engine::UiSystem::Install(*runtime_);
        render_ = engine::RenderSystem::AddHeadless(*runtime_);
        loaded_ = runtime_->LoadSceneNow("GameScene") != nullptr;
        if (loaded_) Frames(SettleFrames);
    }
    ~Site() {
        engine::Input::SetScriptStick(std::nullopt);
        runtime_->Shutdown();
        runtime_.reset();
        game::CameraControl::Clear();
        game::GameData::ClearCache();
        game::PlatformServices::Reset();
        engine::Prefs::SetStore(nullptr);
        store_.reset();
        engine::Resources::ClearCache();
        engine::Random::Unseed();
        engine::Log::SetEcho(true);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    bool Loaded() const { return loaded_; }
    engine::Runtime& runtime() { return *runtime_; }
    const engine::RenderSystem& render() const { return *render_; }

    // One frame as the app runs it: the input frame starts, then the engine steps.
    void Frame() {
        engine::Input::BeginFrame();
        runtime_->Step(FrameSeconds);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The truck the player drives, or none.
    const game::TruckHead* Truck() const { return game::DriveToCommand::FindControlledTruck(*runtime_); }

    // Steers onto `target` as the console's drive-to does and lets go there; false when it did not get there
    // in DriveTimeout seconds of game time, or the target went away.
    bool DriveTo(const engine::Ref<engine::GameObject>& target) {
        const double until = runtime_->clock().Time() + DriveTimeout;
        while (runtime_->clock().Time() < until) {
            const game::TruckHead* truck = Truck();
            const engine::GameObject* goalObject = target.Get();
            if (truck == nullptr || goalObject == nullptr) break;
            const Vec3 at = truck->transform().Position();
            const Vec3 goal = goalObject->transform().Position();
            if (GroundDistance(at, goal) <= game::DriveToCommand::ArriveDistance) {
                engine::Input::SetScriptStick(std::nullopt);
                return true;
            }
            engine::Input::SetScriptStick(
                game::DriveToCommand::SteerTowards(at, truck->transform().Forward(), goal));
            Frame();
        }
        engine::Input::SetScriptStick(std::nullopt);
        return false;
    }

  private:
    std::unique_ptr<engine::PrefStore> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::RenderSystem* render_ = nullptr;
    bool loaded_ = false;
};

// Per-frame averages of what the null renderer built, and the allocations of the timed frames.
class FrameCounters {
  public:
    FrameCounters() : allocationsBefore_(bench::CountedAllocations()) {}
    void Add(const engine::RenderStats& stats) {
        drawCalls_ += stats.drawCalls;
        visible_ += stats.meshesVisible;
    }
    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        const size_t allocations = bench::CountedAllocations() - allocationsBefore_;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["drawCalls"] = drawCalls_ / frames;
        state.counters["visible"] = visible_ / frames;
    }

  private:
    size_t allocationsBefore_;
    double drawCalls_ = 0;
    double visible_ = 0;
};

void BM_SiteFrame(benchmark::State& state) {
    Site site;
    if (!site.Loaded()) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    const game::TruckHead* truck = site.Truck();
    const engine::GameObject* pile = site.runtime().FindByPath("InitStorage");
    if (truck == nullptr || pile == nullptr) {
        state.SkipWithError("the opening has no truck or no money pile");
        return;
    }
    // The circle's centre lies CircleRadius from the truck towards the money pile: the truck sets off at
    // right angles to that line and drives round the opening, the pile and the wash factory's pads inside the
    // circle.
    const Vec3 toPile = pile->transform().Position() - truck->transform().Position();
    const float turnRate = truck->speed / CircleRadius;
    const float step = turnRate * static_cast<float>(FrameSeconds);
    float heading = std::atan2(toPile.z, toPile.x) - std::numbers::pi_v<float> / 2;

    FrameCounters counters;
    Vec3 last = truck->transform().Position();
    double driven = 0;
    for (auto _ : state) {
        engine::Input::SetScriptStick(Vec2(std::cos(heading), std::sin(heading)));
        site.Frame();
        heading += step;
        counters.Add(site.render().Stats());
        // Looked up every frame: the truck is never kept beyond the frame it was found in.
        if (const game::TruckHead* now = site.Truck()) {
            const Vec3 at = now->transform().Position();
            driven += GroundDistance(last, at);
            last = at;
        }
    }
    counters.Report(state);
    // The truck's mean ground speed over the timed frames: near its drive speed unless something stopped it.
    state.counters["speed"] = driven / (static_cast<double>(state.iterations()) * FrameSeconds);
}
BENCHMARK(BM_SiteFrame)->Unit(benchmark::kMillisecond)->Iterations(TimedFrames);

void BM_SitePayingFrame(benchmark::State& state) {
    Site site;
    if (!site.Loaded()) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    engine::GameObject* padObject = site.runtime().FindByPath("WashFactory1/BuyTrigger");
    const engine::Ref<engine::GameObject> pad(padObject);
    const engine::Ref<game::BuyTrigger> trigger(padObject ? padObject->GetComponent<game::BuyTrigger>()
                                                          : nullptr);
    const engine::Ref<game::BuildingLockStatus> building(trigger ? trigger.Get()->buildingLockStatus
                                                                 : engine::Ref<game::BuildingLockStatus>());
    game::GameManager* economy = game::GameManager::Instance();
    if (!building || economy == nullptr) {
        state.SkipWithError("no wash factory buy pad, or no economy");
        return;
    }
    economy->AddCoin(BigBalance, false);
    if (!site.DriveTo(pad)) {
        state.SkipWithError("the truck did not reach the wash factory's buy pad");
        return;
    }
    // A chunk is at most about two twenty-fifths of the price: topped up whenever half of it is paid, the
    // building never completes and the pad keeps paying. False once the pad or the building went away or the
    // building left its buy state.
    const auto keepPaying = [&building, &trigger] {
        game::BuildingLockStatus* b = building.Get();
        if (b == nullptr || !trigger || b->CurrentStatus != game::BuildingStatus::PrepareBuild) return false;
        if (b->mLeftMoney < b->mPrice / 2) {
            b->mLeftMoney = b->mPrice;
            b->mUsedMoney = 0;
        }
        return true;
    };
    const auto paid = [&building] {
        const game::BuildingLockStatus* b = building.Get();
        return b != nullptr && b->mUsedMoney > 0;
    };
    // The pad pays once the truck stands still on it, which may be a few frames after the stick let go.
    bool paying = true;
    for (int i = 0; i < StartPayingFrames && paying && !paid(); ++i) {
        site.Frame();
        paying = keepPaying();
    }
    if (!paying || !paid()) {
        state.SkipWithError("the wash factory's buy pad does not take the truck's money");
        return;
    }

    FrameCounters counters;
    int ticks = 0;
    for (auto _ : state) {
        const int before = trigger ? trigger.Get()->tempBuyCount : 0;
        site.Frame();
        if (const game::BuyTrigger* t = trigger.Get()) ticks += t->tempBuyCount - before;
        counters.Add(site.render().Stats());
        paying = keepPaying() && paying;
    }
    counters.Report(state);
    state.counters["pay_ticks_per_frame"] =
        static_cast<double>(ticks) / static_cast<double>(state.iterations());
    if (!paying || ticks == 0) state.SkipWithError("the pad stopped paying");
}
BENCHMARK(BM_SitePayingFrame)->Unit(benchmark::kMillisecond)->Iterations(TimedFrames);

// The truck's path from where it starts to the crash ground's truck spot, with the drive's clearance.
engine::NavQuery SiteTruckQuery() {
    engine::NavQuery q;
    q.agentRadius = 2.5f;
    q.goalTolerance = 2.5f;
    return q;
}

void BM_SiteNavRebuild(benchmark::State& state) {
    Site site;
    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    if (!site.Loaded() || nav == nullptr) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    for (auto _ : state) {
        nav->Invalidate();
        nav->Refresh();
    }
    state.counters["cells"] = static_cast<double>(nav->Grid().CellCount());
    state.counters["obstacles"] = static_cast<double>(nav->ObstacleCount());
}
BENCHMARK(BM_SiteNavRebuild)->Unit(benchmark::kMillisecond);

void BM_SiteNavPath(benchmark::State& state) {
    Site site;
    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    const game::TruckHead* truck = site.Truck();
    const engine::GameObject* spot = site.runtime().FindByPath("CrashTruckSpot");
    if (!site.Loaded() || nav == nullptr || truck == nullptr || spot == nullptr) {
        state.SkipWithError("the site has no truck or no crash ground");
        return;
    }
    const Vec3 from = truck->transform().Position();
    const Vec3 to = spot->transform().Position();
    engine::NavPath path = nav->FindPath(from, to, SiteTruckQuery());  // builds the grid
    for (auto _ : state) {
        path = nav->FindPath(from, to, SiteTruckQuery());
        benchmark::DoNotOptimize(path.points.data());
    }
    if (!path.ok()) state.SkipWithError("no path to the crash ground");
    state.counters["corners"] = static_cast<double>(path.points.size());
    state.counters["length_m"] = path.Length();
}
BENCHMARK(BM_SiteNavPath)->Unit(benchmark::kMillisecond);

void BM_SiteNavUnreachable(benchmark::State& state) {
    Site site;
    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    const game::TruckHead* truck = site.Truck();
    const engine::GameObject* office = site.runtime().FindByPath("JunkYard1");
    if (!site.Loaded() || nav == nullptr || truck == nullptr || office == nullptr) {
        state.SkipWithError("the site has no truck or no junkyard");
        return;
    }
    const Vec3 from = truck->transform().Position();
    const Vec3 inside = office->transform().Position();
    engine::NavQuery q;
    q.agentRadius = 1.4f;
    q.goalTolerance = game::DriveToCommand::ArriveDistance;
    engine::NavPath path = nav->FindPath(from, inside, q);
    for (auto _ : state) {
        path = nav->FindPath(from, inside, q);
        benchmark::DoNotOptimize(path.failure);
    }
    if (path.ok()) state.SkipWithError("a path into the junkyard's office");
}
BENCHMARK(BM_SiteNavUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
