/*
 * Turns the active canvases into a draw list and pointer input into handler calls, both on top of
 * one depth-first walk that carries space, alpha, raycast blocking and clip down the hierarchy.
 * Layout, drawing and raycasts differ only in the visitor they give that walk and in whether it
 * applies layout groups. A raycast applies none, so the routing code lays out first and tests
 * against that placement. A press lives in event_ and pressActive_, from Press through MoveTo to
 * Release, and Send passes handlers that same event_, so what they change in it steers the later
 * steps.
 */
#include "engine/ui/UiSystem.h"

// [SECTION] the walk over canvases shared by layout, drawing and raycasts
// [SECTION] installation and screen
// [SECTION] drawing
// [SECTION] pointer routing

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Axis-aligned box around the four corners, so a rotated element gets a box larger than itself: a
// 10 x 10 square turned by 45 degrees yields about 14.1 x 14.1.
Rect2D PixelBounds(const std::array<Vec2, 4>& corners) {
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a zero size, not a negative one: x 0..10 against x 20..25 gives
// x0 = 20, x1 = 10 and a width of max(0, -10) = 0.
Rect2D Intersect(const Rect2D& a, const Rect2D& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0..10 and
// 10..20 fail on 10 < 10.
bool Overlaps(const Rect2D& a, const Rect2D& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Scene index, then sibling indices from the root: the order in which a depth-first walk meets `go`.
std::vector<int> HierarchyKey(const GameObject& go, const std::vector<Scene*>& scenes) {
    std::vector<int> key;
    // Collected from the object up to its root, then the scene, and reversed at the end: the third
    // child of the first root in scene 1 collects 2, 0, 1 and returns 1, 0, 2.
    for (const GameObject* g = &go; g; g = g->Parent())
        key.push_back(g->SiblingIndex());
    const auto it = std::find(scenes.begin(), scenes.end(), go.GetScene());
    // -1 marks an object whose scene is not in the list; Run drops such canvases by looking at the
    // first element.
    key.push_back(it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// What a component is to the walk. Found once per concrete type: the walk meets every component of every
// element several times a frame, and a failed dynamic_cast is slow.
enum class Part : uint8_t { Other, Graphic, RectTransform, CanvasGroup, LayoutGroup, ScrollRect, RectMask };

Part PartOf(const Component& c) {
    // Keyed by the type_info's address: a type seen twice under two addresses only costs a second entry.
    static std::unordered_map<const std::type_info*, Part> parts;
    const std::type_info& type = typeid(c);
    // Inserting Other first means a type that matches none of the casts is remembered too, and is
    // not cast again at the next meeting.
    auto [it, added] = parts.try_emplace(&type, Part::Other);
    if (added) {
        if (dynamic_cast<const Graphic*>(&c)) {
            it->second = Part::Graphic;
        } else if (dynamic_cast<const RectTransform*>(&c)) {
            it->second = Part::RectTransform;
        } else if (dynamic_cast<const CanvasGroup*>(&c)) {
            it->second = Part::CanvasGroup;
        } else if (dynamic_cast<const LayoutGroup*>(&c)) {
            it->second = Part::LayoutGroup;
        } else if (dynamic_cast<const ScrollRect*>(&c)) {
            it->second = Part::ScrollRect;
        } else if (dynamic_cast<const RectMask*>(&c)) {
            it->second = Part::RectMask;
        }
    }
    return it->second;
}

}  // namespace

/* [SECTION] the walk over canvases shared by layout, drawing and raycasts */

// Visits the graphics of every active root canvas in drawing order with what applies to them: their space,
// the canvas groups' alpha and raycast blocking, and the clip of the masks above.
class UiSystem::Walker {
  public:
    // Holds references into the walk's current context, so a visitor must copy what it wants to
    // keep after it returns. The clip has a meaning only when clipped is true.
    struct Visit {
        const Graphic& graphic;
        const UiSpace& space;
        float alpha;
        bool blocksRaycasts;
        bool clipped;
        const Rect2D& clip;
    };
    using Visitor = std::function<void(const Visit&)>;

    Walker(Vec2 screenSize, bool layout, Visitor visitor)
        : screenSize_(screenSize), layout_(layout), visitor_(std::move(visitor)) {}

    void Run() {
        const Runtime* rt = Runtime::Current();
        if (rt == nullptr) return;
        const std::vector<Scene*> scenes = rt->Scenes();
        struct Entry {
            Canvas* canvas;
            std::vector<int> key;
        };
        std::vector<Entry> entries;
        for (Canvas* c : Canvas::AllEnabled()) {
            // Only roots start a walk. Below them VisitObject treats every descendant alike,
            // whether it carries a canvas or not.
            if (!c->IsRootCanvas()) continue;
            auto key = HierarchyKey(c->gameObject(), scenes);
            if (key.front() < 0) continue;  // another runtime's object
            entries.push_back({c, std::move(key)});
        }
        // The sort order decides first and the hierarchy key breaks ties element by element.
        // Canvases with order 0 and keys {0,1} and {0,3} come before one with order 5 and key
        // {0,0}.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
            return a.key < b.key;
        });
        for (const Entry& e : entries) {
            // A fresh context per canvas, so no alpha, blocking or clip carries over from the
            // canvas walked before.
            Context root;
            root.space.screenSize = screenSize_;
            root.space.scaleFactor = e.canvas->ScaleFactorFor(screenSize_);
            root.space.rect = e.canvas->RectFor(screenSize_);
            VisitObject(e.canvas->gameObject(), root, true);
        }
    }

  private:
    // What an object inherits. Each object works on its own copy, so its changes reach its
    // descendants but not its siblings.
    struct Context {
        UiSpace space;
        float alpha = 1;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect2D clip;
    };

    // Builds the object's context from its parent's, hands its graphics to the visitor and then
    // recurses into the children. An inactive object ends the walk for its whole subtree.
    void VisitObject(GameObject& go, const Context& parent, bool isCanvas) {
        if (!go.ActiveInHierarchy()) return;
        // One pass over the components finds the interface's parts.
        const RectTransform* rt = nullptr;
        LayoutGroup* layout = nullptr;
        const ScrollRect* scroll = nullptr;
        const RectMask* mask = nullptr;
        bool hasGroups = false, hasGraphics = false;
        // The first match of a kind wins. Layout groups, scroll views and masks must be enabled to
        // count, while a RectTransform is taken whatever its state.
        for (const auto& c : go.Components()) {
            Component* part = c.get();
            switch (PartOf(*part)) {
                case Part::Graphic:
                    hasGraphics = true;
                    break;
                case Part::CanvasGroup:
                    hasGroups = true;
                    break;
                case Part::RectTransform:
                    if (!rt) rt = static_cast<RectTransform*>(part);
                    break;
                case Part::LayoutGroup:
                    if (!layout && part->IsActiveAndEnabled()) layout = static_cast<LayoutGroup*>(part);
                    break;
                case Part::ScrollRect:
                    if (!scroll && part->IsActiveAndEnabled()) scroll = static_cast<ScrollRect*>(part);
                    break;
                case Part::RectMask:
                    if (!mask && part->IsActiveAndEnabled()) mask = static_cast<RectMask*>(part);
                    break;
                case Part::Other:
                    break;
            }
        }

        Context ctx = parent;
        // Applied before this object is placed and before its children are visited, so whatever
        // the group writes to their RectTransforms is read by PlaceIn in this same walk.
        if (layout_ && layout) layout->Apply();
        // The root canvas keeps the space Run computed from the screen; its own RectTransform is
        // not applied.
        if (!isCanvas && rt) ctx.space = rt->PlaceIn(parent.space);
        if (hasGroups) {
            for (const auto& c : go.Components()) {
                if (PartOf(*c) != Part::CanvasGroup || !c->IsActiveAndEnabled()) continue;
                const auto* group = static_cast<const CanvasGroup*>(c.get());
                // The reset also discards groups handled earlier on this same object. Under a
                // parent alpha of 0.5, a group with alpha 0.5 gives 0.25, or 0.5 when it ignores
                // its parents.
                if (group->ignoreParentGroups) {
                    ctx.alpha = 1;
                    ctx.blocksRaycasts = true;
                }
                ctx.alpha *= std::isfinite(group->alpha) ? math::Clamp01(group->alpha) : 1.0f;
                // Once a group turns blocking off it stays off for everything below, until a group
                // that ignores its parents turns it on again.
                ctx.blocksRaycasts = ctx.blocksRaycasts && group->blocksRaycasts;
            }
        }

        // A scroll view clips its viewport, which is itself or one of its descendants.
        const size_t viewportsBefore = viewports_.size();
        if (scroll) {
            const RectTransform* view = scroll->viewport.Get();
            // Only the id is noted here. The clip is made when the walk reaches the object with
            // that id, which may be this one or lie several levels down.
            viewports_.push_back(view ? view->gameObject().Id() : go.Id());
        }
        // The whole list is searched, not just its last entry, because a scroll view higher up may
        // still be waiting for its viewport.
        if (mask || std::find(viewports_.begin(), viewports_.end(), go.Id()) != viewports_.end()) {
            Rect2D r = PixelBounds(ctx.space.ScreenCorners());
            if (mask && std::isfinite(mask->padding)) {
                const float pad = mask->padding * ctx.space.scaleFactor;
                // Padding is in canvas units and grows the clip on each side: 4 at a scale factor
                // of 2 adds 8 pixels per side, so a width of 100 becomes 116. Negative padding
                // shrinks it, down to zero at most.
                r = {r.x - pad, r.y - pad, std::max(0.0f, r.w + 2 * pad), std::max(0.0f, r.h + 2 * pad)};
            }
            // Nested clips can only narrow. This happens before the object's own graphics are
            // visited, so a mask cuts those as well as its children.
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
            ctx.clipped = true;
        }

        if (hasGraphics) {
            for (const auto& c : go.Components()) {
                if (PartOf(*c) != Part::Graphic || !c->IsActiveAndEnabled()) continue;
                const auto* g = static_cast<const Graphic*>(c.get());
                visitor_({*g, ctx.space, ctx.alpha, ctx.blocksRaycasts, ctx.clipped, ctx.clip});
            }
        }
        for (size_t i = 0; i < go.ChildCount(); ++i)
            VisitObject(*go.Child(i), ctx, false);
        // Forgets the viewport noted by this object, so its id is matched only inside this
        // subtree.
        viewports_.resize(viewportsBefore);
    }

    Vec2 screenSize_;
    bool layout_;
    Visitor visitor_;
    std::vector<ObjectId> viewports_;
};

/* [SECTION] installation and screen */

UiSystem& UiSystem::Install(Runtime& runtime) {
    if (auto* s = runtime.GetSystem<UiSystem>()) return *s;
    return *runtime.AddSystem<UiSystem>();
}

UiSystem* UiSystem::Find() {
    const Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<UiSystem>() : nullptr;
}

Vec2 UiSystem::CurrentScreenSize() {
    const UiSystem* s = Find();
    return s ? s->ScreenSize() : DefaultScreenSize;
}

void UiSystem::Render() {
    BuildDrawList();
    // The renderer gets the address of drawList_, which the next BuildDrawList clears and refills
    // in place.
    if (RenderSystem* renderer = RenderSystem::Current()) renderer->SetUiDrawList(&drawList_);
}

void UiSystem::SyncScreenSize() {
    const RenderSystem* renderer = RenderSystem::Current();
    if (renderer == nullptr) return;
    const Vec2 size = renderer->ScreenSize();
    // An unusable size, such as 0 x 0, is passed over and the last good one stays in force.
    if (Finite(size) && size.x > 0 && size.y > 0) screenSize_ = size;
}

void UiSystem::SetScreenSize(Vec2 pixels) {
    if (!(Finite(pixels) && pixels.x > 0 && pixels.y > 0)) {
        Log::Warning("UiSystem: screen size refused: " + std::to_string(pixels.x) + " x " +
                     std::to_string(pixels.y));
        return;
    }
    screenSize_ = pixels;
}

// Negative and non-finite values are ignored without a warning. Zero is accepted and lets any real
// movement start a drag.
void UiSystem::SetDragThreshold(float pixels) {
    if (std::isfinite(pixels) && pixels >= 0) dragThreshold_ = pixels;
}

// The visitor does nothing because the walk itself applies the layout groups. It uses screenSize_
// as it stands, so callers that need the renderer's current size sync first.
void UiSystem::ApplyLayout() {
    Walker(screenSize_, true, [](const Walker::Visit&) {}).Run();
}

/* [SECTION] drawing */

namespace {

void AddImage(Draw2DList& list, const Image& image, const UiSpace& space, const Color& color, bool clipped,
              const Rect2D& clip) {
    const RectTransform* rt = image.rectTransform();
    const UiRect rect = image.DrawRect(space.rect, rt ? rt->pivot : Vec2(0.5f, 0.5f));
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(rect.width > 0 && rect.height > 0)) return;
    const glm::mat3 toScreen = space.ToScreen();
    // Maps a point of the unit square into the draw rectangle and on to the screen. With a minimum
    // of (-50, -20) and a size of 100 x 40, unit (1, 0) is local (50, -20).
    auto pixel = [&](Vec2 unit) {
        const Vec2 local = rect.Min() + unit * rect.Size();
        const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
        return Vec2(p.x, p.y);
    };

    std::vector<Image::FillQuad> quads;
    if (image.type == ImageType::Filled) {
        quads =
            Image::FillGeometry(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount);
    } else {
        quads.push_back({Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)});
    }
    for (const Image::FillQuad& q : quads) {
        Draw2DCommand cmd;
        cmd.kind = Draw2DCommand::Kind::Quad;
        std::array<Vec2, 4> corners;
        for (int i = 0; i < 4; ++i) {
            corners[i] = pixel(q[i]);
            cmd.corners[i] = corners[i];
            // Texture v runs against unit y, so unit (0, 1) samples (0, 0). Since uv follows the
            // unit position, a quad covering half the width shows half of the sprite instead of
            // squeezing all of it in.
            cmd.uv[i] = {q[i].x, 1 - q[i].y};
        }
        if (!std::all_of(corners.begin(), corners.end(), Finite)) continue;
        // Only quads wholly outside the clip are dropped here; one that is partly inside keeps its
        // corners and takes the clip along in the command.
        if (clipped && !Overlaps(PixelBounds(corners), clip)) continue;
        cmd.color = color;
        cmd.texture = image.sprite;
        cmd.clipped = clipped;
        cmd.clip = clip;
        list.Add(std::move(cmd));
    }
}

void AddText(Draw2DList& list, const Text& text, const UiSpace& space, const Color& color, bool clipped,
             const Rect2D& clip) {
    if (text.text.empty() || !(space.rect.width > 0 && space.rect.height > 0)) return;
    const std::array<Vec2, 4> corners = space.ScreenCorners();
    if (!std::all_of(corners.begin(), corners.end(), Finite)) return;
    if (clipped && !Overlaps(PixelBounds(corners), clip)) return;
    // The em height follows the element's vertical scale on screen.
    const glm::mat3 toScreen = space.ToScreen();
    // The matrix's second column is where one local unit of y ends up, so its length is the
    // vertical scale whatever the rotation. A column of (0, -2) has length 2 and turns font size
    // 20 into 40 pixels.
    const float pixelsPerUnit = glm::length(Vec2(toScreen[1].x, toScreen[1].y));
    const float pixelSize = static_cast<float>(text.fontSize) * pixelsPerUnit;
    if (!(std::isfinite(pixelSize) && pixelSize > 0)) return;

    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Text;
    for (int i = 0; i < 4; ++i)
        cmd.corners[i] = corners[i];
    cmd.color = color;
    cmd.text = text.text;
    cmd.pixelSize = pixelSize;
    cmd.align = text.alignment;
    cmd.wrap = text.wrap;
    cmd.bold = text.bold;
    cmd.clipped = clipped;
    cmd.clip = clip;
    list.Add(std::move(cmd));
}

}  // namespace

