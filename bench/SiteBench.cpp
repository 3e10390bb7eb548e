// One frame of the real site: the game scene with every building and its pads, the player's truck, the money
// pickups, the counter and the camera rig, run with all the systems a headless game has (preference commits,
// physics, interface, null audio) and the null renderer building the frame.
//
// BM_SiteFrame drives the truck in a wide circle round the opening, the stick turning slowly as a player's
// thumb would. BM_SitePayingFrame stands the truck on the wash factory's buy pad while it pays, with a
// balance that never runs out; the building's remaining price is topped up before it is reached, so the pad
// pays for the whole run and the building never completes.
//
// BM_SiteBusyFrame is a late-game frame of the junkyard line, set up through the console's `unlock` and
// `spawn-car` as a script would: the line's buildings built at their top levels (the junkyard's level opens
// all twelve spaces of its lot), the junkyard lot, the car shop's lot, the prize lot and the service
// buildings' in-lots full, all nine workstations at work with the out-lots' places held for their cars, both
// delivery trucks out at the full lot's drop point (the forklift pack keeps the advert-granted one in
// service), ten customers at the car shop (its line raised from 6 to 10 in the bench, with stand points
// between its own) buying as the lot sells, and the player's truck driving a circle with a full trailer. The
// state is checked before and after the timed frames. Extra counters: workstations, customers, cars left in
// the shop's lot.
//
// BM_CrashGroundFrame is a frame of the crash ground at work, set up through the console as a script would:
// the junkyard's deliveries stopped, the crash ground and the three part factories built (`unlock`), the
// player's truck driven through the west gate (`drive-to`), where the crushing truck takes over, the wreck
// pile filled to its twenty wrecks (`spawn-wreck`) and the factories' stacks filled (`parts-add`). The
// crushing truck drives a round of the pile with its rollers turning, and a stream of parts flies from the
// wrecks into its bed as crushed wrecks' parts do (CarpartCreate), about eighteen in the air at any time; the
// parts that land come off the bed again, at most one in three onto a part belt to its factory. The state is
// checked before and after the timed frames. Extra counters: wrecks on the pile, parts in flight, parts on
// the part belts, and the share of the frames in which a factory is at work.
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

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/app/EngineRegistration.h"
#include "engine/app/PrefCommitSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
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
#include "engine/tween/TweenFacade.h"
#include "engine/ui/UiSystem.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/UnlockCommand.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameRegistration.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"
#include "game/factory/Belt.h"
#include "game/factory/Factory.h"
#include "game/junkyard/AutoCollectCar.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/monetization/IapManager.h"
#include "game/parking/CarsCommand.h"
#include "game/parking/ParkingControl.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartCreate.h"
#include "game/parts/CarpartStorage.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/sales/CustomerControl.h"
#include "game/stations/Building.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/PlayerVehicles.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"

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

    // The truck the player drives, or none. Kept by handle while it stays the controlled one: looking it up
    // walks every object, which would be timed with the frame.
    const game::TruckHead* Truck() const {
        if (const game::TruckHead* known = truck_.Get();
            known != nullptr && known->IsControl() && known->IsActiveAndEnabled() && !known->IsDestroying())
            return known;
        truck_ = game::DriveToCommand::FindControlledTruck(*runtime_);
        return truck_.Get();
    }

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

    // Runs frames until the build camera has shown every building it was asked to (the first show starts a
    // moment after the request) and the truck may move again; false when that took `timeout` seconds of game
    // time.
    bool WaitForShows(double timeout) {
        const auto showing = [] {
            const game::CameraControl* camera = game::CameraControl::GetCameraControl();
            return !game::GameData::Instance().IsCanMove() || (camera != nullptr && camera->IsBuildCamera());
        };
        const double until = runtime_->clock().Time() + timeout;
        Frames(static_cast<int>(game::CameraControl::BuildStartDelaySeconds / FrameSeconds) + 2);
        while (showing() && runtime_->clock().Time() < until)
            Frame();
        return !showing();
    }

  private:
    std::unique_ptr<engine::PrefStore> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::RenderSystem* render_ = nullptr;
    mutable engine::Ref<game::TruckHead> truck_;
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

// ---- The busy late-game site ----

