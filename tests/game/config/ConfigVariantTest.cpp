/*
 * Checks how a table family resolves to its base, B or C table, first as a bare rule over the two
 * switches and then with rows read from tables. The table tests hand their texts to SetText, which
 * also resets the config, so the texts must be in place before the first Tem or Lis.
 */
#include "game/config/ConfigVariant.h"

#include <gtest/gtest.h>

#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/TaskTemplateC.h"
#include "tests/game/config/ConfigTestFixture.h"

namespace game {
namespace {

using Choice = ConfigVariant::Choice;

// configNew is decided first and leads to C or, when the family has no C, straight to Base: {true,
// true, true, false} gives Base although B exists and is switched on. configB counts only while
// configNew is off.
TEST(ConfigVariantTest, TheSwitchesPickATableTheFamilyHas) {
    struct Case {
        bool configNew, configB, hasB, hasC;
        Choice expected;
    };
    const Case cases[] = {
        {false, false, true, true, Choice::Base}, {true, false, true, true, Choice::C},
        {true, true, true, true, Choice::C},      {false, true, true, true, Choice::B},
        {true, false, false, true, Choice::C},    {true, true, true, false, Choice::Base},
        {false, true, false, true, Choice::Base}, {true, false, false, false, Choice::Base},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigVariant::Choose(c.configNew, c.configB, c.hasB, c.hasC), c.expected)
            << c.configNew << c.configB << c.hasB << c.hasC;
    }
    EXPECT_EQ(ConfigVariant::Current(true, true), Choice::Base) << "both switches are off in this build";
}

using ConfigVariantTableTest = ConfigTestFixture;

TEST_F(ConfigVariantTableTest, AVariantRowIsCopiedIntoABaseRecord) {
    SetText("CarTemplate", "Flora%^%0%^%800%^%False%^%0");
    SetText("CarTemplateB", "Flora%^%2%^%900%^%True%^%7");
    const std::shared_ptr<const CarTemplateB> variant = CarTemplateB::Tem("Flora");
    ASSERT_NE(variant, nullptr);

    const std::shared_ptr<const CarTemplate> copy = ConfigVariant::ToBase<CarTemplate>(variant);
    ASSERT_NE(copy, nullptr);
    // The addresses are compared as void pointers because the two record types differ; unequal
    // addresses show that the row was copied, not cast.
    EXPECT_NE(static_cast<const void*>(copy.get()), static_cast<const void*>(variant.get()));
    EXPECT_EQ(copy->key, "Flora");
    EXPECT_EQ(copy->classno, 2);
    EXPECT_EQ(copy->price, 900);
    EXPECT_TRUE(copy->isTaskLock);
    EXPECT_EQ(copy->taskNo, 7);

    const auto base = CarTemplate::Tem("Flora");
    EXPECT_EQ(ConfigVariant::ToBase<CarTemplate>(base), base) << "a base row is handed out as it is";
    EXPECT_EQ(ConfigVariant::ToBase<CarTemplate>(CarTemplateC::Tem("Flora")), nullptr);
}

TEST_F(ConfigVariantTableTest, TheLiveTableIsTheBaseTable) {
    SetText("CarTemplate", "Flora%^%0%^%800%^%False%^%0");
    SetText("CarTemplateB", "Flora%^%2%^%900%^%True%^%7");
    SetText("TaskTemplate", "1%^%WashCar%^%0%^%3%^%100%^%%^%%^%0%^%");
    // This table has two rows and the base table one, so the size check below already tells which
    // of them was read.
    SetText("TaskTemplateC", "1%^%Sell%^%0%^%3%^%100%^%%^%%^%0%^%%-%2%^%Sell%^%0%^%3%^%100%^%%^%%^%0%^%");
    const auto car = ConfigVariant::Tem<CarTemplate, CarTemplateB, CarTemplateC>("Flora");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->price, 800);
    EXPECT_EQ(car, CarTemplate::Tem("Flora"));
    // The extra parentheses keep the macro from splitting its arguments at the commas of the
    // template list.
    EXPECT_EQ((ConfigVariant::Tem<CarTemplate, CarTemplateB, CarTemplateC>("Nope")), nullptr);
    const auto tasks = ConfigVariant::Lis<TaskTemplate, NoVariant, TaskTemplateC>();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->taskName, "WashCar");
    EXPECT_FALSE(CarTemplateB::IsSerialized()) << "variant texts are fetched but not parsed";
    EXPECT_FALSE(TaskTemplateC::IsSerialized());
}

}  // namespace
}  // namespace game
