/*
 * Checks how a building's name is put together from its value or type, its number and the names of
 * the buildings above it, and how the editing helpers change those parts. Add() builds small
 * object trees by hand and sets the fields after the component is added, so the names are read
 * only once a tree is complete.
 */
#include "game/buildings/BuildingName.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using game::BuildingName;
using game::BuildingNames;
using game::BuildingTypes;

class BuildingNameTest : public testsupport::RuntimeFixture {
  protected:
    BuildingName* Add(const char* objectName, engine::GameObject* parent, BuildingNames what,
                      BuildingTypes type, int no) {
        engine::GameObject* go = runtime->CreateObject(objectName, parent);
        auto* b = go->AddComponent<BuildingName>();
        b->mBuildingName = what;
        b->mBuildType = type;
        b->no = no;
        return b;
    }
};

TEST_F(BuildingNameTest, NamesComeFromTheValueOrTheNearestParentBuilding) {
    BuildingName* factory = Add("Paint", nullptr, BuildingNames::PaintedFactory, BuildingTypes::Factory, 1);
    engine::GameObject* hall = runtime->CreateObject("Hall", &factory->gameObject());
    hall->SetActive(false);
    // A part has no building value of its own, so its name is the parent's name, a dot, its type
    // and its number. The slot below the station repeats this and gets three parts.
    BuildingName* station = Add("Station", hall, BuildingNames::None, BuildingTypes::WorkStation, 2);
    BuildingName* slot =
        Add("Slot", &station->gameObject(), BuildingNames::None, BuildingTypes::ParkingIn, 3);
    BuildingName* shop = Add("Shop", nullptr, BuildingNames::TruckShop, BuildingTypes::Shop, 1);
    BuildingName* lost = Add("Lost", nullptr, BuildingNames::None, BuildingTypes::ParkingOut, 1);
    BuildingName* odd = Add("Odd", nullptr, BuildingNames::JunkYard, BuildingTypes::None, 1);

    EXPECT_EQ(factory->GetBuildingName(), "PaintedFactory1");
    // Found through an inactive parent.
    EXPECT_EQ(station->GetBuildingName(), "PaintedFactory1.WorkStation2");
    EXPECT_EQ(station->parentBuildNameStr, "PaintedFactory1");
    EXPECT_EQ(slot->GetBuildingName(), "PaintedFactory1.WorkStation2.ParkingIn3");
    EXPECT_EQ(shop->GetBuildingName(), "TruckShop1");
    EXPECT_EQ(factory->GetParentBuildingName(), "");

    // Drops earlier log lines so that only the two lookups below can produce the expected
    // messages.
    engine::Log::ClearCapture();
    EXPECT_EQ(lost->GetBuildingName(), "");
    EXPECT_TRUE(engine::Log::Contains("Can't find buildingLost"));
    EXPECT_EQ(odd->GetBuildingName(), "");
    EXPECT_TRUE(engine::Log::Contains("Can't find buildingOdd"));
}

TEST_F(BuildingNameTest, EditingHelpersKeepPartsFreeOfABuildingValue) {
    BuildingName* b = Add("ParkingIn12", nullptr, BuildingNames::Sold, BuildingTypes::Shop, 1);
    // SetNo takes the number from the digits that end the object's name: ParkingIn12 replaces the
    // 1 with 12.
    b->SetNo();
    EXPECT_EQ(b->no, 12);
    b->SetBuildType(BuildingTypes::ParkingIn);
    EXPECT_EQ(b->mBuildingName, BuildingNames::None);
    // Both objects resolve to Sold1, which is the duplicate the report must name.
    BuildingName* first = Add("A", nullptr, BuildingNames::Sold, BuildingTypes::Shop, 1);
    Add("B", nullptr, BuildingNames::Sold, BuildingTypes::Shop, 1);
    (void)first;
    engine::Log::ClearCapture();
    BuildingName::TestShowAllName();
    EXPECT_TRUE(engine::Log::Contains("Duplicate name:Sold1"));
}

}  // namespace