// Customers the car shop's line keeps in the busy case: the line's 6 stand points, and 4 more the bench adds
// between them.
constexpr int BusyCustomers = 10;
// Timed frames of the busy case. A workstation at its top level works through a car in 1.5 s (sticker) to
// 1.9 s (paint), and the out-lots, which hold as many cars as their group has workstations, then take the
// finished cars: the timed frames end before the first station is done, so every frame is one with all of
// them at work.
constexpr int BusyTimedFrames = 75;
// Seconds of game time the busy set-up may take to reach each of its states.
constexpr double BusySetupTimeout = 30;
// Seconds of game time the build camera gets to show the buildings the busy set-up puts up.
constexpr double BusyShowTimeout = 300;
// The truck's circle in the busy case: round a centre south of its start, on the start yard and the south
// road, clear of every lot and pad.
constexpr float BusyCircleRadius = 6;

// The junkyard line's buildings, each parent before what it gates: the junkyard with its twelve spaces and
// the crusher, the three service buildings with their workstations and lots, the car shop with its lot, and
// the prize lot with the runner's gate it waits for.
std::vector<std::string> LineBuildings() {
    std::vector<std::string> names{"JunkYard1", "DestroyerFactory1"};
    for (int i = 1; i <= 12; ++i)
        names.push_back("JunkYard1.ParkingOut" + std::to_string(i));
    for (const char* factory : {"WashFactory1", "PaintedFactory1", "StickerFactory1"}) {
        names.emplace_back(factory);
        for (const char* part : {".WorkStation", ".ParkingIn", ".ParkingOut"}) {
            for (int i = 1; i <= 3; ++i)
                names.push_back(factory + (part + std::to_string(i)));
        }
    }
    names.emplace_back("Sold1");
    for (int i = 1; i <= 6; ++i)
        names.push_back("Sold1.ParkingIn" + std::to_string(i));
    names.emplace_back("Racing2");
    names.emplace_back("NewCarParking1");
    for (int i = 1; i <= 4; ++i)
        names.push_back("NewCarParking1.ParkingOut" + std::to_string(i));
    return names;
}

// Each lot the busy case fills, with the status its cars have. The out-lots of the service buildings stay
// empty: their places are held for the cars in work.
constexpr const char* ShopLot = "Sold1ParkingIn";
struct LotFill {
    const char* lot;
    const char* status;
};
constexpr LotFill StandingLots[] = {
    {"JunkYard1ParkingOut", "Dirty"},
    {ShopLot, "Sticked"},
    {"NewCarParking1ParkingOut", "Painted"},
};
constexpr LotFill StationInLots[] = {
    {"WashFactory1ParkingIn", "Dirty"},
    {"PaintedFactory1ParkingIn", "Clean"},
    {"StickerFactory1ParkingIn", "Painted"},
};

// The site of BM_SiteBusyFrame, set up through the console's commands as a script would, and its checks.
class BusySite {
  public:
    explicit BusySite(Site& site) : site_(site) {}

    // Runs console lines as a script does; false, with the console's output, when one failed.
    bool Commands(const std::string& script) {
        std::ostringstream out;
        engine::Console console(site_.runtime(), engine::ConsoleInput::FromText(script), out);
        game::UnlockCommand::Register(console);
        game::CarsCommand::Register(console);
        console.Update();
        if (console.Finished() && console.ExitCode() == 0) return true;
        error_ = out.str();
        return false;
    }
    const std::string& Error() const { return error_; }

    game::ParkingControl* Lot(const char* name) const {
        return game::CarsCommand::FindLot(site_.runtime(), name);
    }

    // Parks catalogue cars in `fill`'s lot until it has no free space; false when a command failed.
    bool Fill(const LotFill& fill) {
        for (int i = 0; i < 16; ++i) {
            game::ParkingControl* lot = Lot(fill.lot);
            if (lot == nullptr) {
                error_ = std::string("no lot ") + fill.lot;
                return false;
            }
            if (lot->GetEmptyCount() <= 0 || lot->GetEmptyStopPoint() == nullptr) return true;
            if (!Commands(std::string("spawn-car random ") + fill.lot + " " + fill.status + "\n"))
                return false;
        }
        return true;
    }
    bool FillAll(std::span<const LotFill> fills) {
        for (const LotFill& fill : fills) {
            if (!Fill(fill)) return false;
        }
        return true;
    }
    bool Full(std::span<const LotFill> fills) const {
        for (const LotFill& fill : fills) {
            const game::ParkingControl* lot = Lot(fill.lot);
            if (lot == nullptr || lot->MaxCapacity <= 0 || lot->GetEmptyCount() > 0) return false;
        }
        return true;
    }

