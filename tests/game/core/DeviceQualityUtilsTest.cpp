// The device class rule: SDK level to quality class to the engine's quality level and frame-rate target.

#include "game/core/DeviceQualityUtils.h"

#include <gtest/gtest.h>

#include "engine/core/QualitySettings.h"
#include "game/platform/desktop/DesktopBridge.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

using Quality = game::DeviceQualityUtils::QualityType;

// One row of the rule: the SDK level going in, the quality class it maps to, and the two engine
// settings that follow from that class.
struct LevelCase {
    int sdkLevel;
    Quality quality;
    int engineLevel;
    int frameRate;
};

// The rows sit on both sides of each boundary: 24 is the last Low and 25 the first Middle, 28 the
// last Middle and 29 the first Best. Only -1 means not reported and gives Middle; another negative
// such as -7 is Low like any small number.
const LevelCase Levels[] = {
    {-1, Quality::Middle, 1, 60}, {0, Quality::Low, 0, 30},     {19, Quality::Low, 0, 30},
    {24, Quality::Low, 0, 30},    {25, Quality::Middle, 1, 60}, {28, Quality::Middle, 1, 60},
    {29, Quality::Best, 2, 60},   {34, Quality::Best, 2, 60},   {-7, Quality::Low, 0, 30},
};

TEST(DeviceQualityUtilsTest, SdkLevelsMapToQualityAndFrameRate) {
    for (const LevelCase& c : Levels) {
        const Quality q = game::DeviceQualityUtils::QualityForSdkLevel(c.sdkLevel);
        EXPECT_EQ(q, c.quality) << c.sdkLevel;
        const auto engineQuality = game::DeviceQualityUtils::EngineQualityFor(q);
        EXPECT_EQ(engineQuality.qualityLevel, c.engineLevel) << c.sdkLevel;
        EXPECT_EQ(engineQuality.targetFrameRate, c.frameRate) << c.sdkLevel;
    }
}

class DeviceQualityFromThePlatform : public testsupport::PlatformFixture {};

TEST_F(DeviceQualityFromThePlatform, TheBridgesSdkLevelSetsTheEngine) {
    struct Case {
        int sdkLevel;
        int engineLevel;
        int frameRate;
    };
    for (const Case c : {Case{24, 0, 30}, Case{28, 1, 60}, Case{30, 2, 60}, Case{-1, 1, 60}}) {
        // The level is set on the bridge before MakeApp, so the application exists with this level
        // by the time GetDeviceQuality asks for it.
        game::DesktopPlatform::Bridge()->SetSdkVersion(c.sdkLevel);
        MakeApp();
        game::DeviceQualityUtils::Apply(game::DeviceQualityUtils::GetDeviceQuality());
        EXPECT_EQ(engine::QualitySettings::QualityLevel(), c.engineLevel) << c.sdkLevel;
        EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), c.frameRate) << c.sdkLevel;
    }
}

// This test uses no fixture and so makes no application; the result is the same Middle that an SDK
// level of -1 gives.
TEST(DeviceQualityNoApplication, CountsAsNotReported) {
    EXPECT_EQ(game::DeviceQualityUtils::GetDeviceQuality(), Quality::Middle);
}

}  // namespace
