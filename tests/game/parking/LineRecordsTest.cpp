// Every car of the junkyard line is in exactly one record at every frame: the game is stopped at each moment
// a car is between two places (on its way to a workstation, in work before and after its status changes, on
// its way into a lot, climbing on, sitting on and climbing off the player's trailer, driving into and waiting
// in the crusher), started again on the same store, and the car is found once, where it belongs, with its
// status, sticker and base price. Old records (without prices) and bad entries of the new records load as the
// lots' always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/cars/CarItem.h"
#include "game/core/PrefKeys.h"
#include "game/currency/Money.h"
#include "game/junkyard/Destroyer.h"
#include "game/parking/ParkingControl.h"
#include "game/stations/Building.h"
#include "game/stations/BuildingControl.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/parking/ParkingFixture.h"

namespace {

using game::CarItem;
using game::CarStatus;

constexpr const char* Model = "Otter-6-teal";
constexpr int Price = 1290;
constexpr const char* InLot = "WashFactory1ParkingIn";
constexpr const char* OutLot = "WashFactory1ParkingOut";
constexpr const char* ShopLot = "Sold1ParkingIn";

class LineRecords : public testsupport::ParkingFixture {
  public:
    using ParkingFixture::Lot;
    void SetUpLine() {
        std::vector<std::string> bought{"WashFactory1.WorkStation1", "Sold1", "DestroyerFactory1"};
        for (const auto& more : {Spaces("WashFactory1", "ParkingIn", 2),
                                 Spaces("WashFactory1", "ParkingOut", 2), Spaces("Sold1", "ParkingIn", 2)})
            bought.insert(bought.end(), more.begin(), more.end());
        Buy(bought);
    }
    /// A catalogue car of the tests' model with a known base price.
    CarItem* MakeCar(CarStatus status, const std::string& sticker) {
        CarItem* car = Car(Model, status, sticker);
        if (car != nullptr) car->price = Price;
        return car;
    }
    game::TruckTrailer* Trailer() {
        auto* control = runtime->FindObjectOfType<game::TruckControl>(true);
        engine::GameObject* truck = control != nullptr ? control->mCurrentTruckGo.Get() : nullptr;
        return truck != nullptr ? truck->GetComponentInChildren<game::TruckTrailer>(true) : nullptr;
    }
    game::Destroyer* Crusher() { return runtime->FindObjectOfType<game::Destroyer>(true); }
    game::Building* Station() {
        for (game::Building* b : runtime->FindObjectsOfType<game::Building>(true))
            if (b->buildingNameStr == "WashFactory1.WorkStation1") return b;
        return nullptr;
    }
    game::BuildingControl* Group() {
        for (game::BuildingControl* g : runtime->FindObjectsOfType<game::BuildingControl>(true))
            if (g->RecordKey() == game::PrefKeys::StationCars("WashFactory1")) return g;
        return nullptr;
    }
    /// Seats `car` on the player's trailer the way a truck touch does.
    void Board(CarItem* car) {
        game::TruckTrailer* trailer = Trailer();
        car->transform().SetPosition(trailer->transform().Position() + engine::Vec3(3, 0, 0));
        trailer->GetOnTruck(car);
    }
    bool RunUntil(const std::function<bool()>& reached, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (reached()) return true;
            Frames(1);
        }
        return reached();
    }
    /// The cars of the tests' model alive in the scene.
    std::vector<CarItem*> Cars() {
        std::vector<CarItem*> out;
        for (CarItem* car : runtime->FindObjectsOfType<CarItem>(true))
            if (car->GetCarName() == Model && !car->gameObject().IsDestroying()) out.push_back(car);
        return out;
    }
    /// Where `car` is kept: a lot's key, "trailer", "crusher", the group's record, or "nowhere".
    std::string Where(const CarItem* car) {
        for (game::ParkingControl* lot : runtime->FindObjectsOfType<game::ParkingControl>(true))
            if (lot->Holds(car)) return lot->RecordKey();
        if (game::TruckTrailer* trailer = Trailer()) {
            const auto aboard = trailer->CarsAboard();
            if (std::find(aboard.begin(), aboard.end(), car) != aboard.end()) return "trailer";
        }
        if (game::Destroyer* crusher = Crusher()) {
            for (const auto& ref : crusher->mWaitingCars)
                if (ref.Get() == car) return "crusher";
        }
        if (game::BuildingControl* group = Group(); group != nullptr && group->IsInWork(car))
            return group->RecordKey();
        return "nowhere";
    }
    /// Ends the run at a frame boundary and starts the next on the same store, stepping only until the stored
    /// cars are back (before anything moves them on).
    void RestartUntilRestored() {
        Relaunch(engine::Date{2026, 3, 15});
        ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr);
        RunUntil([this] { return !Cars().empty(); }, 60);
    }
    int MoneyOnTheGround() const {
        int sum = 0;
        for (const game::Money* m : runtime->FindObjectsOfType<game::Money>())
            sum += m->money;
        return sum;
    }
};