    // The trailer's seats taken by catalogue cars; false when a command failed.
    bool LoadTrailer() {
        for (int i = 0; i < 16; ++i) {
            const game::TruckTrailer* trailer = Trailer();
            if (trailer == nullptr) {
                error_ = "the truck has no trailer";
                return false;
            }
            if (trailer->GetEmptyStopPointIndex() < 0) return true;
            if (!Commands("spawn-car random trailer Dirty\n")) return false;
        }
        return true;
    }
    const game::TruckTrailer* Trailer() const {
        const game::TruckHead* truck = site_.Truck();
        return truck != nullptr ? truck->truckTrailer.Get() : nullptr;
    }

    // The car shop's line.
    game::CustomerControl* Line() const {
        engine::GameObject* go = site_.runtime().FindByPath("CarShopCustomers");
        return go != nullptr ? go->GetComponent<game::CustomerControl>() : nullptr;
    }
    // Raises the line's capacity to BusyCustomers, with a stand point half-way between each of its first
    // stand points; false when it has no line of stand points.
    bool RaiseLine() {
        game::CustomerControl* line = Line();
        engine::GameObject* stands = line != nullptr ? line->mLinePathGo.Get() : nullptr;
        if (stands == nullptr || stands->ChildCount() < 2) return false;
        const size_t existing = stands->ChildCount();
        for (size_t i = 0; i + 1 < existing && line->MaxCapacity < BusyCustomers; ++i) {
            const Vec3 a = stands->Child(i)->transform().Position();
            const Vec3 b = stands->Child(i + 1)->transform().Position();
            engine::GameObject* extra =
                site_.runtime().CreateObject("BenchStand" + std::to_string(i + 1), stands);
            extra->transform().SetPosition((a + b) * 0.5f);
            line->mUnusedStopPoints.emplace_back(extra);
            line->MaxCapacity = static_cast<int>(existing + i + 1);
        }
        line->MaxCapacity = std::max(line->MaxCapacity, BusyCustomers);
        return true;
    }
    // Customers in the line and on their way to a car they bought.
    int Customers() const {
        const game::CustomerControl* line = Line();
        return line != nullptr ? line->CurrentCount + line->WalkingBuyerCount() : 0;
    }

    // The service buildings' workstations that are built, and how many of them hold or await a car.
    std::vector<const game::Building*> Stations() const {
        std::vector<const game::Building*> out;
        for (const game::Building* b : site_.runtime().FindObjectsOfType<game::Building>(false))
            out.push_back(b);
        return out;
    }
    int Working() const {
        int n = 0;
        for (const game::Building* b : Stations())
            n += b->IsWorking ? 1 : 0;
        return n;
    }

    // Both delivery trucks standing at the drop point with a car the full lot cannot take.
    bool TrucksOut() const {
        for (const char* name : {"AutoCollectCar", "RewardAutoCollectCar"}) {
            const engine::GameObject* go = site_.runtime().FindByPath(name);
            const game::AutoCollectCar* truck =
                go != nullptr ? go->GetComponent<game::AutoCollectCar>() : nullptr;
            if (truck == nullptr || !truck->IsWaitingAtDrop()) return false;
        }
        return true;
    }

    // What is not busy, or empty when everything is. The car shop's lot is full when the timed frames start
    // and sells during them: at the end it only has to have cars left.
    std::string NotBusy(int stationCount, bool shopFull) const {
        std::string why;
        for (const LotFill& fill : StandingLots) {
            const game::ParkingControl* lot = Lot(fill.lot);
            const bool selling = !shopFull && std::string_view(fill.lot) == ShopLot;
            if (lot == nullptr || (selling ? !lot->HaveCar() : !Full({&fill, 1})))
                why += std::string(" ") + fill.lot + (selling ? " sold out;" : " has room;");
        }
        if (!Full(StationInLots)) why += " a service in-lot has room;";
        if (Working() < stationCount)
            why += " " + std::to_string(stationCount - Working()) + " workstations idle;";
        if (!TrucksOut()) why += " a delivery truck is not out;";
        if (Customers() < BusyCustomers) why += " " + std::to_string(Customers()) + " customers;";
        return why;
    }

  private:
    Site& site_;
    std::string error_;
};

