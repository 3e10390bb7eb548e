// The console's tap: it clicks through the normal routing in the next frame's input phase (with that
// frame's keys), answers what took the click, and fails on a covered element, on objects off the interface,
// and without an interface.

#include "engine/ui/UiConsoleCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputConsoleCommands.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::GameObject;

// Runs console lines against a small interface and compares the complete printed answer, so a
// change in wording breaks these tests as surely as a change in routing. SetUp builds one object
// for each outcome, and the button's click handler feeds a shared counter that shows whether a
// click really landed. Most tests go through Run; the key test drives the console by hand because
// it checks the state between two console updates.
class UiConsoleCommandsTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas();
        buy = MakeImage(canvas, "Buy", {0, 0}, {200, 100})->AddComponent<Button>();
        buy->onClick.Connect(buy, [this] { ++clicks; });
        // Lies over the button's centre and handles nothing, so a tap there hits the label first
        // and must bubble up to Buy.
        MakeImage(&buy->gameObject(), "Label", {0, 0}, {50, 50});
        // Spans y 250 to 350 while Buy spans -50 to 50, so neither covers the other.
        Button* other = MakeImage(canvas, "Other", {0, 300}, {100, 100})->AddComponent<Button>();
        other->interactable = false;
        runtime->CreateObject("World");
        runtime->CreateObject("Asleep", canvas)->SetActive(false);
    }
    // One line through a console, run as the app runs it (the console before each frame) until it has
    // answered; the printed answer.
    std::string Run(const std::string& line) {
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(line), out);
        engine::RegisterUiConsoleCommands(console);
        console.Update();
        // A tap is answered only after a frame has routed it, so updates and frames alternate. The
        // limit of three frames keeps a command that never answers from hanging the test.
        for (int frame = 0; frame < 3 && !console.Finished(); ++frame) {
            engine::Input::BeginFrame();
            Frames(1);
            console.Update();
        }
        return out.str();
    }

    Button* buy = nullptr;
    int clicks = 0;
};

TEST_F(UiConsoleCommandsTest, TapAnswers) {
    const struct {
        const char* line;
        const char* answer;
        int clicks;
    } cases[] = {
        {"tap Buy", "ok 1 tap Buy -> Test/Canvas/Buy\n", 1},
        {"tap Canvas/Buy/Label", "ok 1 tap Canvas/Buy/Label -> Test/Canvas/Buy\n", 1},
        {"tap Other", "ok 1 tap Other -> Test/Canvas/Other (not interactable)\n", 0},
        {"tap World", "FAIL line 1: tap World: 'World' is not on a canvas\n", 0},
        {"tap Asleep", "FAIL line 1: tap Asleep: 'Asleep' is not active\n", 0},
        {"tap Nowhere", "FAIL line 1: tap Nowhere: no object 'Nowhere'\n", 0},
        {"tap", "FAIL line 1: tap: usage: tap OBJECT\n", 0},
        // The canvas itself: its centre is the button's.
        {"tap Canvas", "ok 1 tap Canvas -> Test/Canvas/Buy\n", 1},
    };
    for (const auto& c : cases) {
        // The cases share one button, so the count starts again for each.
        clicks = 0;
        EXPECT_EQ(Run(c.line), c.answer);
        EXPECT_EQ(clicks, c.clicks) << c.line;
    }
}

TEST_F(UiConsoleCommandsTest, ACoveredButtonIsNotClicked) {
    GameObject* canvas = runtime->FindByPath("Canvas");
    // Created after Buy, so it is the later sibling and lies on top. It has no click handler,
    // which gives a different failure from the covering Close button below.
    MakeImage(canvas, "Popup", {0, 0}, {400, 400});
    EXPECT_EQ(Run("tap Buy"),
              "FAIL line 1: tap Buy: the tap at (384, 640) reached Test/Canvas/Popup, where "
              "nothing takes clicks\n");
    auto* close = MakeImage(canvas->FindChild("Popup"), "Close", {0, 0}, {50, 50})->AddComponent<Button>();
    EXPECT_EQ(Run("tap Buy"),
              "FAIL line 1: tap Buy: covered: the tap at (384, 640) went to Test/Canvas/Popup/Close\n");
    EXPECT_EQ(clicks, 0);
    close->gameObject().SetActive(false);
    canvas->FindChild("Popup")->SetActive(false);
    EXPECT_EQ(Run("tap Buy"), "ok 1 tap Buy -> Test/Canvas/Buy\n");

    // Off the screen no finger reaches it; on it, over nothing, nothing answers.
    buy->GetComponent<engine::RectTransform>()->anchoredPosition = {5000, 0};
    // The centre is 384 + 5000 = 5384 on a screen 768 wide.
    EXPECT_EQ(Run("tap Buy"),
              "FAIL line 1: tap Buy: 'Buy' is off the screen: its centre is at (5384, 640)\n");
    // A box without an image catches no pointer, and at 384 - 300 = 84 it is clear of the other
    // elements.
    GameObject* spot = MakeBox(canvas, "Spot", {-300, 0}, {10, 10});
    EXPECT_EQ(Run("tap Spot"), "FAIL line 1: tap Spot: nothing at (84, 640) takes the pointer\n");
    EXPECT_EQ(spot->GetComponent<engine::RectTransform>()->ScreenCenter(), Px({-300, 0}));
}

