#pragma once
// The screen interface's frame: routes the pointer, lays out and builds the draw list of every active root
// canvas.
//
// Each frame:
//   1. the input phase (ProcessInput, before the fixed steps and Update, see Runtime.h): this frame's press,
//      movement and release from engine::Input are routed as IPointerHandler.h describes, then the taps
//      queued since the last frame (QueueTap: the script console's tap), and Input's over-interface flag is
//      set when the pointer is over a raycast target. So a click or a joystick drag reaches the game in the
//      frame it was made, before that frame's FixedUpdate and Update, as keys and gamepads do;
//   2. the Render phase, before the renderer, only draws: canvases in sortOrder (equal orders in hierarchy
//      order), each canvas's active objects depth first (a parent under its children, later siblings over
//      earlier ones), each object's enabled graphics in component order; colours multiplied by the canvas
//      groups above, cut by the masks above (RectMask, and the viewport of a ScrollRect), filled images cut
//      into their fill geometry.
// The list goes to the runtime's RenderSystem each frame (SetUiDrawList). Headless runs build everything the
// same way; only the drawing is skipped. The screen is the renderer's drawable size when the runtime has a
// RenderSystem (read every frame), otherwise 540 x 960 pixels until SetScreenSize() says otherwise.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class GameObject;
class Runtime;

class UiSystem : public System {
  public:
    static constexpr Vec2 DefaultScreenSize{540, 960};
    /// Pixels a press must move before a drag starts (unless the drag handler asks for no threshold).
    static constexpr float DefaultDragThreshold = 10;
    /// Order in every phase: the pointer is routed before other systems' input, and the draw list is built
    /// before the renderer flushes the frame.
    static constexpr int RenderOrder = -100;

    /// What a tap did: the raycast target under it, the object whose handler took the press, and the one
    /// whose handler took the click (each none when nothing did).
    struct TapResult {
        bool delivered = false;  // false when a press was already in progress
        Ref<GameObject> hit;
        Ref<GameObject> pressed;
        Ref<GameObject> clicked;
    };

    /// The interface of `runtime`, added when it has none.
    static UiSystem& Install(Runtime& runtime);
    /// The current runtime's interface, or nullptr.
    static UiSystem* Find();
    /// The current runtime's interface's screen size, or DefaultScreenSize when there is none.
    static Vec2 CurrentScreenSize();

    /// The input phase: routes this frame's pointer from engine::Input, then the queued taps, and sets
    /// Input's over-interface flag. A press routed by hand (RoutePointer, Tap) is left to its router.
    void ProcessInput() override;
    /// Builds the draw list and hands it to the renderer.
    void Render() override;
    int Order() const override { return RenderOrder; }

    /* SCREEN */
    /// The window's drawable size in pixels (the space of Input's pointer and of Draw2D), for runs without
    /// a renderer (a renderer's size replaces it every frame). Sizes that are not positive and finite are
    /// refused with a warning.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screenSize_; }
    void SetDragThreshold(float pixels);
    float DragThreshold() const { return dragThreshold_; }

    /* DRAWING */
    /// Rebuilds the draw list from the canvases now (Render does this every frame).
    void BuildDrawList();
    /// The list built by the last Render or BuildDrawList; lives as long as this system.
    const Draw2DList& DrawList() const { return drawList_; }

    /* LAYOUT */
    /// Lays out every enabled LayoutGroup on the active canvases, parents first.
    void ApplyLayout();

    /* POINTER */
    /// Routes one pointer event in window pixels, at once. A press while another is held is ignored, as are
    /// moves and releases of another pointer id; handlers that route pointers themselves are refused
    /// (logged).
    void RoutePointer(PointerPhase phase, Vec2 position, int pointerId = 0);
    /// The topmost raycast target under a window point (see IPointerHandler.h), or nullptr. Valid for the
    /// current call only.
    GameObject* Raycast(Vec2 position) const;
    /// A press and a release at `position` through the normal routing (a covered element is not clicked),
    /// at once: for callers that drive the frame themselves. Taps meant to reach the game as a finger's
    /// would go through QueueTap.
    TapResult Tap(Vec2 position, int pointerId = 0);
    /// Queues a tap for the next input phase, routed after that frame's pointer input. `done` runs there,
    /// right after the tap, while the objects in its result are still alive; a tap queued from inside `done`
    /// waits for the next frame. Taps still queued when the system goes are dropped without a call.
    void QueueTap(Vec2 position, std::function<void(const TapResult&)> done, int pointerId = 0);
    /// True between a routed press and its release.
    bool PointerPressed() const { return pressActive_; }
    /// The state of the press in progress, or of the last one.
    const PointerEvent& CurrentPointer() const { return event_; }

  private:
    class Walker;

    struct QueuedTap {
        Vec2 position;
        int pointerId;
        std::function<void(const TapResult&)> done;
    };

    // Takes the renderer's drawable size when the runtime has a renderer.
    void SyncScreenSize();
    // The input phase's two halves.
    void RouteInputPointer();
    void RouteQueuedTaps();
    void Press(Vec2 position, int pointerId);
    void MoveTo(Vec2 position);
    void Release(Vec2 position);
    // Raises `type` on every component of `target` that handles it.
    void Send(GameObject* target, PointerEventType type);

    Vec2 screenSize_ = DefaultScreenSize;
    float dragThreshold_ = DefaultDragThreshold;
    Draw2DList drawList_;
    PointerEvent event_;
    bool pressActive_ = false;
    bool pressFromInput_ = false;  // the press in progress came from engine::Input
    bool routingInput_ = false;    // inside ProcessInput
    Ref<GameObject> lastClick_;
    int routingDepth_ = 0;
    std::optional<Vec2> lastInputPosition_;
    std::vector<QueuedTap> queuedTaps_;
};

}  // namespace engine
