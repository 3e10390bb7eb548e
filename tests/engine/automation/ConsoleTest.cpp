// The script console against a scene built here: each command's output line and pass/fail, how waiting
// commands let frames pass, the end of a run, and commands registered by other services.

#include "engine/automation/Console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/app/DemoComponents.h"
#include "engine/app/EngineRegistration.h"
#include "engine/automation/CommandContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Console;
using engine::ConsoleInput;

// Fields of the kinds the demo components lack.
struct Probe : engine::Component {
    bool flag = true;
    std::string label = "plain";
    engine::Color tint{1, 0, 0, 1};
    // Compared as Euler degrees, so the table accepts (0, 90, 0) and also (0, -270, 0), which is
    // the same turn.
    engine::Quat turn = engine::math::Euler({0, 90, 0});
    std::vector<int> list{1, 2};
    // A reference to a component, yet it is written as the path of its object, Site/JunkYard1.
    // Setting it to Lamp fails because Lamp carries a Blinker and no Mover.
    engine::Ref<engine::Mover> mover;
};

// What a console did with a whole script.
struct Outcome {
    std::string output;
    // Stays -1 when the script did not finish, a code that no script in these tests ends with.
    int code = -1;
    int frames = 0;  // frames that passed before it finished
};

// Sets up a small scene and an in-memory preference store before each test, then drives a console
// through scripts frame by frame. Tests either pass text to RunScript or make their own Console,
// so that they can register commands on it or step it by hand, and hand it to Drive.
class ConsoleTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Type names and fields must be in the registry before a script can say Mover.speed or
        // Probe.label. SetUp runs before each test, so this registration repeats within one
        // process.
        engine::RegisterEngineTypes();
        engine::TypeRegistry::Get()
            .Register<Probe>("Probe")
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("tint", &Probe::tint)
            .Field("turn", &Probe::turn)
            .Field("list", &Probe::list)
            .Field("mover", &Probe::mover);
        store = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store.get());

        // Test/Site/JunkYard1 (Mover), Test/Site/Gate (inactive), Test/WashFactory1/BuyTrigger
        // (FrameCounter), Site/Twin and WashFactory1/Twin, Lamp (Blinker -> JunkYard1), Probe, "Main Camera".
        engine::GameObject* site = runtime->CreateObject("Site");
        engine::GameObject* yard = runtime->CreateObject("JunkYard1", site);
        // The table's get and expect lines count on 2.5, so ResetFields must restore the same
        // number.
        yard->AddComponent<engine::Mover>()->speed = 2.5f;
        runtime->CreateObject("Gate", site)->SetActive(false);
        engine::GameObject* factory = runtime->CreateObject("WashFactory1");
        runtime->CreateObject("BuyTrigger", factory)->AddComponent<engine::FrameCounter>();
        // Two objects share this name under different parents, so the bare name is ambiguous and
        // find must refuse it.
        runtime->CreateObject("Twin", factory);
        runtime->CreateObject("Twin", site);
        engine::GameObject* lamp = runtime->CreateObject("Lamp");
        auto* blinker = lamp->AddComponent<engine::Blinker>();
        blinker->target = yard;
        blinker->interval = 100;
        runtime->CreateObject("Probe")->AddComponent<Probe>()->mover = yard->GetComponent<engine::Mover>();
        runtime->CreateObject("Main Camera");

        // Takes the place of scene files: only Other exists, and returning false for another name
        // is what makes load report that the scene could not be loaded. The new root is created
        // detached and then adopted into the scene being filled, so its path becomes
        // Other/OtherRoot.
        runtime->SetSceneSource([](engine::Runtime& rt, engine::Scene& s, const std::string& name) {
            if (name != "Other") return false;
            rt.Adopt(rt.CreateDetached("OtherRoot"), &s);
            return true;
        });
    }
    void TearDown() override {
        // Prefs holds a bare pointer to a store the fixture owns, so it has to let go before the
        // store is destroyed.
        engine::Prefs::SetStore(nullptr);
        store.reset();
        RuntimeFixture::TearDown();
    }

    // Runs `script` as the loop would: Update before every frame until the console is finished.
    Outcome RunScript(std::string_view script, Console** keep = nullptr) {
        std::ostringstream out;
        Console console(*runtime, ConsoleInput::FromText(script), out);
        if (keep) *keep = &console;
        return Drive(console, out);
    }
    Outcome Drive(Console& console, std::ostringstream& out) {
        Outcome o;
        // Update comes first in each turn, so a script that needs no waiting finishes with a frame
        // count of 0. The cap of 100000 turns keeps a script that never ends from hanging the
        // test; its code is then reported as -1.
        for (int guard = 0; guard < 100000; ++guard) {
            console.Update();
            if (console.Finished()) break;
            Frames(1);
            ++o.frames;
        }
        o.output = out.str();
        o.code = console.Finished() ? console.ExitCode() : -1;
        return o;
    }

    // Undoes what a `set` changed.
    void ResetFields() {
        // Covers the fields that the successful set lines in the table change. Teleported
        // positions and stored preferences are not restored, so the table's lines must not depend
        // on them. A new set case on another field needs its reset here.
        engine::GameObject* yard = runtime->FindByPath("Site/JunkYard1");
        auto* mover = yard->GetComponent<engine::Mover>();
        mover->speed = 2.5f;
        mover->space = engine::Space::World;
        auto* probe = runtime->FindByPath("Probe")->GetComponent<Probe>();
        probe->label = "plain";
        probe->tint = {1, 0, 0, 1};
        probe->list = {1, 2};
        probe->mover = mover;
    }

    std::unique_ptr<engine::PrefStore> store;
};

