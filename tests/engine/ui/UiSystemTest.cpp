// The interface's frame: which element a press reaches (topmost, covered, masked, canvas groups, buttons
// that are not interactable), where drags, releases and clicks go, pointer input read from engine::Input in
// the frame's input phase (before FixedUpdate and Update, together with the keys), and the draw list (order,
// canvas-group alpha, clips, the renderer's hook).

#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::Color;
using engine::Draw2DCommand;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::PointerEventType;
using engine::PointerMask;
using engine::PointerPhase;
using engine::Vec2;
using uitest::Recorder;
using Journal = std::vector<std::string>;

constexpr uint32_t kPressOnly = PointerMask(PointerEventType::Down) | PointerMask(PointerEventType::Up) |
                                PointerMask(PointerEventType::Click);
constexpr uint32_t kDragOnly = PointerMask(PointerEventType::InitializePotentialDrag) |
                               PointerMask(PointerEventType::BeginDrag) |
                               PointerMask(PointerEventType::Drag) | PointerMask(PointerEventType::EndDrag);

// Journals the frame calls it gets as "Watch:Update", adding " stick" when the keys' virtual stick points
// somewhere and " over" when the pointer is over the interface; notes the first frame the stick was seen.
class PhaseWatcher : public engine::Component {
  public:
    Journal* journal = nullptr;
    uint64_t firstStickFrame = 0;

    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

  private:
    void Note(const std::string& call) {
        const bool stick = Input::VirtualStick() != Vec2(0, 0);
        if (stick && firstStickFrame == 0) firstStickFrame = engine::Runtime::Current()->clock().FrameCount();
        journal->push_back("Watch:" + call + (stick ? " stick" : "") +
                           (Input::PointerOverUi() ? " over" : ""));
    }
};

class UiSystemTest : public uitest::UiFixture {
  protected:
    PhaseWatcher* Watch() {
        auto* w = runtime->CreateObject("Watch")->AddComponent<PhaseWatcher>();
        w->journal = &journal;
        return w;
    }
    void Tap(Vec2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 center, Vec2 size, int* clicks) {
        GameObject* go = MakeImage(parent, name, center, size);
        auto* b = go->AddComponent<Button>();
        b->onClick.Connect(b, [clicks] { ++*clicks; });
        return b;
    }
    std::vector<Color> QuadColors() const {
        std::vector<Color> out;
        for (const Draw2DCommand& c : ui->DrawList().Commands()) {
            if (c.kind == Draw2DCommand::Kind::Quad) out.push_back(c.color);
        }
        return out;
    }
};

/* ROUTING: what a press reaches */

TEST_F(UiSystemTest, TopmostElementTakesThePressAndUnhandledHitsBubbleUp) {
    GameObject* canvas = MakeCanvas();
    GameObject* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    GameObject* front = MakeImage(canvas, "Front", {100, 0}, {200, 200});
    GameObject* icon = MakeImage(front, "Icon", {0, 0}, {50, 50});  // no handler of its own
    Record(back, kPressOnly);
    Record(front, kPressOnly);

    Tap({-150, 0});  // only Back is here
    Tap({60, 60});   // both; the later sibling is on top
    Tap({100, 0});   // the icon, drawn over its parent, bubbles to Front
    EXPECT_EQ(journal, (Journal{"Back:Down", "Back:Up", "Back:Click", "Front:Down", "Front:Up", "Front:Click",
                                "Front:Down", "Front:Up", "Front:Click"}));
    EXPECT_EQ(ui->Raycast(Px({100, 0})), icon);
    EXPECT_EQ(ui->Raycast(Px({300, 300})), nullptr);

    // A canvas with a higher sort order is on top even though it comes first in the hierarchy.
    journal.clear();
    GameObject* overlay = MakeCanvas("Overlay", 5);
    overlay->SetSiblingIndex(0);
    Record(MakeImage(overlay, "Popup", {0, 0}, {100, 100}), kPressOnly);
    Tap({0, 0});
    EXPECT_EQ(journal, (Journal{"Popup:Down", "Popup:Up", "Popup:Click"}));
}