// Lays out and draws in one walk, as each group is applied before the graphics below it are
// visited.
void UiSystem::BuildDrawList() {
    SyncScreenSize();
    drawList_.Clear();
    Walker(screenSize_, true, [this](const Walker::Visit& v) {
        Color color = v.graphic.DrawColor();
        color.a *= v.alpha;
        // Fully transparent graphics make no command, yet they can still be hit, because Raycast
        // does not look at alpha.
        if (!(color.a > 0)) return;
        if (const auto* image = dynamic_cast<const Image*>(&v.graphic)) {
            AddImage(drawList_, *image, v.space, color, v.clipped, v.clip);
        } else if (const auto* text = dynamic_cast<const Text*>(&v.graphic)) {
            AddText(drawList_, *text, v.space, color, v.clipped, v.clip);
        }
    }).Run();
}

/* [SECTION] pointer routing */

namespace {

bool Handles(const Component& c, PointerEventType type) {
    if (!c.IsActiveAndEnabled() || c.IsDestroying()) return false;
    const auto* h = dynamic_cast<const IPointerHandler*>(&c);
    return h && (h->HandledPointerEvents() & PointerMask(type)) != 0;
}

// The nearest object from `from` upwards with a component that handles `type`, or nullptr.
GameObject* FindHandler(GameObject* from, PointerEventType type) {
    // Climbs past objects without a suitable handler, so a press on a label can reach the control
    // above it. A null start gives nullptr.
    for (GameObject* g = from; g; g = g->Parent()) {
        if (!g->ActiveInHierarchy()) continue;
        for (const auto& c : g->Components()) {
            if (Handles(*c, type)) return g;
        }
    }
    return nullptr;
}

void Call(IPointerHandler& h, PointerEventType type, PointerEvent& e) {
    switch (type) {
        case PointerEventType::Down:
            h.OnPointerDown(e);
            break;
        case PointerEventType::Up:
            h.OnPointerUp(e);
            break;
        case PointerEventType::Click:
            h.OnPointerClick(e);
            break;
        case PointerEventType::InitializePotentialDrag:
            h.OnInitializePotentialDrag(e);
            break;
        case PointerEventType::BeginDrag:
            h.OnBeginDrag(e);
            break;
        case PointerEventType::Drag:
            h.OnDrag(e);
            break;
        case PointerEventType::EndDrag:
            h.OnEndDrag(e);
            break;
    }
}

}  // namespace

