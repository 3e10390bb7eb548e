/*
 * Checks how game records travel between their structs and the preference store. SaveData writes a
 * record as JSON text under its id, and LoadData reads the text under a key back into a fresh
 * record. The tests compare the stored text itself as well as the loaded fields, then feed in
 * missing, unreadable and partly wrong texts. Loading yields a usable record in each of these
 * cases, and text that cannot be read at all is kept under the key with ".corrupt" added.
 */
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/CarPartStorageDataEntity.h"
#include "game/core/CrashedCarStorageDataEntity.h"
#include "game/core/CreateCarStorageDataEntity.h"
#include "game/core/StorageDataEntity.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using engine::Prefs;
using game::DataManager;

class DataManagerTest : public testsupport::GameDataFixture {};

TEST_F(DataManagerTest, RecordsAreStoredAsCompactJsonUnderTheirIdAndReadBack) {
    game::CarPartStorageDataEntity parts;
    parts.id = "TruckStorage";
    parts.CarPartData = {2, 2, 3};
    parts.SaveData();
    // The exact text is compared, not just the round trip, because saves already on a player's
    // device depend on these field names.
    EXPECT_EQ(Prefs::GetString("TruckStorage"), R"({"id":"TruckStorage","CarPartData":[2,2,3]})");
    EXPECT_EQ(DataManager::LoadData<game::CarPartStorageDataEntity>("TruckStorage").CarPartData,
              parts.CarPartData);

    game::CrashedCarStorageDataEntity wrecks;
    wrecks.id = "CrashGround1";
    wrecks.CrashedCarData = {{"Flora-8-blue", 2}, {"Halley", 0}};
    wrecks.SaveData();
    EXPECT_EQ(Prefs::GetString("CrashGround1"),
              R"({"id":"CrashGround1","CrashedCarData":[{"carName":"Flora-8-blue","color":2},)"
              R"({"carName":"Halley","color":0}]})");
    EXPECT_EQ(DataManager::LoadData<game::CrashedCarStorageDataEntity>("CrashGround1").CrashedCarData,
              wrecks.CrashedCarData);

    game::StorageDataEntity lot;
    lot.id = "CarShop1";
    // Only four fields are given here, yet the stored text also holds "space":0, since fields left
    // at their default are written too.
    lot.CarData = {{"Halley", 3, "Ice", 1290}, {"Flora-8-blue", 0, "", 0}};
    lot.SaveData();
    EXPECT_EQ(
        Prefs::GetString("CarShop1"),
        R"({"id":"CarShop1","CarData":[{"carName":"Halley","carStatus":3,"stickerName":"Ice","price":1290,"space":0},)"
        R"({"carName":"Flora-8-blue","carStatus":0,"stickerName":"","price":0,"space":0}]})");
    const auto lotBack = DataManager::LoadData<game::StorageDataEntity>("CarShop1");
    EXPECT_EQ(lotBack.id, "CarShop1");
    EXPECT_EQ(lotBack.CarData, lot.CarData);

    game::CreateCarStorageDataEntity made;
    made.id = "NewCarParking1";
    // Just the name is given; space and price are stored as 0. Their order in the text is the
    // reverse of that in the StorageDataEntity record above.
    made.CarData = {{"Halley"}};
    made.SaveData();
    EXPECT_EQ(Prefs::GetString("NewCarParking1"),
              R"({"id":"NewCarParking1","CarData":[{"carName":"Halley","space":0,"price":0}]})");
    EXPECT_EQ(DataManager::LoadData<game::CreateCarStorageDataEntity>("NewCarParking1").CarData,
              made.CarData);
}

// The id is the storage key, so a record without one has nowhere to go: SaveData logs an error and
// leaves the store empty.
TEST_F(DataManagerTest, ARecordWithoutIdIsNotStored) {
    game::CarPartStorageDataEntity parts;
    parts.CarPartData = {1};
    parts.SaveData();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(engine::Log::Contains("SaveData Parameter Error empty id"));
}

// A missing record is the normal state of a new game, not damage, so no ".corrupt" copy is made.
// The id comes back empty, and the owner has to set it before saving.
TEST_F(DataManagerTest, AMissingRecordLoadsNewAndEmpty) {
    const auto lot = DataManager::LoadData<game::StorageDataEntity>("CarShop1");
    EXPECT_TRUE(lot.id.empty());
    EXPECT_TRUE(lot.CarData.empty());
    EXPECT_FALSE(Prefs::HasKey("CarShop1.corrupt"));
}

