/*
 * Draws developer windows over the game and runs console commands typed into them, or compiles to
 * stubs without GH_DEV_OVERLAY. The visible flag lives in per-run state rather than in the
 * overlay, so the static calls and the instance agree. Events reach ImGui through HandleEvent,
 * RecordFrame collects the numbers, and Draw builds and renders the windows. A typed line becomes
 * a Console that lives across frames: each Draw updates it and moves its output to the log until
 * it finishes, and only then can another start.
 */
#include "engine/render/DevOverlay.h"

#include "engine/automation/Console.h"
#include "engine/core/RunState.h"
#include "engine/render/RenderConsoleCommands.h"

namespace engine {

namespace {
// Whether the run's overlay is up: the window's overlay and the console's `overlay` command share it.
struct DevOverlayShownOfRun {
    bool shown = false;
};
}  // namespace

bool DevOverlay::Shown() {
    if (!Available()) return false;
    const DevOverlayShownOfRun* run = RunState<DevOverlayShownOfRun>::Current();
    return run != nullptr && run->shown;
}

bool DevOverlay::SetShown(bool shown) {
    // Both a build without the overlay and a missing run end up as null here, and so as false.
    DevOverlayShownOfRun* run = Available() ? RunState<DevOverlayShownOfRun>::Current() : nullptr;
    if (run == nullptr) return false;
    run->shown = shown;
    return true;
}

}  // namespace engine

#if GH_DEV_OVERLAY

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Window.h"

namespace engine {

// [SECTION] State
// [SECTION] Object tree and inspector
// [SECTION] Timings
// [SECTION] Console

namespace {
// About 4 seconds of history at 60 frames per second.
constexpr size_t HistoryFrames = 240;
constexpr size_t ConsoleLines = 400;
}  // namespace

/* [SECTION] State */

struct DevOverlay::State {
    Window& window;
    Runtime& runtime;
    ImGuiContext* context = nullptr;
    ConsoleFactory factory;
    std::deque<float> frameMs, stepMs;
    RenderStats stats;
    ObjectId selected;
    // The field being typed into and its unfinished text, held between frames because the
    // inspector reads all other fields afresh each time.
    std::string editKey, editText;
    std::string input;
    std::deque<std::string> log;
    // Declared before `console`, which writes to it: members are destroyed in reverse order, so
    // the stream outlives its writer.
    std::unique_ptr<std::ostringstream> out;
    std::unique_ptr<Console> console;

    State(Window& w, Runtime& r) : window(w), runtime(r) {}
    void Tree(GameObject& go);
    void Inspector();
    void Timings();
    void ConsolePanel();
    void PumpConsole();
};

bool DevOverlay::Available() {
    return true;
}

DevOverlay::DevOverlay(Window& window, Runtime& runtime) : s_(std::make_unique<State>(window, runtime)) {
    IMGUI_CHECKVERSION();
    s_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(s_->context);
    // Without a file name ImGui neither loads nor saves window layouts.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.NativeContext());
    ImGui_ImplOpenGL3_Init("#version 300 es");
    // Captures the runtime by reference, which is sound because the runtime must outlive the
    // overlay.
    s_->factory = [&runtime](ConsoleInput input, std::ostream& out) {
        auto c = std::make_unique<Console>(runtime, std::move(input), out);
        RegisterRenderConsoleCommands(*c);
        return c;
    };
}

DevOverlay::~DevOverlay() {
    // The console goes first, while the rest of the state is still whole. The backends then need
    // their ImGui context and the window's GL context current to free their resources, so the
    // ImGui context is destroyed last.
    s_->console.reset();
    ImGui::SetCurrentContext(s_->context);
    s_->window.MakeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(s_->context);
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(s_->context);
    // Done even while hidden, so that ImGui's idea of held keys and buttons is right when the
    // overlay appears.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!Visible()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        default:
            return false;
    }
}

void DevOverlay::SetVisible(bool visible) {
    // Uses this overlay's own runtime, not whichever one is current.
    RunState<DevOverlayShownOfRun>::Of(s_->runtime).shown = visible;
}

bool DevOverlay::Visible() const {
    return RunState<DevOverlayShownOfRun>::Of(s_->runtime).shown;
}

void DevOverlay::SetConsoleFactory(ConsoleFactory factory) {
    // An empty function is ignored, so `factory` can always be called.
    if (factory) s_->factory = std::move(factory);
}