GameObject* UiSystem::Raycast(Vec2 position) const {
    // Nothing is under a pointer outside the window (a mouse dragged past its edge).
    if (!(position.x >= 0 && position.y >= 0 && position.x < screenSize_.x && position.y < screenSize_.y)) {
        return nullptr;
    }
    // The walk runs in drawing order, so each later match overwrites the earlier one and the last
    // to remain is the topmost.
    GameObject* hit = nullptr;
    Walker(screenSize_, false, [&](const Walker::Visit& v) {
        if (!v.graphic.raycastTarget || !v.blocksRaycasts) return;
        if (v.clipped && !v.clip.Contains(position)) return;
        const glm::mat3 m = v.space.ToScreen();
        // An element flattened to nothing, for example by a zero scale, has no inverse and cannot
        // be hit.
        if (!UiSpace::Invertible(m)) return;
        // The point is taken into the element's own space, so a rotated element is tested against
        // its true outline. The whole rectangle counts, including the unfilled part of a filled
        // image.
        const glm::vec3 local = glm::inverse(m) * glm::vec3(position, 1.0f);
        const UiRect& r = v.space.rect;
        if (r.width > 0 && r.height > 0 && r.Contains({local.x, local.y})) hit = &v.graphic.gameObject();
    }).Run();
    return hit;
}

