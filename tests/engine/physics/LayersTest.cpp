// Layers: the built-in names, names from data, and masks.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace {

using engine::Layers;

// Checks the lookup between layer names and numbers in both directions, the bit masks built from
// names, and the answers to bad input. The name table and the log capture are static and outlive a
// test, so names are reset both before and after each one, and the capture is emptied first so
// that a message found in it comes from this test.
class LayersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        Layers::ResetNames();
    }
    void TearDown() override {
        Layers::ResetNames();
        engine::Log::SetEcho(true);
    }
};

TEST_F(LayersTest, BuiltInsNamesFromDataAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(Layers::NameToLayer("IgnoreRaycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");

    Layers::SetNames({"", "", "", "", "", "", "", "", "Ground", "Car"});
    EXPECT_EQ(Layers::NameToLayer("Ground"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Car");
    EXPECT_EQ(Layers::LayerToName(0), "Default") << "empty entries keep the built-in names";
    // Bit n stands for layer n: Ground is 8 and Default 0, giving 256 + 1 = 257. An unknown name
    // adds no bit and is logged.
    EXPECT_EQ(Layers::GetMask({"Ground", "Default"}), (1u << 8) | 1u);
    EXPECT_EQ(Layers::GetMask({"Nope"}), 0u);
    EXPECT_TRUE(engine::Log::Contains("unknown layer 'Nope'"));

    // Names from data replace the previous ones.
    Layers::SetNames({"", "", "", "", "", "", "", "", "Road"});
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Road");

    // Out of range: 40 is logged.
    Layers::SetName(40, "Far");
    EXPECT_TRUE(engine::Log::Contains("no layer 40"));
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

}  // namespace