TEST_F(UiSystemTest, CoveringImagesMasksAndCanvasGroupsDecideWhatIsHit) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Buy", {0, 0}, {200, 100}, &clicks);

    struct Case {
        const char* name;
        std::function<void()> cover;
        bool reachesButton;
    };
    const Case cases[] = {
        {"nothing over it", [] {}, true},
        {"a covering image blocks it",
         [&] {
             MakeImage(canvas, "Cover", {0, 0}, {300, 300});
         },
         false},
        {"a cover that is no raycast target lets it through",
         [&] {
             MakeImage(canvas, "Cover", {0, 0}, {300, 300})->GetComponent<Image>()->raycastTarget = false;
         },
         true},
        {"a cover under a group that does not block raycasts lets it through",
         [&] {
             GameObject* group = MakeBox(canvas, "Group", {0, 0}, {300, 300});
             group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             MakeImage(group, "Cover", {0, 0}, {300, 300});
         },
         true},
        {"a group that ignores its parents blocks again",
         [&] {
             GameObject* group = MakeBox(canvas, "Group", {0, 0}, {300, 300});
             group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             GameObject* inner = MakeImage(group, "Cover", {0, 0}, {300, 300});
             inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         false},
        {"a transparent cover still blocks",
         [&] {
             MakeImage(canvas, "Cover", {0, 0}, {300, 300})->GetComponent<Image>()->color = Color::Clear();
         },
         false},
        {"a cover clipped away by its mask lets it through",
         [&] {
             GameObject* mask = MakeBox(canvas, "Mask", {0, 300}, {300, 100});
             mask->AddComponent<engine::RectMask>();
             MakeImage(mask, "Cover", {0, -300}, {300, 300});  // over the button, outside the mask
         },
         true},
        {"an inactive cover lets it through",
         [&] {
             MakeImage(canvas, "Cover", {0, 0}, {300, 300})->SetActive(false);
         },
         true},
    };
    for (const Case& c : cases) {
        c.cover();
        clicks = 0;
        Tap({0, 0});
        EXPECT_EQ(clicks, c.reachesButton ? 1 : 0) << c.name;
        for (GameObject* extra : std::vector<GameObject*>{
                 canvas->FindChild("Cover"), canvas->FindChild("Group"), canvas->FindChild("Mask")}) {
            if (extra) runtime->DestroyImmediate(extra);
        }
    }
}

TEST_F(UiSystemTest, MasksClipHitsToTheirRect) {
    GameObject* canvas = MakeCanvas();
    GameObject* viewport = MakeBox(canvas, "Viewport", {0, 0}, {200, 200});
    viewport->AddComponent<engine::RectMask>();
    GameObject* inner = MakeBox(viewport, "Inner", {0, 0}, {150, 150});
    inner->AddComponent<engine::RectMask>();
    GameObject* row = MakeImage(inner, "Row", {0, 0}, {600, 20});

    EXPECT_EQ(ui->Raycast(Px({70, 0})), row);
    EXPECT_EQ(ui->Raycast(Px({80, 0})), nullptr);   // outside the inner mask, inside the outer one
    EXPECT_EQ(ui->Raycast(Px({250, 0})), nullptr);  // outside both
    viewport->GetComponent<engine::RectMask>()->padding = 50;
    EXPECT_EQ(ui->Raycast(Px({80, 0})), nullptr);  // the inner mask still cuts
    inner->GetComponent<engine::RectMask>()->SetEnabled(false);
    EXPECT_EQ(ui->Raycast(Px({140, 0})), row);  // the outer mask grown by its padding
}

TEST_F(UiSystemTest, ButtonsThatAreNotInteractableSwallowClicksWithoutRaisingThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* backdrop = MakeImage(canvas, "Backdrop", {0, 0}, {600, 600});
    Record(backdrop, kPressOnly);
    int clicks = 0, presses = 0;
    Button* button = MakeButton(backdrop, "Buy", {0, 0}, {200, 100}, &clicks);
    button->onPressed.Connect(button, [&] { ++presses; });

    button->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(journal.empty());  // the press did not bubble past the button to the backdrop

    button->interactable = true;
    GameObject* group = MakeBox(backdrop, "Group", {0, 0}, {10, 10});
    button->gameObject().SetParent(group, true);
    group->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);

    group->GetComponent<CanvasGroup>()->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(journal.empty());

    // A disabled button component is no handler at all: the press goes on to the backdrop.
    button->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (Journal{"Backdrop:Down", "Backdrop:Up", "Backdrop:Click"}));
}