void BM_SiteBusyFrame(benchmark::State& state) {
    Site site;
    if (!site.Loaded()) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    BusySite busy(site);
    game::IapManager* iap = game::IapManager::Instance();
    if (iap == nullptr || site.Truck() == nullptr || busy.Line() == nullptr) {
        state.SkipWithError("no purchases, no truck or no car shop line");
        return;
    }
    // The forklift pack keeps the advert-granted truck in service for the whole run, with no offer shown.
    iap->SetPurchased(game::RewardAutoCollectCar::ForkLiftPack);
    iap->SetStatus();

    std::string unlock;
    for (const std::string& name : LineBuildings())
        unlock += "unlock " + name + " " + std::to_string(game::GameData::TopBuildingLevel(name)) + "\n";
    if (!busy.Commands(unlock)) {
        state.SkipWithError(("unlocking the line failed: " + busy.Error()).c_str());
        return;
    }
    // Each newly built building is shown by the build camera in turn, the truck held still meanwhile.
    if (!site.WaitForShows(BusyShowTimeout)) {
        state.SkipWithError("the build camera's shows did not end");
        return;
    }
    if (!busy.RaiseLine() || !busy.FillAll(StandingLots) || !busy.LoadTrailer()) {
        state.SkipWithError(("filling the site failed: " + busy.Error()).c_str());
        return;
    }

    // The truck drives its circle from here on: the set-up's frames bring it up to speed.
    const game::TruckHead* truck = site.Truck();
    const float step = truck->speed / BusyCircleRadius * static_cast<float>(FrameSeconds);
    float heading = 0;  // east, with the centre to the south: the circle turns clockwise seen from above
    const auto drive = [&] {
        engine::Input::SetScriptStick(Vec2(std::cos(heading), std::sin(heading)));
        heading -= step;
    };
    const auto frame = [&] {
        drive();
        site.Frame();
    };

    // The line fills, the shop selling all the while (its lot refilled as a player's deliveries would), and
    // both delivery trucks come out to the full junkyard lot and wait.
    const double until = site.runtime().clock().Time() + BusySetupTimeout;
    while (site.runtime().clock().Time() < until && (busy.Customers() < BusyCustomers || !busy.TrucksOut())) {
        frame();
        if (!busy.FillAll(StandingLots)) break;
    }
    // The service buildings' in-lots fill: each group sends a car to a workstation a frame, and the lots are
    // filled again behind them.
    const int stations = static_cast<int>(busy.Stations().size());
    const double until2 = site.runtime().clock().Time() + BusySetupTimeout;
    while (site.runtime().clock().Time() < until2 &&
           (busy.Working() < stations || !busy.Full(StationInLots))) {
        if (!busy.FillAll(StationInLots) || !busy.FillAll(StandingLots)) break;
        frame();
    }
    if (!busy.FillAll(StandingLots)) {
        state.SkipWithError(("filling the site failed: " + busy.Error()).c_str());
        return;
    }
    if (const std::string why = busy.NotBusy(stations, true); stations == 0 || !why.empty()) {
        state.SkipWithError(("the site is not busy before the timed frames:" + why).c_str());
        return;
    }

    FrameCounters counters;
    Vec3 last = site.Truck()->transform().Position();
    double driven = 0;
    for (auto _ : state) {
        frame();
        counters.Add(site.render().Stats());
        if (const game::TruckHead* now = site.Truck()) {
            const Vec3 at = now->transform().Position();
            driven += GroundDistance(last, at);
            last = at;
        }
    }
    counters.Report(state);
    const double frames = static_cast<double>(state.iterations());
    state.counters["speed"] = driven / (frames * FrameSeconds);
    state.counters["stations"] = stations;
    state.counters["customers"] = busy.Customers();
    if (const game::ParkingControl* shop = busy.Lot(ShopLot))
        state.counters["shop_cars"] = shop->CurrentCount;
    engine::Input::SetScriptStick(std::nullopt);
    if (const std::string why = busy.NotBusy(stations, false); !why.empty())
        state.SkipWithError(("the site is no longer busy after the timed frames:" + why).c_str());
}
BENCHMARK(BM_SiteBusyFrame)->Unit(benchmark::kMillisecond)->Iterations(BusyTimedFrames);

// ---- The crash ground at work ----