struct LineCase {
    const char* line;
    const char* output;  // the whole output, every line ending in '\n'
    // Exit code of the run: 0 when the script reaches its end, 1 after a failed line, or the
    // number given to quit.
    int code;
};

TEST_F(ConsoleTest, OneLineScripts) {
    // Each line runs as a whole script of its own. The output repeats the line as typed, quotes
    // and double spaces included, while the value after the equals sign is in printed form:
    // #00FF00 comes back as (0, 1, 0, 1) and the space 0 as Self. Commands that have no service
    // behind them print "unavailable" but keep the code at 0.
    const LineCase cases[] = {
        // find
        {"find JunkYard1", "ok 1 find JunkYard1 = Test/Site/JunkYard1\n", 0},
        {"find Test/Site/JunkYard1", "ok 1 find Test/Site/JunkYard1 = Test/Site/JunkYard1\n", 0},
        {"find WashFactory1/BuyTrigger", "ok 1 find WashFactory1/BuyTrigger = Test/WashFactory1/BuyTrigger\n",
         0},
        {"find Gate", "ok 1 find Gate = Test/Site/Gate\n", 0},
        {"find \"Main Camera\"", "ok 1 find \"Main Camera\" = Test/Main Camera\n", 0},
        {"find Nowhere", "FAIL line 1: find Nowhere: no object 'Nowhere'\n", 1},
        {"find Twin", "FAIL line 1: find Twin: 'Twin' names 2 objects; use a path from the scene\n", 1},
        {"find", "FAIL line 1: find: usage: find OBJECT\n", 1},
        // get
        {"get JunkYard1 Mover.speed", "ok 1 get JunkYard1 Mover.speed = 2.5\n", 0},
        {"get Site/JunkYard1 Mover.space", "ok 1 get Site/JunkYard1 Mover.space = World\n", 0},
        {"get Probe Probe.tint", "ok 1 get Probe Probe.tint = (1, 0, 0, 1)\n", 0},
        {"get Probe Probe.mover", "ok 1 get Probe Probe.mover = Site/JunkYard1\n", 0},
        {"get Site GameObject.childCount", "ok 1 get Site GameObject.childCount = 3\n", 0},
        {"get Gate GameObject.active", "ok 1 get Gate GameObject.active = false\n", 0},
        {"get JunkYard1 Mover.nope", "FAIL line 1: get JunkYard1 Mover.nope: Mover has no field 'nope'\n", 1},
        {"get JunkYard1 Spinner.axis",
         "FAIL line 1: get JunkYard1 Spinner.axis: 'JunkYard1' has no Spinner\n", 1},
        {"get JunkYard1 Bogus.x", "FAIL line 1: get JunkYard1 Bogus.x: no component type 'Bogus'\n", 1},
        {"get JunkYard1 speed", "FAIL line 1: get JunkYard1 speed: 'speed' is not Component.field\n", 1},
        {"get JunkYard1 Transform.size",
         "FAIL line 1: get JunkYard1 Transform.size: Transform has no field 'size'\n", 1},
        // set
        {"set JunkYard1 Mover.speed 4", "ok 1 set JunkYard1 Mover.speed 4 = 4\n", 0},
        {"set JunkYard1 Mover.space 0", "ok 1 set JunkYard1 Mover.space 0 = Self\n", 0},
        {"set Probe Probe.label two  words", "ok 1 set Probe Probe.label two  words = two  words\n", 0},
        {"set Probe Probe.label \"\"", "ok 1 set Probe Probe.label \"\" = \n", 0},
        {"set Probe Probe.tint #00FF00", "ok 1 set Probe Probe.tint #00FF00 = (0, 1, 0, 1)\n", 0},
        {"set Probe Probe.list [3, 4, 5]", "ok 1 set Probe Probe.list [3, 4, 5] = [3,4,5]\n", 0},
        {"set Probe Probe.mover none", "ok 1 set Probe Probe.mover none = none\n", 0},
        {"set Probe Probe.mover Lamp",
         "FAIL line 1: set Probe Probe.mover Lamp: 'Lamp' is not a value for Probe.mover\n", 1},
        {"set JunkYard1 Mover.speed fast",
         "FAIL line 1: set JunkYard1 Mover.speed fast: 'fast' is not a value for Mover.speed\n", 1},
        {"set JunkYard1 GameObject.layer 32",
         "FAIL line 1: set JunkYard1 GameObject.layer 32: '32' is not a value for GameObject.layer\n", 1},
        {"set Site GameObject.childCount 1",
         "FAIL line 1: set Site GameObject.childCount 1: "
         "GameObject.childCount is read-only\n",
         1},
        {"set JunkYard1 Mover.speed",
         "FAIL line 1: set JunkYard1 Mover.speed: usage: set OBJECT Component.field VALUE\n", 1},
        // teleport
        {"teleport JunkYard1 1 2 3", "ok 1 teleport JunkYard1 1 2 3\n", 0},
        {"teleport JunkYard1 1 2", "FAIL line 1: teleport JunkYard1 1 2: usage: teleport OBJECT X Y Z\n", 1},
        {"teleport JunkYard1 1 2 up",
         "FAIL line 1: teleport JunkYard1 1 2 up: usage: teleport OBJECT X Y Z\n", 1},
        // expect
        {"expect JunkYard1 Mover.speed == 2.5", "ok 1 expect JunkYard1 Mover.speed == 2.5\n", 0},
        {"expect JunkYard1 Mover.speed == 3", "FAIL line 1: expect JunkYard1 Mover.speed == 3 got 2.5\n", 1},
        {"expect JunkYard1 Mover.space == 1", "ok 1 expect JunkYard1 Mover.space == 1\n", 0},
        {"expect JunkYard1 Mover.space != Self", "ok 1 expect JunkYard1 Mover.space != Self\n", 0},
        {"expect JunkYard1 Mover.space == Up",
         "FAIL line 1: expect JunkYard1 Mover.space == Up: 'Up' is not a value of Space\n", 1},
        {"expect Probe Probe.turn == (0, 90, 0)", "ok 1 expect Probe Probe.turn == (0, 90, 0)\n", 0},
        {"expect Probe Probe.turn == (0, -270, 0)", "ok 1 expect Probe Probe.turn == (0, -270, 0)\n", 0},
        {"expect Probe Probe.tint == #FF0000", "ok 1 expect Probe Probe.tint == #FF0000\n", 0},
        {"expect Probe Probe.flag == true", "ok 1 expect Probe Probe.flag == true\n", 0},
        {"expect Probe Probe.label == plain", "ok 1 expect Probe Probe.label == plain\n", 0},
        {"expect Probe Probe.list == [1,2]", "ok 1 expect Probe Probe.list == [1,2]\n", 0},
        {"expect Probe Probe.mover == JunkYard1", "ok 1 expect Probe Probe.mover == JunkYard1\n", 0},
        {"expect Lamp Blinker.target == Test/Site/JunkYard1",
         "ok 1 expect Lamp Blinker.target == Test/Site/JunkYard1\n", 0},
        {"expect Lamp Blinker.target == none",
         "FAIL line 1: expect Lamp Blinker.target == none got Site/JunkYard1\n", 1},
        {"expect Gate GameObject.active == true",
         "FAIL line 1: expect Gate GameObject.active == true got false\n", 1},
        {"expect JunkYard1 Mover.velocity < (1, 0, 0)",
         "FAIL line 1: expect JunkYard1 Mover.velocity < (1, 0, 0): operator < does not apply to vectors\n",
         1},
        {"expect JunkYard1 Mover.speed ~ 3",
         "FAIL line 1: expect JunkYard1 Mover.speed ~ 3: usage: expect OBJECT Component.field OP VALUE\n", 1},
        // preferences
        {"pref missing.key", "ok 1 pref missing.key absent\n", 0},
        {"expect-pref missing.key == 1", "FAIL line 1: expect-pref missing.key == 1 got absent\n", 1},
        {"set-pref k int 12", "ok 1 set-pref k int 12 = 12\n", 0},
        {"set-pref k int 3000000000",
         "FAIL line 1: set-pref k int 3000000000: usage: set-pref KEY int|float|string VALUE\n", 1},
        {"set-pref k bool true",
         "FAIL line 1: set-pref k bool true: usage: set-pref KEY int|float|string VALUE\n", 1},
        // log
        {"expect-log never written", "FAIL line 1: expect-log never written got no such log line\n", 1},
        {"log", "FAIL line 1: log: usage: log TEXT\n", 1},
        // time
        {"wait soon", "FAIL line 1: wait soon: usage: wait SECONDS\n", 1},
        {"wait -1", "FAIL line 1: wait -1: usage: wait SECONDS\n", 1},
        {"frames 1.5", "FAIL line 1: frames 1.5: usage: frames N\n", 1},
        // the run
        {"quit 7", "ok 1 quit 7\n", 7},
        {"quit 300", "FAIL line 1: quit 300: usage: quit [CODE]\n", 1},
        {"fly away", "FAIL line 1: fly away: unknown command 'fly' (try help)\n", 1},
        {"stick 1 0", "unavailable 1 stick 1 0\n", 0},
        {"drive-to JunkYard1 30", "unavailable 1 drive-to JunkYard1 30\n", 0},
        {"# a comment", "", 0},
        {"   ", "", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // All cases share one runtime, so an earlier set would otherwise show up in a later get or
        // expect.
        ResetFields();
        const Outcome o = RunScript(c.line);
        EXPECT_EQ(o.output, c.output);
        EXPECT_EQ(o.code, c.code);
    }
}

TEST_F(ConsoleTest, FailedExpectationEndsTheRunNamingItsLine) {
    Console* console = nullptr;
    const Outcome o = RunScript(
        "# setup\n"
        "set JunkYard1 Mover.speed 1\n"
        "\n"
        "expect JunkYard1 Mover.speed > 1\n"
        "log after the failure\n",
        &console);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.output,
              "ok 2 set JunkYard1 Mover.speed 1 = 1\n"
              "FAIL line 4: expect JunkYard1 Mover.speed > 1 got 1\n");
    // The last script line would have written to the engine log, so its absence there shows that
    // the run stopped at the failure.
    EXPECT_FALSE(engine::Log::Contains("after the failure"));
}