/* ROUTING: where drags, releases and clicks go */

TEST_F(UiSystemTest, DragAndReleaseGoToThePressedElement) {
    GameObject* canvas = MakeCanvas();
    Recorder* a = Record(MakeImage(canvas, "A", {-100, 0}, {100, 100}));
    Record(MakeImage(canvas, "B", {100, 0}, {100, 100}));

    Down({-100, 0});
    Move({-95, 0});  // under the drag threshold
    Move({0, 0});    // off every element
    Move({100, 0});  // over B
    Up({100, 0});
    EXPECT_EQ(journal, (Journal{"A:Down", "A:Init", "A:Begin", "A:Drag", "A:Drag", "A:Up", "A:End"}));

    // What each callback saw.
    ASSERT_EQ(a->events.size(), 7u);
    const engine::PointerEvent& drag = a->events[4];
    EXPECT_EQ(drag.position, Px({100, 0}));
    EXPECT_EQ(drag.delta, Vec2(100, 0));
    EXPECT_EQ(drag.pressPosition, Px({-100, 0}));
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(drag.pressTarget.Get(), &a->gameObject());
    EXPECT_EQ(drag.hoverTarget.Get(), canvas->FindChild("B"));
    EXPECT_FALSE(ui->PointerPressed());

    // Released over the pressed element after a drag: still a click (the drag handler is the pressed one).
    journal.clear();
    Down({-100, 0});
    Move({-120, 10});
    Up({-120, 10});
    EXPECT_EQ(journal, (Journal{"A:Down", "A:Init", "A:Begin", "A:Drag", "A:Up", "A:Click", "A:End"}));
}

TEST_F(UiSystemTest, DragThresholdAndHandlersThatWaiveIt) {
    GameObject* canvas = MakeCanvas();
    Recorder* pad = Record(MakeImage(canvas, "Pad", {0, 0}, {300, 300}));
    ui->SetDragThreshold(10);

    Down({0, 0});
    Move({6, 0});
    Move({6, 8});  // 10 px from the press
    Up({6, 8});
    EXPECT_EQ(journal,
              (Journal{"Pad:Down", "Pad:Init", "Pad:Begin", "Pad:Drag", "Pad:Up", "Pad:Click", "Pad:End"}));

    // A joystick asks for drags from the first pixel.
    journal.clear();
    pad->noDragThreshold = true;
    Down({0, 0});
    Move({1, 0});
    Up({1, 0});
    EXPECT_EQ(journal,
              (Journal{"Pad:Down", "Pad:Init", "Pad:Begin", "Pad:Drag", "Pad:Up", "Pad:Click", "Pad:End"}));
}

TEST_F(UiSystemTest, ADragTakenByAScrollViewEndsTheButtonPressWithoutAClick) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeImage(canvas, "List", {0, 0}, {400, 600});
    Record(list, kDragOnly);
    int clicks = 0, releases = 0;
    Button* button = MakeButton(list, "Item", {0, 0}, {300, 80}, &clicks);
    button->onReleased.Connect(button, [&] { ++releases; });
    Record(&button->gameObject(), kPressOnly);

    Down({0, 0});
    EXPECT_TRUE(button->IsPressed());
    Move({0, 30});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(releases, 1);
    Move({0, 40});
    Up({0, 40});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (Journal{"Item:Down", "List:Init", "List:Begin", "Item:Up", "List:Drag", "List:Drag",
                                "List:End"}));

    // Without a drag the button clicks as usual.
    journal.clear();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 2);
}