void UiSystem::ProcessInput() {
    SyncScreenSize();
    RouteInputPointer();
    RouteQueuedTaps();
    // Cast after all routing, so the flag reflects what the handlers and taps of this frame have
    // shown or hidden.
    Input::SetPointerOverUi(Raycast(Input::PointerPosition()) != nullptr);
}

void UiSystem::RouteInputPointer() {
    const Vec2 position = Input::PointerPosition();
    // A press routed by hand (RoutePointer, Tap) belongs to whoever routed it, not to the input.
    if (pressActive_ && !pressFromInput_) return;
    const int id = Input::PointerId();
    const bool down = Input::PointerDown(), up = Input::PointerUp(), held = Input::PointerHeld();
    // Before the first routed frame there is no last position, which counts as movement and sets
    // the hover target.
    const bool moved = !lastInputPosition_ || *lastInputPosition_ != position;
    // Laid out once for all of this frame's events, and only when there are any.
    if (down || up || moved || (pressActive_ && !held)) ApplyLayout();
    // While this is set, RoutePointer skips its own layout and Press marks the press as coming
    // from the input. It is cleared before the queued taps run, so they lay out for themselves.
    routingInput_ = true;

    // A press whose release never came (input reset, focus lost) ends where the pointer was last seen,
    // without a click: nobody lifted a finger there.
    if (pressActive_ && !held && !up) {
        event_.eligibleForClick = false;
        RoutePointer(PointerPhase::Up, event_.position, event_.pointerId);
    }
    if (down) {
        // Released and pressed again within the frame (or a release that was never seen): the release
        // comes first, where the pointer was last seen.
        if (pressActive_) RoutePointer(PointerPhase::Up, event_.position, event_.pointerId);
        // The press goes to where it began and the travel since follows as a move. Pressed at
        // (100, 100) and now at (100, 130), it can start a drag within the same frame.
        const Vec2 pressAt = Input::PointerPressPosition();
        RoutePointer(PointerPhase::Down, pressAt, id);
        if (position != pressAt) RoutePointer(PointerPhase::Move, position, id);
        // With up and held both set, the release belonged to the earlier press, and the new one
        // stays active.
        if (up && !held) RoutePointer(PointerPhase::Up, position, id);
    } else if (up) {
        if (pressActive_) RoutePointer(PointerPhase::Up, position, id);
    } else if (moved) {
        RoutePointer(PointerPhase::Move, position, id);
    }
    routingInput_ = false;
    lastInputPosition_ = position;
}