void DevOverlay::RecordFrame(double frameMs, double stepMs, const RenderStats& stats) {
    s_->frameMs.push_back(static_cast<float>(frameMs));
    s_->stepMs.push_back(static_cast<float>(stepMs));
    while (s_->frameMs.size() > HistoryFrames)
        s_->frameMs.pop_front();
    while (s_->stepMs.size() > HistoryFrames)
        s_->stepMs.pop_front();
    s_->stats = stats;
}

void DevOverlay::Draw() {
    State& s = *s_;
    // Comes before the visibility test so that a running command goes on after the overlay is
    // hidden, for instance by that very command.
    s.PumpConsole();
    if (!Visible()) return;
    ImGui::SetCurrentContext(s.context);
    // Both backends must start their frame before ImGui does: they supply the display size, time
    // and input it reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        for (Scene* scene : s.runtime.Scenes()) {
            // Ids come from addresses, so scenes with equal names keep separate tree states.
            ImGui::PushID(scene);
            if (ImGui::TreeNodeEx(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                for (size_t i = 0; i < scene->RootCount(); ++i)
                    s.Tree(*scene->Root(i));
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
    }
    // End must follow Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    s.Inspector();
    s.Timings();
    s.ConsolePanel();

    ImGui::Render();
    s.window.MakeCurrent();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

/* [SECTION] Object tree and inspector */

void DevOverlay::State::Tree(GameObject& go) {
    ImGui::PushID(&go);
    bool active = go.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) go.SetActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == go.Id()) flags |= ImGuiTreeNodeFlags_Selected;
    // The same test guards the pop below. Nothing in between changes the active state, so push and
    // pop stay paired.
    if (!go.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The id is the fixed "node" under the object's own id, so renaming an object does not fold
    // its node. "%s" keeps percent signs in names from being read as formats.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", go.Name().c_str());
    if (!go.ActiveInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it has to come before any child is drawn.
    if (ImGui::IsItemClicked()) selected = go.Id();
    if (open) {
        for (size_t i = 0; i < go.ChildCount(); ++i)
            Tree(*go.Child(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DevOverlay::State::Inspector() {
    // Looked up by id on each frame instead of holding a pointer; once the object can't be found,
    // the window is simply not drawn.
    auto* go = dynamic_cast<GameObject*>(Object::Find(selected));
    if (!go) return;
    ImGui::SetNextWindowPos(ImVec2(8, 436), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 360), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        ImGui::TextUnformatted(go->Path().c_str());
        ImGui::Text("tag %s, layer %d", go->Tag().c_str(), go->Layer());
        Vec3 p = go->transform().LocalPosition();
        // The widget edits three floats in a row starting at `p.x`; the transform is written only
        // on a change.
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) go->transform().SetLocalPosition(p);
        Vec3 e = go->transform().LocalEulerAngles();
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) go->transform().SetLocalEulerAngles(e);
        Vec3 sc = go->transform().LocalScale();
        if (ImGui::DragFloat3("scale", &sc.x, 0.02f)) go->transform().SetLocalScale(sc);
        for (const auto& comp : go->Components()) {
            Component& c = *comp;
            ImGui::PushID(&c);
            bool enabled = c.Enabled();
            if (ImGui::Checkbox("##enabled", &enabled)) c.SetEnabled(enabled);
            ImGui::SameLine();
            if (ImGui::CollapsingHeader(c.TypeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                if (const TypeInfo* info = TypeRegistry::Get().TypeOf(c)) {
                    for (const FieldInfo* f : info->AllFields()) {
                        // The component id keeps equally named fields of two components apart.
                        const std::string key = std::to_string(c.Id().Packed()) + "." + f->name;
                        std::string text = editKey == key ? editText : f->toText(c);
                        // Enter applies the text and ends the edit. While the field has focus, its
                        // text is saved for the next frame. Losing focus without Enter drops the
                        // text, and the field shows the component's value again.
                        if (ImGui::InputText(f->name.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
                            f->fromText(c, text);
                            editKey.clear();
                        } else if (ImGui::IsItemActive()) {
                            editKey = key;
                            editText = text;
                        } else if (editKey == key) {
                            editKey.clear();
                        }
                    }
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
}

/* [SECTION] Timings */

void DevOverlay::State::Timings() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // Measured from the right edge: on a display 1280 wide the window starts at 992 and, being 280
    // wide, leaves a margin of 8.
    ImGui::SetNextWindowPos(ImVec2(size.x - 288, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 250), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) {
        // The plot needs contiguous floats, which a deque does not offer.
        std::vector<float> frames(frameMs.begin(), frameMs.end());
        float avg = 0, worst = 0;
        for (float f : frames) {
            avg += f;
            worst = std::max(worst, f);
        }
        if (!frames.empty()) avg /= static_cast<float>(frames.size());
        // An average of 20 ms shows as 50 fps; with no frames recorded, the average and the rate
        // are both 0.
        ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f", avg, avg > 0 ? 1000.0f / avg : 0.0f, worst);
        // The scale reaches at least 34 ms, so small jitter stays small, and grows only when a
        // worse frame is in the history.
        ImGui::PlotLines("##frames", frames.data(), static_cast<int>(frames.size()), 0, nullptr, 0.0f,
                         std::max(34.0f, worst), ImVec2(-1, 50));
        ImGui::Text("step %.2f ms, build %.2f ms, draw %.2f ms", stepMs.empty() ? 0.0f : stepMs.back(),
                    stats.buildMs, stats.drawMs);
        ImGui::Text("draw calls %d (shadow %d), batches %d", stats.drawCalls, stats.shadowDrawCalls,
                    stats.meshBatches);
        ImGui::Text("meshes %d visible, %d culled, %d casters", stats.meshesVisible, stats.meshesCulled,
                    stats.shadowCasters);
        ImGui::Text("triangles %zu", stats.triangles);
        ImGui::Text("text %d, sprites %d, particles %d, ui quads %d", stats.textMeshes, stats.sprites,
                    stats.particles, stats.uiQuads);
        ImGui::Text("objects alive %zu", Object::LiveCount());
    }
    ImGui::End();
}

/* [SECTION] Console */

void DevOverlay::State::PumpConsole() {
    if (!console) return;
    console->Update();
    std::string line;
    std::istringstream lines(out->str());
    while (std::getline(lines, line))
        log.push_back(line);
    // Emptied after reading, so the next call sees only new output.
    out->str("");
    while (log.size() > ConsoleLines)
        log.pop_front();
    // Tested after the output has been collected, so a command's last lines still reach the log.
    // Dropping the console lets the panel accept a new command.
    if (console->Finished()) console.reset();
}

void DevOverlay::State::ConsolePanel() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(size.x - 288, 266), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 220), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Console")) {
        // The negative height leaves one row free below the log for the input line.
        ImGui::BeginChild("log", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()));
        for (const std::string& l : log)
            ImGui::TextUnformatted(l.c_str());
        // Follows new lines only if the view is already at the bottom, so scrolling back is not
        // disturbed.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
        const bool busy = console != nullptr;
        // Enter while a command is running starts nothing and leaves the typed line in place.
        if (ImGui::InputText("##command", &input, ImGuiInputTextFlags_EnterReturnsTrue) && !busy &&
            !input.empty()) {
            log.push_back("> " + input);
            // The old stream can be replaced because no console is left to write to it. The new
            // console gets its first Update from PumpConsole in the next Draw.
            out = std::make_unique<std::ostringstream>();
            console = factory(ConsoleInput::FromText(input), *out);
            input.clear();
            // An offset of -1 means the previous widget: the input line gets the focus back for
            // the next command.
            ImGui::SetKeyboardFocusHere(-1);
        }
        if (busy) ImGui::TextUnformatted("(waiting for the last command)");
    }
    ImGui::End();
}

}  // namespace engine

#else

namespace engine {

// Empty, but it must be a complete type for make_unique and for the destructor below.
struct DevOverlay::State {};

bool DevOverlay::Available() {
    return false;
}
DevOverlay::DevOverlay(Window&, Runtime&) : s_(std::make_unique<State>()) {}
DevOverlay::~DevOverlay() = default;
// Leaves every event to the game.
bool DevOverlay::HandleEvent(const SDL_Event&) {
    return false;
}
// Ignored, so Toggle has no effect in this build and Visible stays false.
void DevOverlay::SetVisible(bool) {}
bool DevOverlay::Visible() const {
    return false;
}
void DevOverlay::SetConsoleFactory(ConsoleFactory) {}
void DevOverlay::RecordFrame(double, double, const RenderStats&) {}
void DevOverlay::Draw() {}

}  // namespace engine

#endif