TEST_F(UiSystemTest, ClickHandlersWithoutPressHandlersStillClick) {
    GameObject* canvas = MakeCanvas();
    GameObject* card = MakeImage(canvas, "Card", {0, 0}, {200, 200});
    Record(card, PointerMask(PointerEventType::Click));
    Tap({0, 0});
    EXPECT_EQ(journal, (Journal{"Card:Click"}));

    // Released somewhere else: no click.
    journal.clear();
    Down({0, 0});
    Up({300, 300});
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiSystemTest, HandlersMayDeactivateAndDestroyWhatTheEventTouches) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 400});
    int clicks = 0;
    Button* close = MakeButton(panel, "Close", {0, 0}, {100, 100}, &clicks);
    close->onPressed.Connect(close, [panel] { panel->SetActive(false); });
    Record(&close->gameObject(), kPressOnly);

    Tap({0, 0});
    EXPECT_EQ(clicks, 0);             // gone before the release
    EXPECT_EQ(journal, (Journal{}));  // the recorder after the button never got the press: already inactive
    EXPECT_FALSE(ui->PointerPressed());

    panel->SetActive(true);
    close->onPressed.Clear();
    close->onClick.Connect(close, [this, panel] { runtime->Destroy(panel); });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    Frames(1);
    EXPECT_EQ(ui->Raycast(Px({0, 0})), nullptr);
    Tap({0, 0});  // the next press finds nothing to clean up after
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, OnePressAtATimeAndNoRoutingFromInsideAHandler) {
    GameObject* canvas = MakeCanvas();
    Record(MakeImage(canvas, "A", {0, 0}, {100, 100}));
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {200, 0}, {100, 100}, &clicks);
    b->onClick.Connect(b, [this] { ui->RoutePointer(PointerPhase::Down, Px({0, 0})); });

    Down({0, 0});
    ui->RoutePointer(PointerPhase::Down, Px({0, 0}), 1);  // a second finger
    ui->RoutePointer(PointerPhase::Up, Px({0, 0}), 1);
    EXPECT_TRUE(ui->PointerPressed());
    Up({0, 0});
    EXPECT_EQ(journal, (Journal{"A:Down", "A:Init", "A:Up", "A:Click"}));

    journal.clear();
    Tap({200, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(engine::Log::Contains("routed from inside a pointer handler"));
    EXPECT_FALSE(ui->PointerPressed());
}

TEST_F(UiSystemTest, TapReportsWhatTookThePressAndTheClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* buy = MakeButton(canvas, "Buy", {0, 0}, {200, 100}, &clicks);
    GameObject* label = MakeImage(&buy->gameObject(), "Label", {0, 0}, {50, 50});

    auto r = ui->Tap(Px({0, 0}));
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.hit.Get(), label);
    EXPECT_EQ(r.pressed.Get(), &buy->gameObject());
    EXPECT_EQ(r.clicked.Get(), &buy->gameObject());
    EXPECT_EQ(clicks, 1);

    r = ui->Tap(Px({300, 300}));
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.hit.Get(), nullptr);
    EXPECT_EQ(r.clicked.Get(), nullptr);

    Down({0, 0});
    EXPECT_FALSE(ui->Tap(Px({0, 0})).delivered);  // a press is in progress
}

/* INPUT */

TEST_F(UiSystemTest, PointerInputIsRoutedEachFrameAndSetsTheOverInterfaceFlag) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = MakeImage(canvas, "Pad", {0, 0}, {200, 200});
    Record(pad);

    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Move, Px({0, 0}));
    Frames(1);
    EXPECT_TRUE(Input::PointerOverUi());
    EXPECT_TRUE(journal.empty());

    // Pressed and released within one frame: a click.
    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Down, Px({0, 0}));
    Input::FeedPointer(PointerPhase::Up, Px({0, 0}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"Pad:Down", "Pad:Init", "Pad:Up", "Pad:Click"}));

    // A press held over frames, dragged off the pad and released a frame later.
    journal.clear();
    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Down, Px({0, 0}));
    Frames(1);
    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Move, Px({0, 300}));
    Frames(1);
    EXPECT_FALSE(Input::PointerOverUi());
    Input::BeginFrame();
    Frames(1);  // held still: nothing new
    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Up, Px({0, 300}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"Pad:Down", "Pad:Init", "Pad:Begin", "Pad:Drag", "Pad:Up", "Pad:End"}));

    // Input forgotten in the middle of a press: the press ends where it was last seen, without a click.
    journal.clear();
    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Down, Px({10, 10}));
    Frames(1);
    Input::Reset();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"Pad:Down", "Pad:Init", "Pad:Up"}));
    EXPECT_FALSE(ui->PointerPressed());
}