TEST_F(ConsoleTest, WaitCountsRealTimeEvenAtTimeScaleZero) {
    // With the scale at 0 game time stands still, so a wait measured in it would never end.
    runtime->clock().SetTimeScale(0);
    const double gameTime = runtime->clock().Time();
    const double realTime = runtime->clock().RealtimeSinceStartup();
    const Outcome o = RunScript("wait 0.5\n");
    EXPECT_EQ(o.code, 0);
    // The fixture's frames last 1/60 s, so half a second takes 30 of them.
    EXPECT_EQ(o.frames, 30);
    EXPECT_NEAR(runtime->clock().RealtimeSinceStartup() - realTime, 0.5, 1e-9);
    EXPECT_EQ(runtime->clock().Time(), gameTime);
}

TEST_F(ConsoleTest, WaitingCommandsHoldTheScriptUntilTheirFramesHavePassed) {
    std::ostringstream out;
    Console console(*runtime, ConsoleInput::FromText("frames 2\nlog two frames later\nwait 0\nframes 0\n"),
                    out);
    // The first Update starts the wait with no frame passed yet; the later ones find 1 and then 2
    // frames gone, and only the last lets the script move on.
    console.Update();
    EXPECT_EQ(out.str(), "") << "a waiting command prints when it is done";
    EXPECT_FALSE(engine::Log::Contains("two frames later"));
    Frames(1);
    console.Update();
    EXPECT_FALSE(engine::Log::Contains("two frames later"));
    Frames(1);
    // The rest needs no frame at all: "wait 0" and "frames 0" are over as soon as they start.
    console.Update();
    EXPECT_TRUE(engine::Log::Contains("two frames later"));
    // A single Update ended the wait, ran the other three lines and reached the end of the input,
    // so instant commands do not cost a frame each.
    EXPECT_TRUE(console.Finished());
    EXPECT_EQ(out.str(), "ok 1 frames 2\nok 2 log two frames later\nok 3 wait 0\nok 4 frames 0\n");
}

