/*
 * Keeps the input state of the current run and turns press and release reports into edges that
 * last one frame. Feed functions and setters write to the record that S() returns, and the getters
 * read the same record, so a fed value shows in the next query. BeginFrame has to run before a
 * frame's events are fed, since running it after them would wipe their edges. VirtualStick works
 * out its direction on each call, unless a script stick overrides it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/RunState.h"

namespace engine {

namespace {

// Press and Release act only on a change of level, so a press and a release in one frame leave
// held false with down and up both true.
struct Edge {
    bool held = false;
    bool down = false;
    bool up = false;

    void Press() {
        if (held) return;
        held = true;
        down = true;
    }
    void Release() {
        if (!held) return;
        held = false;
        up = true;
    }
    void NextFrame() { down = up = false; }
};

struct PointerState {
    Edge edge;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    int id = 0;
    bool overUi = false;
};

struct InputState {
    PointerState pointer;
    std::unordered_map<std::string, Edge> keys;  // by lower-case name
    Vec2 padRaw{0, 0};
    Edge padButtons[2];
    bool padConnected = false;
    // Empty means no script steers; a stored (0, 0) still overrides keys and gamepad and keeps the
    // stick centred.
    std::optional<Vec2> script;
};

// The current run's input; with no runtime current, the process's.
InputState& S() {
    if (InputState* run = RunState<InputState>::Current()) return *run;
    static InputState outsideAnyRun;
    return outsideAnyRun;
}

std::string KeyName(std::string_view name) {
    std::string k(name);
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (k == "esc") return "escape";
    if (k == "enter") return "return";
    return k;
}

// Looks up without inserting, so asking about a key that was never fed adds no entry; callers read
// nullptr as not held and without edges.
const Edge* FindKey(std::string_view name) {
    const auto& keys = S().keys;
    auto it = keys.find(KeyName(name));
    return it == keys.end() ? nullptr : &it->second;
}

float Axis(float v) {
    // NaN fails both comparisons inside std::clamp and would come out unchanged, so it is tested
    // first.
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

Vec2 ClampLength(Vec2 v) {
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

bool Held(std::string_view a, std::string_view b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

Edge& Button(GamepadButton b) {
    return S().padButtons[b == GamepadButton::A ? 0 : 1];
}

}  // namespace

/* FRAME */

void Input::BeginFrame() {
    InputState& s = S();
    s.pointer.edge.NextFrame();
    for (auto& [name, key] : s.keys)
        key.NextFrame();
    for (Edge& b : s.padButtons)
        b.NextFrame();
}

void Input::Reset() {
    // Held keys and buttons vanish here without an up edge, unlike in ReleaseAllKeys.
    S() = InputState{};
}

/* POINTER */

void Input::FeedPointer(PointerPhase phase, Vec2 position, int pointerId) {
    PointerState& p = S().pointer;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (p.edge.held && pointerId != p.id) return;
    p.id = pointerId;
    p.position = position;
    if (phase == PointerPhase::Down) {
        p.pressPosition = position;
        p.edge.Press();
    } else if (phase == PointerPhase::Up) {
        // An Up with nothing held still updates id and position, but Release then sets no edge.
        p.edge.Release();
    }
}

Vec2 Input::PointerPosition() {
    return S().pointer.position;
}
Vec2 Input::PointerPressPosition() {
    return S().pointer.pressPosition;
}
bool Input::PointerDown() {
    return S().pointer.edge.down;
}
bool Input::PointerHeld() {
    return S().pointer.edge.held;
}
bool Input::PointerUp() {
    return S().pointer.edge.up;
}
int Input::PointerId() {
    return S().pointer.id;
}
bool Input::PointerOverUi() {
    return S().pointer.overUi;
}
void Input::SetPointerOverUi(bool over) {
    S().pointer.overUi = over;
}

/* KEYS */

void Input::FeedKey(std::string_view name, bool down) {
    if (name.empty()) return;
    Edge& key = S().keys[KeyName(name)];
    if (down) {
        key.Press();
    } else {
        key.Release();
    }
}

bool Input::GetKey(std::string_view name) {
    const Edge* k = FindKey(name);
    return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) {
    const Edge* k = FindKey(name);
    return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) {
    const Edge* k = FindKey(name);
    return k && k->up;
}

void Input::ReleaseAllKeys() {
    for (auto& [name, key] : S().keys)
        key.Release();
}

/* GAMEPAD */

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
    Vec2& raw = S().padRaw;
    (axis == GamepadAxis::LeftX ? raw.x : raw.y) = Axis(value);
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
    Edge& b = Button(button);
    if (down) {
        b.Press();
    } else {
        b.Release();
    }
}

void Input::SetGamepadConnected(bool connected) {
    InputState& s = S();
    s.padConnected = connected;
    if (!connected) {
        s.padRaw = {0, 0};
        // Release gives a button held at unplugging its up edge, which a fresh Edge would not.
        for (Edge& b : s.padButtons)
            b.Release();
    }
}

bool Input::GamepadConnected() {
    return S().padConnected;
}

Vec2 Input::GamepadStick() {
    const Vec2 raw = S().padRaw;
    const float len = glm::length(raw);
    // Also keeps a zero length away from the division below.
    if (len <= StickDeadZone) return {0, 0};
    // A length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5; a corner reading of (1, 1) has length 1.41
    // and is capped at 1.
    const float scaled = std::min(1.0f, (len - StickDeadZone) / (1.0f - StickDeadZone));
    return raw / len * scaled;
}

bool Input::GetGamepadButton(GamepadButton button) {
    return Button(button).held;
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return Button(button).down;
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return Button(button).up;
}

/* VIRTUAL STICK */

Vec2 Input::VirtualStick() {
    if (const auto& script = S().script) return *script;
    Vec2 keys{0, 0};
    if (Held("D", "Right")) keys.x += 1;
    if (Held("A", "Left")) keys.x -= 1;
    if (Held("W", "Up")) keys.y += 1;
    if (Held("S", "Down")) keys.y -= 1;
    // Keys are clamped before the sum so that a diagonal weighs no more than a straight press: W
    // and D give (0.71, 0.71), which a full opposite stick cancels.
    return ClampLength(ClampLength(keys) + GamepadStick());
}

void Input::SetScriptStick(std::optional<Vec2> stick) {
    if (stick) {
        // Only the length is clamped, so a script's direction survives; infinities become very large first.
        const auto finite = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1e9f, 1e9f); };
        // 1e9 squared is 1e18, which a float can hold, so the length stays finite: two positive
        // infinite axes end as (0.71, 0.71).
        S().script = ClampLength(Vec2(finite(stick->x), finite(stick->y)));
    } else {
        S().script.reset();
    }
}

std::optional<Vec2> Input::ScriptStick() {
    return S().script;
}

}  // namespace engine