// A tap and a key fed before one frame: the click comes in the frame's input phase, so the frame's
// FixedUpdate, Update and LateUpdate all see it together with the key's direction, and both carry the same
// frame number.
TEST_F(UiSystemTest, ATapAndAKeyFedForOneFrameReachTheGameInThatFrame) {
    GameObject* canvas = MakeCanvas();
    auto* buy = MakeImage(canvas, "Buy", {0, 0}, {200, 100})->AddComponent<Button>();
    uint64_t clickFrame = 0;
    buy->onClick.Connect(buy, [&] {
        clickFrame = runtime->clock().FrameCount();
        journal.push_back("Buy:Click");
    });
    PhaseWatcher* watch = Watch();
    runtime->Step(0.02);
    journal.clear();

    Input::BeginFrame();
    Input::FeedKey("D", true);
    Input::FeedPointer(PointerPhase::Down, Px({0, 0}));
    Input::FeedPointer(PointerPhase::Up, Px({0, 0}));
    runtime->Step(0.02);  // one fixed step
    const uint64_t frame = runtime->clock().FrameCount();
    EXPECT_EQ(clickFrame, frame);
    EXPECT_EQ(watch->firstStickFrame, frame);
    EXPECT_EQ(journal, (Journal{"Buy:Click", "Watch:FixedUpdate stick over", "Watch:Update stick over",
                                "Watch:LateUpdate stick over"}));
}

// Whatever shape the pointer's input takes, its events arrive before the frame's FixedUpdate and Update, and
// Update sees the over-interface flag of where the pointer is now.
TEST_F(UiSystemTest, PointerEventsArriveBeforeTheFramesUpdates) {
    GameObject* canvas = MakeCanvas();
    Record(MakeImage(canvas, "Pad", {0, 0}, {200, 200}));
    Watch();
    const auto press = [] { Input::FeedPointer(PointerPhase::Down, Px({0, 0})); };
    const auto release = [] { Input::FeedPointer(PointerPhase::Up, Px({0, 0})); };
    const struct {
        const char* name;
        std::function<void()> before;  // fed a frame earlier
        std::function<void()> feed;
        Journal frame;
    } cases[] = {
        {"pressed and released in one frame",
         {},
         [&] {
             press();
             release();
         },
         {"Pad:Down", "Pad:Init", "Pad:Up", "Pad:Click", "Watch:FixedUpdate over", "Watch:Update over",
          "Watch:LateUpdate over"}},
        {"released a frame after the press",
         press,
         release,
         {"Pad:Up", "Pad:Click", "Watch:FixedUpdate over", "Watch:Update over", "Watch:LateUpdate over"}},
        {"dragged off the pad",
         press,
         [] {
             Input::FeedPointer(PointerPhase::Move, Px({0, 300}));
         },
         {"Pad:Begin", "Pad:Drag", "Watch:FixedUpdate", "Watch:Update", "Watch:LateUpdate"}},
        {"a queued tap (the console's)",
         {},
         [&] {
             ui->QueueTap(Px({0, 0}), [&](const engine::UiSystem::TapResult& r) {
                 journal.push_back(r.clicked ? "tap done: clicked" : "tap done");
             });
         },
         {"Pad:Down", "Pad:Init", "Pad:Up", "Pad:Click", "tap done: clicked", "Watch:FixedUpdate",
          "Watch:Update", "Watch:LateUpdate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            Input::BeginFrame();
            c.before();
            runtime->Step(0.02);
        }
        journal.clear();
        Input::BeginFrame();
        c.feed();
        runtime->Step(0.02);
        EXPECT_EQ(journal, c.frame);

        // Lift a finger left down and move the pointer off the pad for the next case.
        Input::BeginFrame();
        if (Input::PointerHeld()) Input::FeedPointer(PointerPhase::Up, Input::PointerPosition());
        Input::FeedPointer(PointerPhase::Move, Px({300, 500}));
        runtime->Step(0.02);
        ASSERT_FALSE(ui->PointerPressed());
    }
}

TEST_F(UiSystemTest, APressRoutedByHandIsLeftAloneByTheInput) {
    GameObject* canvas = MakeCanvas();
    Record(MakeImage(canvas, "Pad", {0, 0}, {200, 200}));
    Down({0, 0});
    Frames(3);  // no finger on the screen, yet the press stays
    EXPECT_TRUE(ui->PointerPressed());
    Up({0, 0});
    EXPECT_EQ(journal, (Journal{"Pad:Down", "Pad:Init", "Pad:Up", "Pad:Click"}));
}

/* DRAWING */

TEST_F(UiSystemTest, DrawListFollowsCanvasOrderAndHierarchy) {
    GameObject* top = MakeCanvas("Top", 10);
    GameObject* canvas = MakeCanvas("Main", 0);
    auto colour = [](GameObject* go, float r) { go->GetComponent<Image>()->color = Color(r, 0, 0, 1); };
    GameObject* panel = MakeImage(canvas, "Panel", {0, 0}, {300, 300});
    colour(panel, 0.1f);
    colour(MakeImage(panel, "Child", {0, 0}, {100, 100}), 0.2f);
    colour(MakeImage(canvas, "Sibling", {0, 0}, {100, 100}), 0.3f);
    colour(MakeImage(top, "Popup", {0, 0}, {100, 100}), 0.4f);
    GameObject* hidden = MakeImage(canvas, "Hidden", {0, 0}, {100, 100});
    hidden->SetActive(false);
    MakeImage(canvas, "Off", {0, 0}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
    // Another canvas with the same order as Main draws after it: it comes later in the hierarchy.
    colour(MakeImage(MakeCanvas("Late", 0), "LateImage", {0, 0}, {10, 10}), 0.5f);

    Frames(1);
    std::vector<float> reds;
    for (const Color& c : QuadColors())
        reds.push_back(c.r);
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f, 0.4f}));

    top->GetComponent<engine::Canvas>()->SetEnabled(false);
    ui->BuildDrawList();
    EXPECT_EQ(QuadColors().size(), 4u);
}