TEST_F(ConsoleTest, LoadWaitsForTheSceneAndFailsOnAMissingOne) {
    Outcome o = RunScript("load Other\nfind OtherRoot\nfind JunkYard1\n");
    EXPECT_EQ(o.frames, 1);
    EXPECT_EQ(o.output,
              "ok 1 load Other\n"
              "ok 2 find OtherRoot = Other/OtherRoot\n"
              "FAIL line 3: find JunkYard1: no object 'JunkYard1'\n");
    o = RunScript("load Missing\n");
    EXPECT_EQ(o.output, "FAIL line 1: load Missing: scene 'Missing' could not be loaded\n");
    EXPECT_EQ(o.code, 1);
}

TEST_F(ConsoleTest, PreferencesOfEveryKind) {
    // Strings take the rest of the line as it stands, so the two spaces in the title survive. The
    // ratio passes because 0.25 and 0.25001 differ by 0.00001, which is within the tolerance for
    // floats. Text is ordered by bytes, and the title sorts after its own prefix Gear, so the last
    // line must fail.
    const Outcome o = RunScript(
        "set-pref coins int 120\n"
        "set-pref ratio float 0.25\n"
        "set-pref title string Gear  Hollow\n"
        "pref title\n"
        "expect-pref coins >= 100\n"
        "expect-pref ratio == 0.25001\n"
        "expect-pref title == Gear  Hollow\n"
        "expect-pref title < Gear\n");
    EXPECT_EQ(o.output,
              "ok 1 set-pref coins int 120 = 120\n"
              "ok 2 set-pref ratio float 0.25 = 0.25\n"
              "ok 3 set-pref title string Gear  Hollow = Gear  Hollow\n"
              "ok 4 pref title = Gear  Hollow\n"
              "ok 5 expect-pref coins >= 100\n"
              "ok 6 expect-pref ratio == 0.25001\n"
              "ok 7 expect-pref title == Gear  Hollow\n"
              "FAIL line 8: expect-pref title < Gear got Gear  Hollow\n");
    // Read from the store itself, to show that the commands reached it and kept the kind of each
    // value.
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetString("title"), "Gear  Hollow");
}

