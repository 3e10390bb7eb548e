// The app as a whole over the real content folder: the headless loop's time, exit codes, the preference
// store's commits and a stop signal, and what is set up before the game's hook runs.

#include "engine/app/App.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::App;
using engine::AppOptions;

// Calls `fn` at the end of every frame, in the phase order given.
class EndFrameProbe : public engine::System {
  public:
    EndFrameProbe(int order, std::function<void(uint64_t frame)> fn) : order_(order), fn_(std::move(fn)) {}
    // The count already includes the frame that is ending, so the first call passes 1. It is read
    // from the current runtime, which must exist while systems run.
    void EndFrame() override { fn_(engine::Runtime::Current()->clock().FrameCount()); }
    int Order() const override { return order_; }

  private:
    int order_;
    std::function<void(uint64_t)> fn_;
};

// Each test works in its own temporary folder. Log echo and the random seed are process-wide, so
// TearDown puts them back and a seeded run does not leak into the next test.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // mkdtemp writes the real name over the X's, so this has to be a writable array. The
        // result points into that array, hence the copy into dir before SetUp returns.
        char pattern[] = "/tmp/gh-app-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
        engine::Random::Unseed();
        engine::Log::SetEcho(true);
    }

    // No frame limit or script is set here. A test that uses these options as they are has to end
    // the run itself, by a signal or a quit.
    AppOptions Options() const {
        AppOptions o;
        o.headless = true;
        o.dataDir = dir + "/data";
        o.scene = "EngineTest";  // the engine's own test scene, not the game's start-up
        return o;
    }
    // The path is the same on every call, so a later script replaces the earlier one.
    std::string WriteScript(const std::string& text) const {
        const std::string path = dir + "/test.script";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to an App.
        std::ofstream(path) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, which then fails the caller's search
    // for text.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir;
};