TEST_F(UiSystemTest, CanvasGroupsMultiplyAlphaDownTheHierarchy) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeBox(canvas, "Outer", {0, 0}, {300, 300});
    GameObject* inner = MakeBox(outer, "Inner", {0, 0}, {300, 300});
    GameObject* image = MakeImage(inner, "Image", {0, 0}, {100, 100});
    image->GetComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();

    struct Case {
        float outer, inner;
        bool innerIgnoresParents, outerEnabled;
        float drawn;  // alpha in the draw list, 0 for no command
    };
    const Case cases[] = {
        {1, 1, false, true, 0.8f},      {0.5f, 1, false, true, 0.4f},  {0.5f, 0.5f, false, true, 0.2f},
        {0.5f, 0.5f, true, true, 0.4f}, {0.5f, 1, false, false, 0.8f},  // a disabled group does nothing
        {0, 1, false, true, 0},         {2, 1, false, true, 0.8f},      // alpha is clamped to 0..1
    };
    for (const Case& c : cases) {
        outerGroup->alpha = c.outer;
        innerGroup->alpha = c.inner;
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        outerGroup->SetEnabled(c.outerEnabled);
        ui->BuildDrawList();
        const auto colours = QuadColors();
        if (c.drawn == 0) {
            EXPECT_TRUE(colours.empty()) << c.outer << " " << c.inner;
        } else {
            ASSERT_EQ(colours.size(), 1u);
            EXPECT_NEAR(colours[0].a, c.drawn, 1e-5f) << c.outer << " " << c.inner;
        }
        EXPECT_NEAR(CanvasGroup::AlphaOf(*image), c.drawn == 0 ? 0 : c.drawn / 0.8f, 1e-5f);
    }
}