void UiSystem::RouteQueuedTaps() {
    if (queuedTaps_.empty()) return;
    std::vector<QueuedTap> due;
    // Swapped out first, because a callback that queues another tap would otherwise grow the
    // vector being iterated.
    due.swap(queuedTaps_);
    for (QueuedTap& tap : due) {
        // A tap refused because a press is in progress is not tried again; its callback gets a
        // result with delivered false.
        const TapResult result = Tap(tap.position, tap.pointerId);
        if (tap.done) tap.done(result);
    }
}

void UiSystem::QueueTap(Vec2 position, std::function<void(const TapResult&)> done, int pointerId) {
    queuedTaps_.push_back({position, pointerId, std::move(done)});
}

void UiSystem::RoutePointer(PointerPhase phase, Vec2 position, int pointerId) {
    if (!Finite(position)) return;
    if (routingDepth_ > 0) {
        Log::Warning("UiSystem: a pointer event routed from inside a pointer handler is ignored");
        return;
    }
    ++routingDepth_;
    // ProcessInput lays out once for all the events of its frame.
    if (!routingInput_) ApplyLayout();
    switch (phase) {
        case PointerPhase::Down:
            if (!pressActive_) Press(position, pointerId);
            break;
        case PointerPhase::Move:
            // Without a press any pointer id may move the hover target; during one, only the
            // pointer that pressed.
            if (!pressActive_ || pointerId == event_.pointerId) MoveTo(position);
            break;
        case PointerPhase::Up:
            if (pressActive_ && pointerId == event_.pointerId) Release(position);
            break;
    }
    --routingDepth_;
}

