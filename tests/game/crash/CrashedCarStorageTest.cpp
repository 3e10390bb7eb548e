/*
 * Drives a wreck pile through saving, loading and filling up, comparing the live pile with the
 * text stored under its key. Making a pile loads whatever record that key holds, so a test either
 * relaunches the run or writes the record itself before it calls MakePile. NamesAndColours turns
 * the loaded wrecks into plain strings for comparison. The last test joins the pile to truck cargo
 * and a crushing truck, to show that room is refused and then given back.
 */
#include "game/crash/CrashedCarStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/PrefKeys.h"
#include "tests/game/crash/CrashFixture.h"

namespace {

using game::CrashedCar;

class CrashedCarStorageTest : public crashtest::CrashFixture {
  protected:
    // Gives "name:colour" strings in pile order, so that comparing two lists also catches wrecks
    // that changed places.
    std::vector<std::string> NamesAndColours() const {
        std::vector<std::string> out;
        for (const CrashedCar* car : pile->Cars())
            out.push_back(car->gameObject().Name() + ":" + std::to_string(car->GetMatColor()));
        return out;
    }
};

TEST_F(CrashedCarStorageTest, WrecksComeBackAfterARestartOneAboveTheOtherWithTheirColours) {
    MakePile();
    const std::vector<std::pair<std::string, int>> wrecks = {
        {"Marlow-5-white", 4}, {"Cobalt-2-blue", 7}, {"Florence-3122", 2}};
    for (const auto& [name, color] : wrecks)
        pile->AddCar(CrashedCar::Create(name, color, nullptr, {0, 1, 0}, 0));
    // Counted before a frame has run: AddCar takes the place at once, leaving 20 - 3 = 17 of the
    // default capacity.
    EXPECT_EQ(pile->CurrentCount, 3);
    EXPECT_EQ(pile->GetEmptyCount(), 17);
    const std::string record =
        R"({"id":"TestWreckPile","CrashedCarData":[{"carName":"Marlow-5-white","color":4},)"
        R"({"carName":"Cobalt-2-blue","color":7},{"carName":"Florence-3122","color":2}]})";
    // Written at once, mid-hop: a game ended now finds the wrecks on the pile.
    EXPECT_EQ(Stored(PileKey), record);

    // The relaunch sets up only the managers and the floor. MakePile has to follow, both to load
    // the record and to point `pile` at an object of the new run.
    Relaunch(engine::Date{2026, 3, 15});
    MakePile();
    EXPECT_EQ(pile->CurrentCount, 3);
    EXPECT_EQ(NamesAndColours(),
              (std::vector<std::string>{"Marlow-5-white:4", "Cobalt-2-blue:7", "Florence-3122:2"}));
    const std::vector<CrashedCar*> cars = pile->Cars();
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cars[i]->gameObject().Parent(), &pile->gameObject());
        // Loaded wrecks start at heights 3, 5 and 7 above the pile. This is read before a frame
        // runs, since their bodies are not kinematic and would begin to fall.
        EXPECT_FLOAT_EQ(cars[i]->transform().LocalPosition().y, 3.0f + 2.0f * static_cast<float>(i));
        EXPECT_FALSE(cars[i]->isTransStatus);
        EXPECT_FALSE(cars[i]->rb->isKinematic);
        EXPECT_EQ(cars[i]->crashedCarStorage.Get(), pile);
    }
    // Loading changes nothing in the record; the wrecks then settle on the floor.
    EXPECT_EQ(Stored(PileKey), record);
    RunFor(4);
    for (const CrashedCar* car : pile->Cars()) {
        EXPECT_GT(car->transform().Position().y, -0.5f);
        // The second and third wrecks started at 5 and 7, so this bound holds only if they have
        // come down.
        EXPECT_LT(car->transform().Position().y, 4.5f);
    }
}