TEST_F(ConsoleTest, LogAndUnavailableCommandsWriteToTheLog) {
    // An unavailable command neither fails nor stops the run; it leaves a message in the engine
    // log, which the last line of the script looks for.
    const Outcome o = RunScript(
        "log checkpoint reached\nexpect-log checkpoint reached\nkey F1\nexpect-log key is unavailable\n");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output,
              "ok 1 log checkpoint reached\n"
              "ok 2 expect-log checkpoint reached\n"
              "unavailable 3 key F1\n"
              "ok 4 expect-log key is unavailable\n");
}

TEST_F(ConsoleTest, RegisteredCommandsReplaceTheStandInsAndCannotCrashTheRun) {
    std::ostringstream out;
    Console console(*runtime, ConsoleInput::FromText("stick 1 0\nexplode\nlog unreachable\n"), out);
    // Registering after the console is built but before its first Update is early enough for the
    // script's commands. The handler's text is added after the echoed line, and Arg(0) is the
    // first word after the command name, so the output for stick 1 0 ends in "= held 1,0".
    console.Register("stick", "X Y", [](engine::CommandContext& ctx) {
        return engine::CommandResult::Ok("= held " + ctx.Arg(0) + "," + ctx.Arg(1));
    });
    console.Register("explode", "", [](engine::CommandContext&) -> engine::CommandResult {
        throw std::runtime_error("boom");
    });
    const Outcome o = Drive(console, out);
    EXPECT_EQ(o.output, "ok 1 stick 1 0 = held 1,0\nFAIL line 2: explode: internal error: boom\n");
    EXPECT_EQ(o.code, 1);
}