struct Moment {
    const char* name;
    CarStatus status;
    const char* sticker;
    // Sets the car going; then the run stops on the first frame `reached` holds.
    void (*start)(LineRecords&, CarItem*);
    bool (*reached)(LineRecords&, CarItem*);
    const char* keptIn;  // where the next start finds it
    CarStatus statusAfter;
};

void ToTheWash(LineRecords& t, CarItem* car) {
    ASSERT_TRUE(t.Lot(InLot)->PlaceParked(car));
}
void OffTheTrailerIntoTheShop(LineRecords& t, CarItem* car) {
    t.Board(car);
    ASSERT_TRUE(t.RunUntil([car] { return !car->IsMoving; }));
    t.Lot(ShopLot)->MoveIn(t.Trailer());
}
void OntoTheTrailer(LineRecords& t, CarItem* car) {
    game::ParkingControl* out = t.Lot(OutLot);
    ASSERT_TRUE(out->PlaceParked(car));
    out->RemoveOnly(car);
    t.Board(car);
}
void IntoTheCrusher(LineRecords& t, CarItem* car) {
    t.Crusher()->AddDestoryCar(car);
}

bool OnItsWayToTheStation(LineRecords& t, CarItem* car) {
    return t.Station()->IsWorking && car->IsMoving && t.Station()->washingCarItem.Get() == nullptr;
}
bool InWorkDirty(LineRecords& t, CarItem* car) {
    return t.Station()->washingCarItem.Get() == car && car->carStatus == CarStatus::Dirty;
}
bool InWorkClean(LineRecords& t, CarItem* car) {
    return t.Station()->washingCarItem.Get() == car && car->carStatus == CarStatus::Clean;
}
bool DrivingIntoTheOutLot(LineRecords& t, CarItem* car) {
    const auto arriving = t.Lot(OutLot)->ArrivingCars();
    return std::find(arriving.begin(), arriving.end(), car) != arriving.end();
}
bool ClimbingOff(LineRecords& t, CarItem* car) {
    return car->IsMoving && t.Trailer()->GetCarOnSeat(0) == nullptr && !t.Lot(ShopLot)->Holds(car);
}
bool DrivingIntoTheShopLot(LineRecords& t, CarItem* car) {
    const auto arriving = t.Lot(ShopLot)->ArrivingCars();
    return std::find(arriving.begin(), arriving.end(), car) != arriving.end();
}
bool ClimbingOn(LineRecords& t, CarItem* car) {
    return car->IsMoving && t.Trailer()->GetCarOnSeat(0) == car;
}
bool Seated(LineRecords& t, CarItem* car) {
    return !car->IsMoving && t.Trailer()->GetCarOnSeat(0) == car;
}
bool DrivingIntoTheCrusher(LineRecords& t, CarItem*) {
    return t.Crusher()->movingCar == 1;
}
bool UnderThePress(LineRecords& t, CarItem*) {
    return t.Crusher()->isWorking;
}

const Moment Moments[] = {
    {"DrivingToTheStation", CarStatus::Dirty, "", ToTheWash, OnItsWayToTheStation, InLot, CarStatus::Dirty},
    {"InWorkBeforeHalfWay", CarStatus::Dirty, "", ToTheWash, InWorkDirty, InLot, CarStatus::Dirty},
    {"InWorkAfterHalfWay", CarStatus::Dirty, "", ToTheWash, InWorkClean, OutLot, CarStatus::Clean},
    {"DrivingIntoTheOutLot", CarStatus::Dirty, "", ToTheWash, DrivingIntoTheOutLot, OutLot, CarStatus::Clean},
    {"ClimbingOffTheTrailer", CarStatus::Sticked, "Ice", OffTheTrailerIntoTheShop, ClimbingOff, "trailer",
     CarStatus::Sticked},
    {"DrivingOffTheTrailerIntoALot", CarStatus::Sticked, "Ice", OffTheTrailerIntoTheShop,
     DrivingIntoTheShopLot, ShopLot, CarStatus::Sticked},
    {"ClimbingOntoTheTrailer", CarStatus::Clean, "", OntoTheTrailer, ClimbingOn, "trailer", CarStatus::Clean},
    {"SeatedOnTheTrailer", CarStatus::Clean, "", OntoTheTrailer, Seated, "trailer", CarStatus::Clean},
    {"DrivingIntoTheCrusher", CarStatus::Sticked, "Ice", IntoTheCrusher, DrivingIntoTheCrusher, "crusher",
     CarStatus::Sticked},
    {"UnderThePress", CarStatus::Painted, "", IntoTheCrusher, UnderThePress, "crusher", CarStatus::Painted},
};

// Names the moment in failures (instead of its bytes).
void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

class LineRecordsTest : public LineRecords, public ::testing::WithParamInterface<Moment> {};