// Timed frames of the crash-ground case: every frame of it has the same work in it (the truck on its round,
// a full pile, a steady stream of parts), so it runs as long as the plain frames.
constexpr int CrashTimedFrames = TimedFrames;
// Seconds of game time a set-up script of the crash-ground case may take (drive-to included).
constexpr double CrashScriptTimeout = 90;
// The crushing truck's round of the pile: a rounded rectangle (a superellipse of exponent LoopExponent) about
// the pile's centre, LoopHalfX by LoopHalfZ, driven clockwise seen from above. The pile is a slab of 16.5 m
// by 12.5 m inside kerbs, its wrecks lying within it or just over a kerb: the round keeps the truck's side 2
// m clear of that, its tightest bend (8.5 m) within the truck's turning circle, and its south side 1 m inside
// the crash ground's fence. The truck steers at the point of the round LookAhead metres ahead of the nearest.
constexpr float LoopHalfX = 16;
constexpr float LoopHalfZ = 11.5f;
constexpr float LoopExponent = 2.5f;
constexpr int LoopPoints = 360;
// Off the round by more than this at either end of the timed frames counts as not driving round the pile.
constexpr float LoopSlack = 2.5f;
// Frames the truck gets to come onto its round (and the first parts to reach the belts) before anything is
// timed.
constexpr int CrashLoopFrames = 360;
// The part stream: every BurstFrames frames, BurstSize wrecks on the pile each let a part fly up as a broken
// wreck does (a 1 s rise, then a 0.5 s jump into a slot of the bed), so about 1.5 s * 12 parts/s = 18 parts
// are in the air at any time. The parts that have landed on the bed are taken off it again at once: one a
// burst rides a running part belt to its factory, as a loading zone would load it (they allow one every
// 0.3 s), the others go back to the pool, as a factory's cycle returns the parts it uses. The bed never
// fills, so the rollers keep turning.
constexpr int BurstFrames = 15;
constexpr int BurstSize = 3;
// Parts in flight below this, sampled at a burst, count as no burst.
constexpr double MinPartsInFlight = 12;

// Frames between two wrecks dropped on the pile: the drop's hop and a moment to settle, so that each lands
// on the pile as it stands (as they come a tow truck's trip at a time) and none bounces off a wreck still in
// the air.
constexpr int WreckFrames = 60;
// Wrecks the pile may be short of its capacity and still count as full: a full pile overflows its slab, and
// the truck's rollers catch a wreck that came to rest off it now and then; the tow trucks bring the next.
constexpr int WreckShortfall = 2;
// Wreck models spawn-wreck drops, taken in turn until the pile is full.
constexpr const char* WreckModels[] = {"Cobalt-2-blue",   "Corvid-7-black", "Harrow-8-silver",
                                       "Juniper-3-green", "Kestrel-7-grey", "Marlow-5-white",
                                       "Otter-6-teal",    "Saber-1-red",    "Solano-5-red",
                                       "Tempest-9-blue",  "Vesper-9-black", "Zephyr-3-white"};

// The crash ground's buildings, each parent before what it gates: the ground itself, then each factory with
// the workstation that heads its part belt.
std::vector<std::string> CrashBuildings() {
    std::vector<std::string> names{"CrashFactory1"};
    for (const char* factory : {"CrashFactory2", "CrashFactory3", "CrashFactory4"}) {
        names.emplace_back(factory);
        names.push_back(std::string(factory) + ".WorkStation1");
    }
    return names;
}

// A part belt and the kind it carries to its factory.
struct PartBelt {
    const char* belt;
    const char* factory;
    game::CarPartName kind;
};
constexpr PartBelt PartBelts[] = {
    {"FactoryLine/EngineBelt", "CrashFactory2", game::CarPartName::Engine},
    {"FactoryLine/TireBelt", "CrashFactory3", game::CarPartName::Tire},
    {"FactoryLine/PaintBelt", "CrashFactory4", game::CarPartName::Paint},
};

// The site of BM_CrashGroundFrame, set up through the console as a script would, the part stream, and the
// checks.
class CrashGround {
  public:
    explicit CrashGround(Site& site) : site_(site) {}

    // Runs `script` through a console with every command the game provides, a frame after each call as the
    // headless game runs it, until it ends; false, with the console's output, when it failed or took longer
    // than CrashScriptTimeout.
    bool Script(const std::string& script) {
        std::ostringstream out;
        engine::Console console(site_.runtime(), engine::ConsoleInput::FromText(script), out);
        console.RegisterProvidedCommands();
        const double until = site_.runtime().clock().Time() + CrashScriptTimeout;
        console.Update();
        while (!console.Finished() && site_.runtime().clock().Time() < until) {
            site_.Frame();
            console.Update();
        }
        engine::Input::SetScriptStick(std::nullopt);
        if (console.Finished() && console.ExitCode() == 0) return true;
        error_ = out.str();
        if (!console.Finished()) error_ += " (timed out)";
        return false;
    }
    const std::string& Error() const { return error_; }