// Notes the frame of every Update that sees the D key held, and the clicks counted by then.
class KeyWatcher : public engine::Component {
  public:
    // Must be set before an Update that sees D held, since it is read there unchecked.
    const int* clicks = nullptr;
    std::vector<std::string> seen;
    void Update() override {
        if (!engine::Input::GetKey("D")) return;
        seen.push_back(std::to_string(engine::Runtime::Current()->clock().FrameCount()) + ": " +
                       std::to_string(*clicks) + " click(s)");
    }
};

TEST_F(UiConsoleCommandsTest, AKeyAndATapGivenTogetherReachTheSameFrame) {
    auto* watch = runtime->CreateObject("Watch")->AddComponent<KeyWatcher>();
    watch->clicks = &clicks;
    uint64_t clickFrame = 0;
    buy->onClick.Connect(buy, [&] { clickFrame = runtime->clock().FrameCount(); });
    Frames(1);

    std::ostringstream out;
    engine::Console console(*runtime, engine::ConsoleInput::FromText("key D down\ntap Buy\nkey D up"), out);
    engine::RegisterInputConsoleCommands(console);
    engine::RegisterUiConsoleCommands(console);
    engine::Input::BeginFrame();
    // Answers the first line and queues the tap; the key release has to wait behind it, so D is
    // still held in the next frame.
    console.Update();
    EXPECT_EQ(clicks, 0) << "the tap waits for the frame's input phase";
    EXPECT_EQ(out.str(), "ok 1 key D down\n");
    engine::Input::BeginFrame();
    Frames(1);
    const uint64_t frame = runtime->clock().FrameCount();
    EXPECT_EQ(clickFrame, frame);
    // A single entry shows that D was held for just one frame, and its count of 1 that the click
    // came before Update.
    EXPECT_EQ(watch->seen, (std::vector<std::string>{std::to_string(frame) + ": 1 click(s)"}));
    console.Update();
    EXPECT_EQ(out.str(), "ok 1 key D down\nok 2 tap Buy -> Test/Canvas/Buy\nok 3 key D up\n");
    EXPECT_TRUE(console.Finished());
}

TEST_F(UiConsoleCommandsTest, ATapAnswersWithWhatItReachedEvenWhenThatIsDestroyedInTheFrame) {
    // The button is gone by the time the console prints, so the answer cannot depend on the object
    // still existing.
    buy->onClick.Connect(buy, [this] { runtime->Destroy(&buy->gameObject()); });
    EXPECT_EQ(Run("tap Buy"), "ok 1 tap Buy -> Test/Canvas/Buy\n");
    EXPECT_EQ(runtime->FindByPath("Canvas/Buy"), nullptr);
}

TEST_F(UiConsoleCommandsTest, WithoutAnInterfaceOrWhileThePointerIsHeld) {
    // Routed by hand, so the press stays in progress through the frames Run steps.
    Down({0, 300});
    EXPECT_EQ(Run("tap Buy"), "FAIL line 1: tap Buy: the pointer is held down\n");
    Up({0, 300});
    // Destroys the old runtime before the next is built; assigning alone would let both exist for
    // a moment. The fixture's buy pointer is stale from here on.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    runtime->SetActiveScene(runtime->CreateScene("Test"));
    runtime->CreateObject("Lonely");
    // Lonely is not on a canvas either, so this answer shows that the missing interface is
    // reported first.
    EXPECT_EQ(Run("tap Lonely"), "FAIL line 1: tap Lonely: this run has no screen interface\n");
}

}  // namespace