TEST_F(CrashedCarStorageTest, BadRecordsKeepEveryWreckThatCanBeMade) {
    struct Case {
        const char* what;
        std::string stored;
        int capacity;
        std::vector<std::string> expected;
        bool rewritten;
    };
    const std::string a = R"({"carName":"Marlow-5-white","color":4})";
    const std::string b = R"({"carName":"Saber-1-red","color":1})";
    auto record = [](const std::string& entries) {
        return R"({"id":"TestWreckPile","CrashedCarData":[)" + entries + "]}";
    };
    // `rewritten` separates two outcomes: a named or nameless entry that makes no wreck is dropped
    // from the stored record, while unreadable text, a stray number or too many wrecks leave the
    // text as it was.
    const std::vector<Case> cases = {
        {"text that is not a record", "{not json", 20, {}, false},
        {"an unknown model among known ones",
         record(a + R"(,{"carName":"Nope-1","color":3},)" + b),
         20,
         {"Marlow-5-white:4", "Saber-1-red:1"},
         true},
        {"an entry without a name",
         record(a + R"(,{"carName":"","color":3})"),
         20,
         {"Marlow-5-white:4"},
         true},
        {"an entry of the wrong type",
         record(a + R"(,7,)" + b),
         20,
         {"Marlow-5-white:4", "Saber-1-red:1"},
         false},
        {"more wrecks than the pile holds",
         record(a + "," + b + "," + a),
         2,
         {"Marlow-5-white:4", "Saber-1-red:1", "Marlow-5-white:4"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::SetString(PileKey, c.stored);
        MakePile(c.capacity);
        EXPECT_EQ(NamesAndColours(), c.expected);
        EXPECT_EQ(pile->CurrentCount, static_cast<int>(c.expected.size()));
        // Loading does not cut the list to the capacity: three wrecks in a pile of two are kept,
        // so the test is for zero or less, not for exactly zero.
        EXPECT_EQ(pile->GetEmptyCount() <= 0, static_cast<int>(c.expected.size()) >= c.capacity);
        if (c.rewritten) {
            // What could not be made leaves the record; everything else stays.
            std::string entries;
            for (const CrashedCar* car : pile->Cars())
                entries += (entries.empty() ? "" : ",") + std::string(R"({"carName":")") +
                           car->gameObject().Name() + R"(","color":)" + std::to_string(car->GetMatColor()) +
                           "}";
            EXPECT_EQ(Stored(PileKey), record(entries));
        } else {
            EXPECT_EQ(Stored(PileKey), c.stored);
        }
        // Unreadable text must also be found under a key of its own, apart from the pile's record.
        if (c.stored == "{not json") {
            EXPECT_EQ(Stored(game::PrefKeys::CorruptRecord(PileKey)), c.stored);
        }
        // Removed at once rather than at a later frame, so that two piles never share PileKey.
        runtime->DestroyImmediate(&pile->gameObject());
        engine::Prefs::DeleteKey(PileKey);
    }
}

TEST_F(CrashedCarStorageTest, AFullPileTakesNoMoreFromTheTrucksAndABrokenWreckFreesAPlace) {
    MakePile(2);
    game::CrashTruck* truck = MakeCrashTruck(5);
    CrashedCar* first = WreckOnPile();
    WreckOnPile();
    EXPECT_EQ(pile->GetEmptyCount(), 0);
    std::vector<engine::Ref<CrashedCar>> cargo{
        engine::Ref<CrashedCar>(CrashedCar::Create(Model, 1, nullptr, {}, 0))};
    EXPECT_FALSE(game::CrashCarCargo::UnloadWhileRoom(cargo, pile));
    EXPECT_EQ(pile->CurrentCount, 2);
    // Damage 5 equals a wreck's full life, so one hit breaks it, and its place must be free as
    // soon as the call returns, with no frame in between.
    EXPECT_TRUE(first->HitByCrashTruck(Roller(truck)));
    EXPECT_EQ(pile->CurrentCount, 1);
    EXPECT_TRUE(game::CrashCarCargo::UnloadWhileRoom(cargo, pile));
    EXPECT_EQ(pile->CurrentCount, 2);
}

}  // namespace