TEST_F(UiSystemTest, MasksClipAndCullWhatIsDrawnBelowThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* viewport = MakeBox(canvas, "Viewport", {0, 0}, {200, 200});
    viewport->AddComponent<engine::RectMask>();
    MakeImage(viewport, "Wide", {0, 0}, {600, 20});
    MakeImage(viewport, "FarAway", {0, 500}, {20, 20});
    GameObject* inner = MakeBox(viewport, "Inner", {100, 0}, {100, 100});
    inner->AddComponent<engine::RectMask>();
    MakeImage(inner, "Corner", {0, 0}, {50, 50});
    MakeImage(canvas, "Outside", {0, 0}, {10, 10});

    ui->BuildDrawList();
    const auto& cmds = ui->DrawList().Commands();
    ASSERT_EQ(cmds.size(), 3u);  // FarAway is culled
    EXPECT_TRUE(cmds[0].clipped);
    EXPECT_EQ(cmds[0].clip.x, 284);
    EXPECT_EQ(cmds[0].clip.y, 540);
    EXPECT_EQ(cmds[0].clip.w, 200);
    EXPECT_EQ(cmds[0].clip.h, 200);
    // Nested masks intersect: the inner one sticks out of the viewport by half.
    EXPECT_EQ(cmds[1].clip.x, 434);
    EXPECT_EQ(cmds[1].clip.w, 50);
    EXPECT_EQ(cmds[1].clip.h, 100);
    EXPECT_FALSE(cmds[2].clipped);
}

TEST_F(UiSystemTest, ImagesAndTextsBecomeCommands) {
    ui->SetScreenSize({384, 640});  // half the reference: half a pixel per unit
    GameObject* canvas = MakeCanvas();
    GameObject* icon = MakeImage(canvas, "Icon", {0, 0}, {100, 200});
    auto* image = icon->GetComponent<Image>();
    image->sprite = "UI/Texture/Coin";
    image->color = Color(1, 0.5f, 0.25f, 1);
    auto* text = MakeBox(canvas, "Label", {0, 0}, {200, 40})->AddComponent<engine::Text>();
    text->text = "1,250";
    text->fontSize = 30;
    text->alignment = engine::TextAlign::MiddleRight;
    text->bold = true;
    text->transform().SetLocalScale({2, 2, 1});
    MakeBox(canvas, "Empty", {0, 0}, {10, 10})->AddComponent<engine::Text>();  // no text: nothing drawn

    ui->BuildDrawList();
    const auto& cmds = ui->DrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u);
    const Draw2DCommand& quad = cmds[0];
    EXPECT_EQ(quad.kind, Draw2DCommand::Kind::Quad);
    EXPECT_EQ(quad.texture, "UI/Texture/Coin");
    EXPECT_EQ(quad.color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(quad.corners[0], Vec2(167, 270));
    EXPECT_EQ(quad.corners[2], Vec2(217, 370));
    EXPECT_EQ(quad.uv[0], Vec2(0, 0));
    EXPECT_EQ(quad.uv[2], Vec2(1, 1));

    const Draw2DCommand& label = cmds[1];
    EXPECT_EQ(label.kind, Draw2DCommand::Kind::Text);
    EXPECT_EQ(label.text, "1,250");
    EXPECT_FLOAT_EQ(label.pixelSize, 30.0f);  // 30 units, scaled 2, at half a pixel per unit
    EXPECT_EQ(label.align, engine::TextAlign::MiddleRight);
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.corners[0], Vec2(92, 300));
    EXPECT_EQ(label.corners[2], Vec2(292, 340));
}

TEST_F(UiSystemTest, TheRendererGetsTheListAndSetsTheScreenSize) {
    engine::RenderSystem* renderer = engine::RenderSystem::AddHeadless(*runtime);
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Full", {0, 0}, {0, 0})->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    auto* full = canvas->FindChild("Full")->GetComponent<engine::RectTransform>();
    full->anchorMin = {0, 0};

    Frames(1);
    EXPECT_EQ(ui->ScreenSize(), renderer->ScreenSize());
    EXPECT_EQ(full->ScreenRect().w, renderer->ScreenSize().x);
    EXPECT_FALSE(renderer->Frame().uiVertices.empty());
}

TEST_F(UiSystemTest, BadScreenSizesAreRefused) {
    for (Vec2 bad : {Vec2(0, 100), Vec2(-5, 5), Vec2(std::nanf(""), 10), Vec2(INFINITY, 10)}) {
        ui->SetScreenSize(bad);
        EXPECT_EQ(ui->ScreenSize(), Screen);
    }
    EXPECT_TRUE(engine::Log::Contains("screen size refused"));
    ui->RoutePointer(PointerPhase::Down, {std::nanf(""), 0});
    EXPECT_FALSE(ui->PointerPressed());
}

}  // namespace