    game::CrashedCarStorage* Pile() const {
        engine::GameObject* go = site_.runtime().FindByPath("WreckPile");
        return go != nullptr ? go->GetComponent<game::CrashedCarStorage>() : nullptr;
    }
    // Drops wrecks until the pile is full; false when a command failed.
    bool FillPile() {
        for (size_t i = 0; i < 64; ++i) {
            const game::CrashedCarStorage* pile = Pile();
            if (pile == nullptr) {
                error_ = "no wreck pile";
                return false;
            }
            if (pile->GetEmptyCount() <= 0) return true;
            if (!Script(std::string("spawn-wreck ") + WreckModels[i % std::size(WreckModels)] + "\n"))
                return false;
            site_.Frames(WreckFrames);
        }
        return true;
    }
    int Wrecks() const {
        const game::CrashedCarStorage* pile = Pile();
        return pile != nullptr ? pile->GetCurrentCount() : 0;
    }

    // The crushing truck the player drives, or none; kept by handle while it stays the driven one.
    game::CrashTruck* Truck() {
        if (game::CrashTruck* known = truck_.Get();
            known != nullptr && known->isControl && known->IsActiveAndEnabled() && !known->IsDestroying())
            return known;
        const game::DrivenVehicle vehicle = game::PlayerVehicles::Controlled(site_.runtime());
        truck_ = vehicle ? vehicle.body->GetComponent<game::CrashTruck>() : nullptr;
        return truck_.Get();
    }

    // Remembers the pile's wrecks and the belts, so that the timed frames look nothing up; false when the
    // line has no pile, belts or factories.
    bool Capture() {
        const game::CrashedCarStorage* pile = Pile();
        if (pile == nullptr) return false;
        wrecks_.clear();
        for (game::CrashedCar* car : pile->Cars())
            wrecks_.emplace_back(&car->gameObject());
        belts_.clear();
        factories_.clear();
        for (const PartBelt& line : PartBelts) {
            const engine::GameObject* belt = site_.runtime().FindByPath(line.belt);
            const engine::GameObject* factory = site_.runtime().FindByPath(line.factory);
            belts_.emplace_back(belt != nullptr ? belt->GetComponent<game::Belt>() : nullptr);
            factories_.emplace_back(factory != nullptr ? factory->GetComponent<game::Factory>() : nullptr);
            if (!belts_.back() || !factories_.back()) return false;
        }
        flying_.clear();
        flying_.reserve(MaxTracked);
        return !wrecks_.empty();
    }

    // Lays out the truck's round about `centre`.
    void LayLoop(const Vec3& centre) {
        loop_.clear();
        for (int i = 0; i < LoopPoints; ++i) {
            // Decreasing angles run clockwise seen from above (x east, z north).
            const float t = -2 * std::numbers::pi_v<float> * static_cast<float>(i) / LoopPoints;
            const float c = std::cos(t);
            const float s = std::sin(t);
            loop_.push_back(centre +
                            Vec3(LoopHalfX * std::copysign(std::pow(std::abs(c), 2 / LoopExponent), c), 0,
                                 LoopHalfZ * std::copysign(std::pow(std::abs(s), 2 / LoopExponent), s)));
        }
    }
    // The stick that keeps `truck` on its round.
    Vec2 LoopStick(const game::CrashTruck& truck) {
        const Vec3 at = truck.transform().Position();
        size_t i = Nearest(at);
        for (float ahead = 0; ahead < game::DriveToCommand::LookAhead;) {
            const size_t next = (i + 1) % loop_.size();
            ahead += GroundDistance(loop_[i], loop_[next]);
            i = next;
        }
        return game::DriveToCommand::SteerTowards(at, truck.transform().Forward(), loop_[i], turnSide_,
                                                  false);
    }
    // How far the truck is off its round on the ground.
    float OffLoop(const game::CrashTruck& truck) const {
        const Vec3 at = truck.transform().Position();
        return GroundDistance(at, loop_[Nearest(at)]);
    }

    // One burst of the part stream: the parts that landed on the bed come off it, then BurstSize wrecks, in
    // turn, let a part fly up into the bed.
    void Burst(game::CarpartStorage& bed) {
        Unload(bed);
        for (int i = 0; i < BurstSize; ++i) {
            engine::GameObject* wreck = nullptr;
            for (size_t tries = 0; tries < wrecks_.size() && wreck == nullptr; ++tries)
                wreck = wrecks_[nextWreck_++ % wrecks_.size()].Get();
            if (wreck == nullptr) return;
            const game::CarPartName kind = PartBelts[nextKind_++ % std::size(PartBelts)].kind;
            game::Carpart* part = game::CarpartCreate::CreateCarpart(kind, wreck, &bed);
            if (part != nullptr && flying_.size() < MaxTracked) flying_.emplace_back(part);
        }
    }
    // The parts of the stream still in the air (bursting up or jumping into their slot); the ones that
    // landed or went away are forgotten.
    int InFlight() {
        std::erase_if(flying_, [](const engine::Ref<game::Carpart>& ref) {
            const game::Carpart* part = ref.Get();
            return part == nullptr || !part->gameObject().ActiveInHierarchy() ||
                   !engine::tween::IsTweening(&part->gameObject());
        });
        return static_cast<int>(flying_.size());
    }

