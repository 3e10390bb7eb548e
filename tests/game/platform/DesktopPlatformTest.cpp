// The desktop stand-ins' own rules: the remote settings file, the publisher SDK's delay, the store's
// purchased list across runs and its launch restore, the bridge as a desktop device (and its quit), and where
// the settings come from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/AppOptions.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "game/core/GameData.h"
#include "game/platform/desktop/DesktopBridge.h"
#include "game/platform/desktop/DesktopPublisherSdk.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "game/platform/desktop/RemoteSettingsFile.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Returns the whole file as text, or an empty string if it cannot be opened.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loading from an empty directory gives the defaults and also writes them out. The file is parsed
// again here to show that what was written can be loaded by the next run.
TEST(RemoteSettingsFileTest, MadeWithTheDefaultsWhenMissing) {
    testsupport::ScratchDir data;
    const game::RemoteSettingsFile file = game::RemoteSettingsFile::Load(data.str());
    EXPECT_EQ(file.Value("Test0727"), "A");
    EXPECT_EQ(file.Value("NoTouchInter"), "0");
    EXPECT_EQ(file.Setting("EnableBanner"), false);
    EXPECT_EQ(file.Setting("CanIapByRemote"), true);
    EXPECT_EQ(file.Setting("CanAdsByRemote"), true);
    EXPECT_FALSE(file.TimeBasedGame());
    const auto written = game::RemoteSettingsFile::Parse(Read(data.path() / "remote-settings.json"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->Value("Test0727"), "A");
}

// The three texts fail at different depths: the first is not JSON, the second has a list where an
// object belongs, and the third is well formed with values of the wrong type. In each case the
// user's file must stay byte for byte as it was, and a value must still be found.
TEST(RemoteSettingsFileTest, AMalformedFileIsLeftAloneAndTheDefaultsAreUsed) {
    testsupport::ScratchDir data;
    const auto path = data.path() / "remote-settings.json";
    for (const char* text : {"{not json", R"({"values": []})",
                             R"({"settings": {"EnableBanner": "yes"}, "values": {"Test0727": 7}})"}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load reads it.
        std::ofstream(path) << text;
        const game::RemoteSettingsFile file = game::RemoteSettingsFile::Load(data.str());
        EXPECT_EQ(Read(path), text);
        EXPECT_TRUE(file.Value("Test0727").has_value()) << text;
    }
    // The last one parses: numbers read as their text, a flag that is no flag is skipped.
    const game::RemoteSettingsFile last = game::RemoteSettingsFile::Load(data.str());
    EXPECT_EQ(last.Value("Test0727"), "7");
    EXPECT_FALSE(last.Setting("EnableBanner").has_value());
}

class DesktopPlatformTest : public testsupport::PlatformFixture {};

// Time is scaled to zero before Init, so a delay counted in game time would never end. With a
// delay of 1.5 seconds, the SDK is not ready after 1.4 and is ready after 1.6.
TEST_F(DesktopPlatformTest, ThePublisherSdkIsReadyAfterItsDelayInRealTime) {
    settings.readyDelaySeconds = 1.5;
    Reinstall();
    game::DesktopPublisherSdk* sdk = game::DesktopPlatform::Publisher();
    int ready = 0;
    engine::Connection listen = sdk->ready.Connect([&] { ++ready; });
    runtime->clock().SetTimeScale(0);
    sdk->Init();
    sdk->Init();  // once
    RunFor(1.4);
    EXPECT_FALSE(sdk->IsReady());
    RunFor(0.2);
    EXPECT_TRUE(sdk->IsReady());
    // The second Init neither restarts the delay nor causes a second signal.
    EXPECT_EQ(ready, 1);
}

// Walks through one run with two purchases, then makes the services again on the same data
// directory, which is how a later run finds them.
TEST_F(DesktopPlatformTest, PurchasesAreRememberedAcrossRunsAndNoAdsFollowsThem) {
    testsupport::ScratchDir data;
    settings.dataDir = data.str();
    Reinstall();
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    std::vector<std::string> results;
    // Writes each outcome as one line of text, so a single comparison covers the product, the
    // result, the reason and the order.
    auto record = [&](const std::string& id, bool ok, const std::string& reason) {
        results.push_back(id + (ok ? " bought" : " not bought: " + reason));
    };
    store->Buy("com.kavro.gearhollow.simple.truck", record);
    store->Buy("com.kavro.gearhollow.noads", record);  // the first dialog is still open
    // The open dialog is checked before the product id, so even an unknown id is refused as
    // another purchase in progress.
    store->Buy("com.example.unknown", record);
    ASSERT_TRUE(store->Confirm());
    RunFor(0.1);
    // The two refusals come first because they are answered while the first dialog is still open.
    // The purchase is reported after its confirmation.
    EXPECT_EQ(results, (std::vector<std::string>{
                           "com.kavro.gearhollow.noads not bought: another purchase is in progress",
                           "com.example.unknown not bought: another purchase is in progress",
                           "com.kavro.gearhollow.simple.truck bought"}));
    // Buying the truck does not remove the adverts, but the package below does, although its id is
    // not the no-adverts product itself.
    EXPECT_FALSE(store->IsNoAds());
    store->Buy("com.kavro.gearhollow.superpackage", record);
    store->Confirm();
    RunFor(0.1);
    EXPECT_TRUE(store->IsNoAds());

    Reinstall();  // a later run
    // Fetched again because Reinstall has replaced the services, so the earlier pointer must not
    // be used from here on.
    game::DesktopPurchaseStore* again = game::DesktopPlatform::Store();
    EXPECT_EQ(again->PurchasedProductIds(), (std::vector<std::string>{"com.kavro.gearhollow.simple.truck",
                                                                      "com.kavro.gearhollow.superpackage"}));
    EXPECT_TRUE(again->IsNoAds());
    bool restored = false;
    engine::Connection listen = again->restoreFinished.Connect([&](bool ok) { restored = ok; });
    again->RestorePurchases();
    RunFor(0.1);
    EXPECT_TRUE(restored);
}

TEST_F(DesktopPlatformTest, TheLaunchRestoreEndsWithTheCatalogueAndLateListenersHearIt) {
    testsupport::ScratchDir data;
    // Written before Reinstall, so the store that is made there finds a purchase from an earlier
    // run.
    std::ofstream(data.path() / "desktop-store.json") << R"({"purchased": ["com.kavro.gearhollow.noads"]})";
    settings.dataDir = data.str();
    Reinstall();
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    int early = 0;
    // A success adds 1 and a failure 100, so a total of 1 means exactly one restore that
    // succeeded.
    engine::Connection listen = store->restoreFinished.Connect([&](bool ok) { early += ok ? 1 : 100; });
    EXPECT_FALSE(store->IsCatalogueReady());  // the first use starts both
    RunFor(0.4);
    // The launch restore has no result yet at 0.4 seconds and has one by 0.6. Until then the
    // result is empty, which is different from a failed restore.
    EXPECT_FALSE(store->LaunchRestoreResult().has_value());
    RunFor(0.2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(store->LaunchRestoreResult(), true);

    // A listener made later (the game scene's managers) hears the launch restore at once, and later ones too.
    engine::GameObject* owner = runtime->CreateObject("Listener");
    std::vector<bool> late;
    // The listener is tied to the owner object. It is called inside this very call, because the
    // launch restore is already over.
    store->OnRestoreFinished(owner, [&](bool ok) { late.push_back(ok); });
    EXPECT_EQ(late, std::vector<bool>{true});
    store->RestorePurchases();
    RunFor(0.1);
    EXPECT_EQ(late, (std::vector<bool>{true, true}));
    EXPECT_EQ(early, 2);
    // Once the owner is destroyed and a frame has passed, a further restore must not reach the
    // listener: it writes to a local list, and late stays at two entries.
    runtime->Destroy(owner);
    Frames(1);
    store->RestorePurchases();
    RunFor(0.1);
    EXPECT_EQ(late.size(), 2u);
}

// Buying lasts from the opened dialog to its answer, here a cancel. Passing no callback is
// allowed, both for the cancelled purchase and for the refused one.
TEST_F(DesktopPlatformTest, APurchaseDialogCountsAsBuyingUntilItIsAnswered) {
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    EXPECT_FALSE(store->IsBuying());
    store->Buy("com.kavro.gearhollow.noads", nullptr);
    EXPECT_TRUE(store->IsBuying());
    ASSERT_TRUE(store->Cancel());
    EXPECT_FALSE(store->IsBuying());
    store->Buy("com.example.unknown", nullptr);  // refused: no dialog
    EXPECT_FALSE(store->IsBuying());
}

// Uses a store on disk in place of the fixture's, because only a file can be opened a second time
// to see what has really been committed.
TEST_F(DesktopPlatformTest, QuitAppCommitsTheStoreAndEndsTheRunAfterTheFrame) {
    testsupport::ScratchDir data;
    const std::string path = (data.path() / "prefs.sqlite3").string();
    auto onDisk = engine::PrefStore::Open(path);
    engine::Prefs::SetStore(onDisk.get());
    engine::Prefs::SetInt("coin", 321);
    // The quit is only a request, which the runtime acts on later. The saved values cannot wait
    // for that and are committed within the call.
    game::PlatformServices::Bridge().Call("QuitApp");
    EXPECT_TRUE(runtime->QuitRequested());
    // Another connection sees it before any end of frame.
    EXPECT_EQ(engine::PrefStore::Open(path)->GetInt("coin", -1), 321);
    // The fixture's store goes back before onDisk is destroyed at the end of the test, or the
    // preferences would be left pointing at a dead object.
    engine::Prefs::SetStore(store.get());
}

// A known product has no price until the catalogue has loaded, and an unknown one has none even
// then, so callers must handle an empty price in both cases.
TEST_F(DesktopPlatformTest, TheCatalogueGivesPricesOnceReady) {
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    // This first question also starts the loading, which is over within the 0.6 seconds below.
    EXPECT_FALSE(store->IsCatalogueReady());
    EXPECT_FALSE(store->LocalizedPrice("com.kavro.gearhollow.noads").has_value());
    RunFor(0.6);
    EXPECT_TRUE(store->IsCatalogueReady());
    EXPECT_EQ(store->LocalizedPrice("com.kavro.gearhollow.noads"), "$2.99");
    EXPECT_EQ(store->LocalizedTitle("com.kavro.gearhollow.superpackage"), "Super Pack");
    EXPECT_FALSE(store->LocalizedPrice("com.example.unknown").has_value());
}

TEST_F(DesktopPlatformTest, TheBridgeAnswersAsADesktopDevice) {
    game::UBridge& bridge = game::PlatformServices::Bridge();
    // The fallback of 99 differs from the expected -1 on purpose: it shows that the bridge
    // answered the call itself. The leaderboard question below passes true and expects false for
    // the same reason.
    EXPECT_EQ(bridge.CallInt("GetAndroidSDKVersion", 99), -1);
    EXPECT_EQ(bridge.CallString("GetChannel"), "desktop");
    EXPECT_TRUE(bridge.CallBool("IsIapSupported"));
    EXPECT_FALSE(bridge.CallBool("IsLeaderboardSupported", true));
    const std::string udid = bridge.CallString("GetUDID");
    EXPECT_EQ(udid.size(), 32u);
    // The device id must be the same each time it is asked for, not made anew per call.
    EXPECT_EQ(bridge.CallString("GetUDID"), udid);
    // An unknown method is only logged, so a call the desktop does not support does not stop the
    // game.
    bridge.Call("NoSuchMethod");
    EXPECT_TRUE(engine::Log::Contains("no method 'NoSuchMethod'"));
}

// The rumble function is replaced by one that records strengths, so no real gamepad is needed.
TEST_F(DesktopPlatformTest, HapticsRumbleAConnectedGamepadOnly) {
    game::DesktopBridge* bridge = game::DesktopPlatform::Bridge();
    std::vector<float> strengths;
    bridge->SetRumble([&](float strength, float) { strengths.push_back(strength); });
    // Input state is shared by the whole process. It is reset here so that no gamepad counts as
    // connected, and again at the end so that later tests do not inherit one.
    engine::Input::Reset();
    bridge->Call("TapticImpact", {2});
    EXPECT_TRUE(strengths.empty());
    engine::Input::SetGamepadConnected(true);
    bridge->Call("TapticImpact", {0});
    bridge->Call("TapticImpact", {2});
    engine::Input::Reset();
    ASSERT_EQ(strengths.size(), 2u);
    // A style of 2 has to rumble harder than a style of 0; the exact strengths are left open.
    EXPECT_LT(strengths[0], strengths[1]);
    // The request made without a gamepad is counted too, although nothing rumbled: three requests,
    // two rumbles.
    EXPECT_EQ(bridge->HapticRequests(), 3);
}

TEST_F(DesktopPlatformTest, SettingsComeFromTheRunningAppsOptions) {
    const game::DesktopPlatformSettings none = game::DesktopPlatformSettings::FromRunningApp();
    EXPECT_TRUE(none.dataDir.empty());  // no app runs in a test: nothing is written anywhere
    EXPECT_EQ(none.ads, game::AdsMode::Always);

    const engine::CommandLine commandLine;
    const auto parsed = commandLine.Parse({"--ads", "flaky", "--data-dir", "/tmp/gh-data"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The current options are held by pointer, so they are cleared again right after the read,
    // before parsed goes out of scope.
    engine::AppOptions::SetCurrent(&parsed.options);
    const game::DesktopPlatformSettings fromApp = game::DesktopPlatformSettings::FromRunningApp();
    engine::AppOptions::SetCurrent(nullptr);
    EXPECT_EQ(fromApp.ads, game::AdsMode::Flaky);
    EXPECT_EQ(fromApp.dataDir, "/tmp/gh-data");

    // The mode names are case sensitive, and the empty string is no mode. The command line and the
    // settings parser must refuse the same words.
    for (const char* bad : {"sometimes", "", "ALWAYS"}) {
        EXPECT_FALSE(commandLine.Parse({"--ads", bad}).Ok()) << bad;
        EXPECT_EQ(game::DesktopPlatformSettings::ParseAdsMode(bad), std::nullopt) << bad;
    }
}

// Settings are taken in three layers: the built-in defaults, then the file in the data directory,
// then the command line, each overriding the one before it.
TEST_F(DesktopPlatformTest, TheSettingsFileSetsTheDeviceAndTheCommandLineWins) {
    struct Case {
        const char* what;
        const char* file;  // null: no file
        std::vector<std::string> args;
        int sdkLevel;
        double readySeconds;
        game::AdsMode ads;
        const char* warning;  // a logged complaint, or null
    };
    // The expected defaults are read from a fresh settings object, so changing a default does not
    // break the cases.
    const game::DesktopPlatformSettings defaults;
    // Each value is judged on its own. In the case of the bad values, the level is too large for
    // an int, the delay is negative and the mode is unknown, so the defaults stand for level and
    // mode while the option still sets the delay to 2. In the last case 24.5 is refused, but the
    // delay of 1 beside it is kept.
    const Case cases[] = {
        {"no file",
         nullptr,
         {},
         defaults.sdkVersion,
         defaults.readyDelaySeconds,
         game::AdsMode::Always,
         nullptr},
        {"the file",
         R"({"sdkLevel": 24, "sdkReadySeconds": 12, "ads": "never"})",
         {},
         24,
         12,
         game::AdsMode::Never,
         nullptr},
        {"the options win",
         R"({"sdkLevel": 24, "sdkReadySeconds": 12, "ads": "never"})",
         {"--sdk-level", "30", "--sdk-ready", "0.25", "--ads", "flaky"},
         30,
         0.25,
         game::AdsMode::Flaky,
         nullptr},
        {"options alone",
         nullptr,
         {"--sdk-level", "-1", "--sdk-ready", "11"},
         -1,
         11,
         game::AdsMode::Always,
         nullptr},
        {"not JSON",
         "{sdkLevel: 24",
         {},
         defaults.sdkVersion,
         defaults.readyDelaySeconds,
         game::AdsMode::Always,
         "is not a settings object"},
        {"bad values are skipped, good ones kept",
         R"({"sdkLevel": 18446744073709551615, "sdkReadySeconds": -3, "ads": "sometimes", "colour": 1})",
         {"--sdk-ready", "2"},
         defaults.sdkVersion,
         2,
         game::AdsMode::Always,
         "no setting \"colour\""},
        {"a level that is no whole number",
         R"({"sdkLevel": 24.5, "sdkReadySeconds": 1})",
         {},
         defaults.sdkVersion,
         1,
         game::AdsMode::Always,
         "\"sdkLevel\" is not -1 or a level"},
    };
    const engine::CommandLine commandLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir data;
        if (c.file) std::ofstream(data.path() / game::DesktopPlatformSettings::FileName) << c.file;
        std::vector<std::string> args = c.args;
        // The file is looked for in the data directory, so each case must name its own scratch
        // directory.
        args.insert(args.end(), {"--data-dir", data.str()});
        const auto parsed = commandLine.Parse(args);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        // Cleared for each case, so that a complaint logged by an earlier one cannot satisfy the
        // check below.
        engine::Log::ClearCapture();
        engine::AppOptions::SetCurrent(&parsed.options);
        const game::DesktopPlatformSettings got = game::DesktopPlatformSettings::FromRunningApp();
        engine::AppOptions::SetCurrent(nullptr);
        EXPECT_EQ(got.sdkVersion, c.sdkLevel);
        EXPECT_EQ(got.readyDelaySeconds, c.readySeconds);
        EXPECT_EQ(got.ads, c.ads);
        if (c.warning) {
            EXPECT_TRUE(engine::Log::Contains(c.warning));
        }
    }
}

// The order of the cases matters: the two that expect the switch off after the one that turns it
// on show that making the services again also clears it, rather than only ever setting it.
TEST_F(DesktopPlatformTest, TheMoneyBoxSwitchIsOffUnlessTheSettingsFileTurnsItOn) {
    struct Case {
        const char* file;
        bool on;
        const char* warning;
    };
    const Case cases[] = {
        {"{}", false, nullptr},
        {R"({"moneyBox": true})", true, nullptr},
        {R"({"moneyBox": false})", false, nullptr},
        {R"({"moneyBox": "yes"})", false, "\"moneyBox\" is not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Log::ClearCapture();
        game::DesktopPlatformSettings read;
        // The text is applied directly, without a file on disk; the name is passed alongside it.
        read.ApplyFile(c.file, "desktop-platform.json");
        EXPECT_EQ(read.moneyBox, c.on);
        if (c.warning) {
            EXPECT_TRUE(engine::Log::Contains(c.warning));
        }
        // The services made from the settings set the game data's switch for their run.
        settings = read;
        Reinstall();
        EXPECT_EQ(game::GameData::IsShowMoneyBoxTest(), c.on);
    }
}

// The publisher SDK's delay of 30 seconds is far longer than the application will wait. The start
// is still unfinished after 9.9 seconds and finished after 10.1, with the SDK not ready even then.
TEST_F(DesktopPlatformTest, TheSettingsReachTheDeviceClassAndTheStartsTimeOut) {
    settings.sdkVersion = 24;
    settings.readyDelaySeconds = 30;
    Reinstall();
    EXPECT_EQ(game::PlatformServices::Bridge().CallInt("GetAndroidSDKVersion", 99), 24);
    game::QZApplicationImp* app = MakeApp();
    // The application reports the level it gets from the device, so game code that depends on it
    // sees the value from the settings.
    EXPECT_EQ(app->GetSystemVersion(), 24);
    RunFor(9.9);
    EXPECT_FALSE(app->isInitFinish);
    RunFor(0.2);
    EXPECT_TRUE(app->isInitFinish) << "the facade's 10-second time-out";
    EXPECT_FALSE(game::DesktopPlatform::Publisher()->IsReady());
}

}  // namespace