UiSystem::TapResult UiSystem::Tap(Vec2 position, int pointerId) {
    TapResult result;
    if (pressActive_ || routingDepth_ > 0 || !Finite(position)) return result;
    result.delivered = true;
    SyncScreenSize();
    ApplyLayout();
    // Cast before the press, since a handler may hide or destroy what was under the point.
    result.hit = Raycast(position);
    // Cleared so that a click from an earlier press is not reported as this tap's.
    lastClick_ = nullptr;
    RoutePointer(PointerPhase::Down, position, pointerId);
    result.pressed = event_.pressTarget;
    RoutePointer(PointerPhase::Up, position, pointerId);
    result.clicked = lastClick_;
    return result;
}

void UiSystem::Press(Vec2 position, int pointerId) {
    // Held as a Ref because the Down handler may destroy the object before the drag lookup below
    // uses it.
    const Ref<GameObject> hit = Raycast(position);
    event_ = PointerEvent{};
    event_.position = event_.pressPosition = position;
    event_.pointerId = pointerId;
    event_.hoverTarget = hit;
    pressActive_ = true;
    pressFromInput_ = routingInput_;

    // A click handler below no press handler still counts as pressed, so a click can reach it.
    if (GameObject* target = FindHandler(hit.Get(), PointerEventType::Down)) {
        event_.pressTarget = target;
        Send(target, PointerEventType::Down);
    } else {
        event_.pressTarget = FindHandler(hit.Get(), PointerEventType::Click);
    }
    // Looked up separately from the press target, so a button can take the press while a scroll
    // view above it in the hierarchy takes the drag.
    if (GameObject* drag = FindHandler(hit.Get(), PointerEventType::Drag)) {
        event_.dragTarget = drag;
        Send(drag, PointerEventType::InitializePotentialDrag);
    }
}