    // Tops each factory's stack up to its capacity with parts-add; false when a command failed.
    bool FillFactories() {
        std::string script;
        for (size_t i = 0; i < factories_.size(); ++i) {
            const game::Factory* factory = factories_[i].Get();
            game::CarpartStorage* stack = factory != nullptr ? factory->carpartStorage.Get() : nullptr;
            if (stack == nullptr) {
                error_ = std::string(PartBelts[i].factory) + " has no stack";
                return false;
            }
            if (const int room = stack->GetEmptySlotCount(); room > 0)
                script += "parts-add " + stack->storageName + " " + game::CarPartNameText(PartBelts[i].kind) +
                          " " + std::to_string(room) + "\n";
        }
        return Script(script);
    }

    // Parts riding the part belts, and the factories at work.
    int OnBelts() const {
        int n = 0;
        for (const engine::Ref<game::Belt>& ref : belts_)
            if (const game::Belt* belt = ref.Get()) n += belt->transItemCount;
        return n;
    }
    int FactoriesWorking() const {
        int n = 0;
        for (const engine::Ref<game::Factory>& ref : factories_)
            if (const game::Factory* factory = ref.Get()) n += factory->IsWorking ? 1 : 0;
        return n;
    }

    // What is not at work, or empty when everything is.
    std::string NotAtWork(double partsInFlight) {
        std::string why;
        if (Wrecks() < WreckCapacity() - WreckShortfall)
            why += " " + std::to_string(Wrecks()) + "/" + std::to_string(WreckCapacity()) + " wrecks;";
        const game::CrashTruck* truck = Truck();
        if (truck == nullptr) {
            why += " no crushing truck is driven;";
        } else {
            if (!truck->IsCrashing()) why += " the rollers stand still;";
            if (OffLoop(*truck) > LoopSlack)
                why += " the truck is " + std::to_string(OffLoop(*truck)) + " m off its round;";
        }
        if (partsInFlight < MinPartsInFlight)
            why += " " + std::to_string(partsInFlight) + " parts in flight;";
        if (OnBelts() == 0) why += " nothing rides the part belts;";
        return why;
    }
    int WreckCapacity() const {
        const game::CrashedCarStorage* pile = Pile();
        return pile != nullptr ? pile->MaxCapacity : 0;
    }

  private:
    static constexpr size_t MaxTracked = 64;