TEST_F(ConsoleTest, AWaitingCommandMayFailWhenItsWaitEnds) {
    std::ostringstream out;
    Console console(*runtime, ConsoleInput::FromText("drive-to Gate 0.1\n"), out);
    // A stand-in for a service command with a timeout: fails once its time is up.
    console.Register("drive-to", "OBJECT [TIMEOUT]", [](engine::CommandContext& ctx) {
        const engine::Clock& clock = ctx.runtime().clock();
        // The limit lies between frame 6 at 0.1 s and frame 7 at about 0.1167 s, so rounding in
        // the summed clock cannot shift the result from 7 frames. The handler uses this number and
        // not the 0.1 in the script line.
        const double until = clock.RealtimeSinceStartup() + 0.11;
        // The console calls this function again on later updates: an empty result means keep
        // waiting, and a filled one ends the command, here as a failure. The end time is captured
        // by value because the handler has returned by then; the clock belongs to the runtime,
        // which outlives the console.
        return engine::CommandResult::Wait([&clock, until]() -> std::optional<engine::CommandResult> {
            if (clock.RealtimeSinceStartup() < until) return std::nullopt;
            return engine::CommandResult::Error("timed out");
        });
    });
    const Outcome o = Drive(console, out);
    EXPECT_EQ(o.output, "FAIL line 1: drive-to Gate 0.1: timed out\n");
    EXPECT_EQ(o.frames, 7);
    // A failure that comes out of a wait still belongs to the line that began it.
    EXPECT_EQ(console.FailedLine(), 1);
}

TEST_F(ConsoleTest, InputFormsAndTheEndOfTheInput) {
    // A byte order mark, CRLF line ends and no final line break are all fine.
    Outcome o = RunScript(
        "\xEF\xBB\xBF"
        "find JunkYard1\r\n#c\r\nfind Gate");
    EXPECT_EQ(o.output, "ok 1 find JunkYard1 = Test/Site/JunkYard1\nok 3 find Gate = Test/Site/Gate\n");
    EXPECT_EQ(o.code, 0);

    // Standard input is read a line at a time, as the console asks for it; its end ends the run.
    std::istringstream in("frames 1\nfind Gate\n");
    std::ostringstream out;
    Console console(*runtime, ConsoleInput::FromStream(in), out);
    console.Update();
    // The text "frames 1" and its line break are 9 bytes, so position 9 means that find Gate is
    // still unread.
    EXPECT_EQ(in.tellg(), std::streampos(9)) << "only the waiting command has been read";
    o = Drive(console, out);
    EXPECT_EQ(o.output, "ok 1 frames 1\nok 2 find Gate = Test/Site/Gate\n");
    EXPECT_EQ(o.code, 0);
}

}  // namespace