void UiSystem::MoveTo(Vec2 position) {
    // Must come before the position is overwritten, as the delta is measured from the previous
    // one.
    event_.delta = position - event_.position;
    event_.position = position;
    event_.hoverTarget = Raycast(position);
    if (!pressActive_) return;

    GameObject* drag = event_.dragTarget.Get();
    if (drag && !event_.dragging) {
        // Straight distance from the press point, not the path travelled. From (100, 100) to (106,
        // 108) it is 10, which just meets the default threshold.
        const float moved = glm::length(position - event_.pressPosition);
        if ((!event_.useDragThreshold && moved > 0) || (moved > 0 && moved >= dragThreshold_)) {
            event_.dragging = true;
            Send(drag, PointerEventType::BeginDrag);
            // A drag taken by someone else (a scroll view under a button) ends the press without a click.
            GameObject* pressed = event_.pressTarget.Get();
            if (pressed && pressed != event_.dragTarget.Get()) {
                Send(pressed, PointerEventType::Up);
                event_.eligibleForClick = false;
                event_.pressTarget = nullptr;
            }
        }
    }
    // The first Drag follows BeginDrag in the same move and carries only that move's delta: two
    // moves of 6 pixels start the drag on the second with a delta of 6, not 12.
    if (event_.dragging && event_.delta != Vec2(0, 0)) Send(event_.dragTarget.Get(), PointerEventType::Drag);
}

void UiSystem::Release(Vec2 position) {
    // A release at a new place is first handled as a move, which may still start a drag and so
    // rule out the click.
    if (position != event_.position) MoveTo(position);
    event_.delta = {0, 0};
    event_.hoverTarget = Raycast(position);

    if (GameObject* pressed = event_.pressTarget.Get()) Send(pressed, PointerEventType::Up);
    // Read again because the Up handler may have destroyed the object.
    GameObject* pressed = event_.pressTarget.Get();
    GameObject* clickTarget = FindHandler(event_.hoverTarget.Get(), PointerEventType::Click);
    // A click needs the release to resolve to the object that was pressed, so sliding off a button
    // before letting go cancels it.
    if (pressed && pressed == clickTarget && event_.eligibleForClick) {
        lastClick_ = pressed;
        Send(pressed, PointerEventType::Click);
    }
    if (event_.dragging) {
        Send(event_.dragTarget.Get(), PointerEventType::EndDrag);
        event_.dragging = false;
    }
    // Cleared last, so the Up, Click and EndDrag handlers still see the press as active.
    pressActive_ = false;
}

void UiSystem::Send(GameObject* target, PointerEventType type) {
    if (target == nullptr || !target->ActiveInHierarchy()) return;
    // A copied list of receivers, because a handler may add or remove components while the
    // target's own list would be iterated.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->Components()) {
        if (Handles(*c, type)) receivers.emplace_back(c.get());
    }
    // Each handler may deactivate or destroy what the next would touch: look every receiver up again.
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (c == nullptr || !Handles(*c, type)) continue;
        Call(*dynamic_cast<IPointerHandler*>(c), type, event_);
    }
}

}  // namespace engine