    size_t Nearest(const Vec3& at) const {
        size_t best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0; i < loop_.size(); ++i) {
            if (const float d = GroundDistance(at, loop_[i]); d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    }
    // Takes the landed parts off the bed: the first of the kind whose turn it is (the kinds take turns, a
    // paused belt's passed over) onto its belt, the others back to the pool.
    void Unload(game::CarpartStorage& bed) {
        game::Belt* belt = nullptr;
        game::CarPartName load = game::CarPartName::None;
        for (size_t i = 0; i < std::size(PartBelts) && belt == nullptr; ++i) {
            const size_t line = (nextLoad_ + i) % std::size(PartBelts);
            game::Belt* b = belts_[line].Get();
            if (b != nullptr && !b->IsPaused() && Landed(bed, PartBelts[line].kind)) {
                belt = b;
                load = PartBelts[line].kind;
                nextLoad_ = line + 1;
            }
        }
        for (int i = bed.SlotCount() - 1; i >= 0; --i) {
            game::Carpart* part = bed.ItemAt(i);
            if (part == nullptr || engine::tween::IsTweening(&part->gameObject()) || !bed.TryGetItem(part))
                continue;
            if (belt != nullptr && part->carPartName == load) {
                belt->Trans(&part->gameObject(), true);
                belt = nullptr;
            } else {
                part->Recycle();
            }
        }
    }
    static bool Landed(const game::CarpartStorage& bed, game::CarPartName kind) {
        for (int i = 0; i < bed.SlotCount(); ++i) {
            const game::Carpart* part = bed.ItemAt(i);
            if (part != nullptr && part->carPartName == kind &&
                !engine::tween::IsTweening(&part->gameObject()))
                return true;
        }
        return false;
    }

    Site& site_;
    std::string error_;
    engine::Ref<game::CrashTruck> truck_;
    std::vector<Vec3> loop_;
    int turnSide_ = 0;
    std::vector<engine::Ref<engine::GameObject>> wrecks_;
    std::vector<engine::Ref<game::Belt>> belts_;
    std::vector<engine::Ref<game::Factory>> factories_;
    std::vector<engine::Ref<game::Carpart>> flying_;
    size_t nextWreck_ = 0;
    size_t nextKind_ = 0;
    size_t nextLoad_ = 0;
};

void BM_CrashGroundFrame(benchmark::State& state) {
    Site site;
    if (!site.Loaded()) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    CrashGround ground(site);
    std::string unlock = "set JunkYard1 JunkYard.feeding false\n";
    for (const std::string& name : CrashBuildings())
        unlock += "unlock " + name + " " + std::to_string(game::GameData::TopBuildingLevel(name)) + "\n";
    if (!ground.Script(unlock)) {
        state.SkipWithError(("unlocking the crash ground failed: " + ground.Error()).c_str());
        return;
    }
    if (!site.WaitForShows(BusyShowTimeout)) {
        state.SkipWithError("the build camera's shows did not end");
        return;
    }
    // Through the west gate, where the crushing truck takes over, and the pile filled behind it.
    if (!ground.Script("drive-to CrashTruckSpot 60\n") || !ground.FillPile()) {
        state.SkipWithError(("setting up the crash ground failed: " + ground.Error()).c_str());
        return;
    }
    const engine::GameObject* pile = site.runtime().FindByPath("WreckPile");
    game::CrashTruck* truck = ground.Truck();
    game::CarpartStorage* bed = truck != nullptr ? truck->Storage() : nullptr;
    if (pile == nullptr || bed == nullptr || !ground.Capture()) {
        state.SkipWithError("no crushing truck with a bed, no pile, or no part belts and factories");
        return;
    }
    ground.LayLoop(pile->transform().Position());
    if (!ground.FillFactories()) {
        state.SkipWithError(("filling the factories' stacks failed: " + ground.Error()).c_str());
        return;
    }

    // The truck comes onto its circle and the stream starts; the factories' parts ride in meanwhile.
    const engine::Ref<game::CarpartStorage> bedRef(bed);
    int frame = 0;
    double sampled = 0;
    int samples = 0;
    const auto step = [&] {
        if (game::CrashTruck* now = ground.Truck()) engine::Input::SetScriptStick(ground.LoopStick(*now));
        // Bursts on the interval's first frame, the parts in the air counted half-way through it.
        const int phase = frame++ % BurstFrames;
        if (game::CarpartStorage* b = bedRef.Get(); b != nullptr && phase == 0) ground.Burst(*b);
        if (phase == BurstFrames / 2) {
            sampled += ground.InFlight();
            ++samples;
        }
        site.Frame();
    };
    for (int i = 0; i < CrashLoopFrames; ++i)
        step();
    const double inFlightBefore = ground.InFlight();
    if (const std::string why = ground.NotAtWork(inFlightBefore); !why.empty()) {
        state.SkipWithError(("the crash ground is not at work before the timed frames:" + why).c_str());
        return;
    }

    sampled = 0;
    samples = 0;
    FrameCounters counters;
    int workingFrames = 0;
    for (auto _ : state) {
        step();
        counters.Add(site.render().Stats());
        workingFrames += ground.FactoriesWorking() > 0 ? 1 : 0;
    }
    counters.Report(state);
    const double frames = static_cast<double>(state.iterations());
    const double inFlight = samples > 0 ? sampled / samples : 0;
    state.counters["wrecks"] = ground.Wrecks();
    state.counters["parts_in_flight"] = inFlight;
    state.counters["on_belts"] = ground.OnBelts();
    // The share of the timed frames in which a factory is at work: the engine factory's stack empties
    // faster than its belt fills it again.
    state.counters["factory_at_work"] = static_cast<double>(workingFrames) / frames;
    engine::Input::SetScriptStick(std::nullopt);
    if (workingFrames == 0) {
        state.SkipWithError("no factory worked during the timed frames");
        return;
    }
    if (const std::string why = ground.NotAtWork(inFlight); !why.empty())
        state.SkipWithError(("the crash ground is no longer at work after the timed frames:" + why).c_str());
}
BENCHMARK(BM_CrashGroundFrame)->Unit(benchmark::kMillisecond)->Iterations(CrashTimedFrames);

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