TEST_P(LineRecordsTest, AGameEndedAtThisMomentFindsTheCarOnceWhereItBelongs) {
    const Moment& m = GetParam();
    SetUpLine();
    CarItem* car = MakeCar(m.status, m.sticker);
    ASSERT_NE(car, nullptr);
    m.start(*this, car);
    ASSERT_TRUE(RunUntil([&] { return m.reached(*this, car); })) << "the moment never came";

    RestartUntilRestored();
    std::vector<CarItem*> cars = Cars();
    ASSERT_EQ(cars.size(), 1u) << "lost or doubled";
    CarItem* back = cars.front();
    EXPECT_EQ(Where(back), m.keptIn);
    EXPECT_EQ(back->carStatus, m.statusAfter);
    EXPECT_EQ(back->theStickerName, m.sticker);
    EXPECT_EQ(back->price, Price);
    if (std::string(m.keptIn) == "trailer") {
        EXPECT_EQ(Trailer()->GetCarOnSeat(0), back) << "seated";
        EXPECT_FALSE(back->IsMoving);
    }

    // The line goes on from there; a crushed car pays its tenth once.
    const int before = MoneyOnTheGround();
    Frames(30);
    EXPECT_EQ(Cars().size(), 1u);
    if (std::string(m.keptIn) == "crusher") {
        const engine::Ref<CarItem> crushed(back);
        ASSERT_TRUE(RunUntil([&] { return crushed.Get() == nullptr; }, 600));
        EXPECT_EQ(MoneyOnTheGround() - before, Price / 10);
        RestartUntilRestored();
        EXPECT_TRUE(Cars().empty()) << "a crushed car stays crushed";
    }
}

std::string MomentName(const ::testing::TestParamInfo<Moment>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Moments, LineRecordsTest, ::testing::ValuesIn(Moments), MomentName);

class LineRecordsLoadTest : public LineRecords {};

TEST_F(LineRecordsLoadTest, OldRecordsDrawAPriceAndBadEntriesOfTheNewRecordsAreSkippedOneByOne) {
    SetUpLine();
    // A lot record of the old game (no prices), one with a price, and the new records each with one entry
    // that names no model of the catalogue.
    engine::Prefs::SetString(OutLot,
                             R"({"id":"WashFactory1ParkingOut","CarData":[)"
                             R"({"carName":"Otter-6-teal","carStatus":2,"stickerName":""},)"
                             R"({"carName":"Otter-6-teal","carStatus":2,"stickerName":"","price":0}]})");
    engine::Prefs::SetString(ShopLot,
                             R"({"id":"Sold1ParkingIn","CarData":[)"
                             R"({"carName":"Otter-6-teal","carStatus":4,"stickerName":"","price":1290}]})");
    const std::string group = game::PrefKeys::StationCars("WashFactory1");
    engine::Prefs::SetString(group, R"({"id":"WashFactory1WorkStation","CarData":[{"carName":"Gone-1"},)"
                                    R"({"carName":"Otter-6-teal","carStatus":0,"price":900}],)"
                                    R"("WorkedCarData":[{"carName":"Otter-6-teal","carStatus":2,"price":)"
                                    R"(800},"junk"]})");
    engine::Prefs::SetString(game::PrefKeys::TrailerCars,
                             R"({"id":"TruckTrailerCars","CarData":[{"carName":"Gone-2"},)"
                             R"({"carName":"Otter-6-teal","carStatus":6,"stickerName":"Ice","price":700}]})");
    engine::Prefs::SetString(game::PrefKeys::CrusherCars("DestroyerFactory1"),
                             R"({"id":"DestroyerFactory1Queue","CarData":[{"carName":"Otter-6-teal",)"
                             R"("carStatus":77},{"carName":"Otter-6-teal","carStatus":0,"price":600}]})");

    RestartUntilRestored();
    std::vector<std::string> found;
    for (CarItem* car : Cars()) {
        found.push_back(Where(car) + ":" + game::CarStatusName(car->carStatus) + ":" +
                        std::to_string(car->price));
        EXPECT_GT(car->price, 0);
    }
    std::sort(found.begin(), found.end());
    // The old entries fill the out-lot with prices drawn as new ones (the table price times 0.8 to 1.3); the
    // group's worked car, finding no place there, waits in the in-lot instead.
    EXPECT_EQ(
        std::count_if(found.begin(), found.end(),
                      [](const std::string& s) { return s.starts_with(std::string(OutLot) + ":Clean:"); }),
        2);
    std::erase_if(found, [](const std::string& s) { return s.starts_with(OutLot); });
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Sold1ParkingIn:Painted:1290", "WashFactory1ParkingIn:Clean:800",
                         "WashFactory1ParkingIn:Dirty:900", "crusher:Dirty:600", "trailer:Sticked:700"}));
    EXPECT_TRUE(engine::Log::Contains("('Gone-1') is not restored: the catalogue has no such model"));
    EXPECT_TRUE(engine::Log::Contains("('Gone-2') is not restored: the catalogue has no such model"));
    EXPECT_TRUE(engine::Log::Contains("is not restored: status 77 is no car status"));
}

}  // namespace
