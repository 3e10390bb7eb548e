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
#include "engine/ui/UiSystem.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/UnlockCommand.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameRegistration.h"
#include "game/junkyard/AutoCollectCar.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/monetization/IapManager.h"
#include "game/parking/CarsCommand.h"
#include "game/parking/ParkingControl.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/sales/CustomerControl.h"
#include "game/stations/Building.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/DriveToCommand.h"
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
    // Runs frames until the build camera has shown every building it was asked to (the first show starts a
    // moment after the request) and the truck may move again; false when that took BusyShowTimeout.
    bool WaitForShows() {
        const auto showing = [] {
            const game::CameraControl* camera = game::CameraControl::GetCameraControl();
            return !game::GameData::Instance().IsCanMove() || (camera != nullptr && camera->IsBuildCamera());
        };
        const double until = site_.runtime().clock().Time() + BusyShowTimeout;
        site_.Frames(static_cast<int>(game::CameraControl::BuildStartDelaySeconds / FrameSeconds) + 2);
        while (showing() && site_.runtime().clock().Time() < until)
            site_.Frame();
        return !showing();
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
    if (!busy.WaitForShows()) {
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