TEST_F(AppTest, HeadlessFramesAreASixtiethOfASecondOfRealTime) {
    AppOptions o = Options();
    // None of these three levels exists yet, so the run has to create the parents as well.
    o.dataDir = dir + "/not/yet/there";
    o.frames = 120;
    App app(o);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 120u);
    ASSERT_NE(app.runtime(), nullptr);
    // 120 frames of 1/60 s make 2.0 s, however fast the loop really ran. The tolerance absorbs the
    // rounding of the summed steps.
    EXPECT_NEAR(app.runtime()->clock().RealtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_TRUE(fs::exists(o.dataDir + "/prefs.sqlite3"));
    // The App is still alive here, so its lines must have reached the file by the time Run
    // returns.
    const std::string log = ReadFile(o.dataDir + "/gearhollow.log");
    EXPECT_NE(log.find("scene EngineTest"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 120 frames"), std::string::npos) << log;
}

struct ExitCase {
    const char* name;
    const char* script;  // null: no script
    // Applied after the script path is set, so a case can override it. Null makes an empty
    // function, which is skipped.
    std::function<void(AppOptions&)> adjust;
    int code;
    uint64_t frames;
    const char* output;
};

// A script that finishes gives 0 or its quit code, and a failed expectation gives 1. Set-up
// failures give UsageError with no frames run and no output. In the quit case the later "frames 5"
// is not reached, so the count stays 1. When --frames cuts "wait 10" short after 2 frames, the
// unfinished command prints no line.
TEST_F(AppTest, ExitCodes) {
    const ExitCase cases[] = {
        {"end of script", "frames 3\n", nullptr, 0, 3, "ok 1 frames 3\n"},
        {"quit code", "frames 1\nquit 7\nframes 5\n", nullptr, 7, 1, "ok 1 frames 1\nok 2 quit 7\n"},
        {"failed expectation", "expect Counter FrameCounter.updates == 99\n", nullptr, 1, 0,
         "FAIL line 1: expect Counter FrameCounter.updates == 99 got 0\n"},
        {"--frames ends a longer script", "wait 10\n", [](AppOptions& o) { o.frames = 2; }, 0, 2, ""},
        {"--frames 0", nullptr, [](AppOptions& o) { o.frames = 0; }, 0, 0, ""},
        {"unreadable script", nullptr, [](AppOptions& o) { o.scriptPath = "/nonexistent/x.script"; },
         App::UsageError, 0, ""},
        {"unknown scene", "quit\n", [](AppOptions& o) { o.scene = "NoSuchScene"; }, App::UsageError, 0, ""},
        {"missing content folder", "quit\n", [](AppOptions& o) { o.contentDir = "/nonexistent"; },
         App::UsageError, 0, ""},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions o = Options();
        if (c.script) o.scriptPath = WriteScript(c.script);
        if (c.adjust) c.adjust(o);
        std::ostringstream out;
        // The stream is declared before the App that writes to it, so it outlives it.
        App app(o, {}, &out);
        EXPECT_EQ(app.Run(), c.code);
        EXPECT_EQ(app.FrameCount(), c.frames);
        EXPECT_EQ(out.str(), c.output);
    }
}

TEST_F(AppTest, PreferencesAreCommittedEveryFrameAndAtAStopSignal) {
    const std::string prefsPath = dir + "/data/prefs.sqlite3";
    // Also the default of the read below, so -1 means either that the probe did not run or that
    // the key was not on disk.
    int seenByAnotherConnection = -1;
    App app(Options(), [&](engine::Runtime& rt) {
        // Before the store's commit in the frame's end, and after it.
        rt.AddSystem<EndFrameProbe>(-10,
                                    [](uint64_t frame) { engine::Prefs::SetInt("app.frame", int(frame)); });
        rt.AddSystem<EndFrameProbe>(2000, [&](uint64_t frame) {
            if (frame == 5) {
                // A second connection sees committed data only. The early probe wrote 5 in this
                // same frame, so reading 5 shows the commit ran between the two probes; a commit
                // coming later would show 4.
                seenByAnotherConnection = engine::PrefStore::Open(prefsPath)->GetInt("app.frame", -1);
            }
            if (frame == 10) {
                // This frame's commit is already done, so the value reaches the file only through
                // a further commit as the run stops.
                engine::Prefs::SetString("app.stop", "after the last commit");
                // raise returns after the handler has run in this thread. The App must have its
                // handler in place by now, since the default action of SIGTERM would end the test
                // process.
                std::raise(SIGTERM);
            }
        });
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 10u) << "the loop stops after the frame the signal came in";
    EXPECT_EQ(seenByAnotherConnection, 5);
    const auto store = engine::PrefStore::Open(prefsPath);
    EXPECT_EQ(store->GetInt("app.frame"), 10);
    EXPECT_EQ(store->GetString("app.stop"), "after the last commit") << "written after the frame's commit";
}

TEST_F(AppTest, AQuitOfTheGameEndsTheRunAfterItsFrameWithTheStoreCommitted) {
    const std::string prefsPath = dir + "/data/prefs.sqlite3";
    AppOptions o = Options();
    // Left alone, this script would end with code 5 after 10 frames, so 0 and 3 below can only
    // come from the game's quit.
    o.scriptPath = WriteScript("frames 10\nquit 5\n");
    std::ostringstream out;
    App app(
        o,
        [](engine::Runtime& rt) {
            // Asked in the middle of frame 3: the frame still ends, with its commit.
            rt.AddSystem<EndFrameProbe>(-10, [&rt](uint64_t frame) {
                if (frame != 3) return;
                rt.RequestQuit();
                // Written after the request, to show that the quit does not cut off the rest of
                // the frame or its commit.
                engine::Prefs::SetInt("app.quit", 3);
            });
        },
        &out);
    EXPECT_EQ(app.Run(), 0) << "a quit of the game is a normal end, whatever the script had left";
    EXPECT_EQ(app.FrameCount(), 3u);
    EXPECT_EQ(engine::PrefStore::Open(prefsPath)->GetInt("app.quit", -1), 3);
    EXPECT_EQ(out.str(), "");
}

TEST_F(AppTest, TheHookRunsAfterSetUpAndBeforeTheStartScene) {
    // The starting values fail the checks on the first run, so a hook that was not called cannot
    // pass unnoticed.
    struct Seen {
        bool engineTypes = false;
        size_t scenes = 0;
        bool storeSet = false;
        int draw = 0;
    };
    // Both runs build a new App with the same seed, so their first draws can be compared.
    auto runOnce = [&](Seen& seen) {
        AppOptions o = Options();
        o.seed = 99;
        o.date = engine::Date{2030, 5, 17};
        o.frames = 1;
        App app(o, [&seen](engine::Runtime& rt) {
            seen.engineTypes = engine::TypeRegistry::Get().Find("Mover") != nullptr;
            // The scene from the options would add to this count if it were loaded before the
            // hook.
            seen.scenes = rt.Scenes().size();
            engine::Prefs::SetInt("app.hook", 1);
            // A write succeeding does not show where it went, so the store itself is asked whether
            // it is backed by a file.
            seen.storeSet = !engine::Prefs::Store().IsInMemory();
            // The range holds over a billion values, so two unseeded draws would hardly match by
            // chance.
            seen.draw = engine::Random::Range(0, 1 << 30);
        });
        EXPECT_EQ(app.Run(), 0);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(app.runtime()->clock().Today(), (engine::Date{2030, 5, 17}));
    };
    Seen first, second;
    runOnce(first);
    runOnce(second);
    EXPECT_TRUE(first.engineTypes);
    EXPECT_EQ(first.scenes, 1u) << "only the persistent scene";
    EXPECT_TRUE(first.storeSet);
    EXPECT_EQ(first.draw, second.draw) << "--seed makes the run repeatable";
}

}  // namespace