TEST_F(DataManagerTest, AnUnreadableRecordLoadsEmptyAndItsTextIsKeptAside) {
    // The cases fail at different depths: text that breaks off in the middle, valid JSON whose top
    // level is not an object, and a stored value that is an integer instead of a string.
    const std::pair<const char*, void (*)()> cases[] = {
        {"malformed JSON", [] { Prefs::SetString("CarShop1", R"({"id":"CarShop1","CarData":[{"carN)"); }},
        {"an array", [] { Prefs::SetString("CarShop1", "[1,2,3]"); }},
        {"a number of another kind", [] { Prefs::SetInt("CarShop1", 5); }},
    };
    for (const auto& [what, write] : cases) {
        SCOPED_TRACE(what);
        // Clears the ".corrupt" copy of the previous case, which could otherwise be mistaken for
        // the one expected now.
        store->DeleteAll();
        write();
        // ValueText is used because the last case stores an integer; the copy kept aside is
        // expected to equal this text for all three kinds.
        const std::string before = store->ValueText("CarShop1").value_or("");
        engine::Log::ClearCapture();

        auto lot = DataManager::LoadData<game::StorageDataEntity>("CarShop1");
        EXPECT_TRUE(lot.id.empty());
        EXPECT_TRUE(lot.CarData.empty());
        EXPECT_EQ(Prefs::GetString("CarShop1.corrupt"), before);
        EXPECT_TRUE(engine::Log::Contains("Record 'CarShop1' is not readable"));

        // The owner starts over and saves; the old text survives beside it.
        lot.id = "CarShop1";
        lot.SaveData();
        EXPECT_EQ(Prefs::GetString("CarShop1"), R"({"id":"CarShop1","CarData":[]})");
        EXPECT_EQ(Prefs::GetString("CarShop1.corrupt"), before);
    }
}

// Damage is contained at the smallest level. The bare 5 is not an object and is dropped, leaving
// two of three elements; "clean" is not a number, so that carStatus stays 0 while the name and
// sticker around it still load. The unknown field "extra" is ignored.
TEST_F(DataManagerTest, BadFieldsAndElementsAreSkippedAndTheRestLoads) {
    Prefs::SetString("CarShop1",
                     R"({"id":"CarShop1","CarData":[{"carName":"Halley","carStatus":2,"stickerName":""},)"
                     R"(5,{"carName":"Flora-8-blue","carStatus":"clean","stickerName":"Ice"}],"extra":1})");
    const auto lot = DataManager::LoadData<game::StorageDataEntity>("CarShop1");
    ASSERT_EQ(lot.CarData.size(), 2u);
    EXPECT_EQ(lot.CarData[0].carName, "Halley");
    EXPECT_EQ(lot.CarData[0].carStatus, 2);
    EXPECT_EQ(lot.CarData[1].carName, "Flora-8-blue");
    EXPECT_EQ(lot.CarData[1].carStatus, 0);
    EXPECT_EQ(lot.CarData[1].stickerName, "Ice");
    EXPECT_EQ(lot.CarData[0].price, 0) << "a record written before prices were kept has none";
    // Skipping single fields or elements does not count as an unreadable record, so nothing is
    // kept aside.
    EXPECT_FALSE(Prefs::HasKey("CarShop1.corrupt"));

    // The string "2" and the fraction 3.5 are dropped rather than converted, so [1,"2",3.5,2]
    // loads as 1 and 2.
    Prefs::SetString("TruckStorage", R"({"id":"TruckStorage","CarPartData":[1,"2",3.5,2]})");
    EXPECT_EQ(DataManager::LoadData<game::CarPartStorageDataEntity>("TruckStorage").CarPartData,
              (std::vector<int>{1, 2}));
}

// The key wins over the id in the text. SaveData stores under the id, so a record loaded from
// CarShop1 that kept the id CarShop2 would overwrite the other shop at its next save. A text
// without an id gets the key as well, and its cars still load.
TEST_F(DataManagerTest, ARecordStaysUnderTheKeyItWasFoundUnder) {
    Prefs::SetString("CarShop1", R"({"id":"CarShop2","CarData":[{"carName":"Halley"}]})");
    Prefs::SetString("CarShop3", R"({"CarData":[{"carName":"Halley"}]})");
    EXPECT_EQ(DataManager::LoadData<game::StorageDataEntity>("CarShop1").id, "CarShop1");
    EXPECT_TRUE(engine::Log::Contains("carried the id 'CarShop2'"));
    const auto third = DataManager::LoadData<game::StorageDataEntity>("CarShop3");
    EXPECT_EQ(third.id, "CarShop3");
    EXPECT_EQ(third.CarData.size(), 1u);
}

}  // namespace
