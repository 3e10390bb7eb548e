/*
 * Carries one run of the game from command line to exit code. Main turns the arguments into
 * options and builds an App; Run then brackets the work, with Start building the services in
 * dependency order and choosing a driver, the driver calling Frame until it returns false, and
 * Finish taking things down. The stop signal, a console's end, a reported failure and the game's
 * own quit are only recorded when they happen; Frame polls them at fixed points. File-level
 * variables link the signal handler and the static Fail to the run under way.
 */
#include "engine/app/App.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/app/CommandLine.h"
#include "engine/app/EngineRegistration.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/PrefCommitSystem.h"
#include "engine/app/WindowLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputConsoleCommands.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderConsoleCommands.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiConsoleCommands.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Zero means no signal yet. A volatile sig_atomic_t is the type a handler may portably write while
// the interrupted code reads it.
volatile std::sig_atomic_t g_stopSignal = 0;

// The App whose Run() is under way; Fail() reaches it from anywhere in the game.
App* g_running = nullptr;

// Only stores the number: logging or teardown inside a signal handler could interrupt an
// allocation or a held lock. Frame reads the value at its next call.
void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

// SIGINT and SIGTERM ask the loop to stop after the current frame, for the whole life of a run. No
// SA_RESTART: a console blocked on standard input returns from the read and ends.
class StopSignals {
  public:
    // The old value is cleared before the handlers go in, so a signal from an earlier run in this
    // process cannot end this one, and one arriving just after installation is kept.
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    // Puts back the handlers found at construction. As the first local in Run this object is
    // destroyed last, so a signal during Finish is merely recorded and the teardown completes.
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    // A copy would restore the previous handlers when it died, while the run still needs these.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// Uses standard error, so standard output carries only console output, and works before the log
// file is open.
void Notice(const std::string& text) {
    std::cerr << "gearhollow: " << text << std::endl;
}

}  // namespace

// Parse errors are checked first, so a bad option next to --help gives the error and code 2, not
// the help text.
int App::Main(int argc, const char* const* argv, const GameHook& hook) {
    const CommandLine commandLine;
    CommandLine::Result parsed = commandLine.Parse(argc, argv);
    if (!parsed.Ok()) {
        Notice(parsed.error + " (see --help)");
        return UsageError;
    }
    if (parsed.options.help) {
        std::cout << commandLine.HelpText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << VersionLine() << std::endl;
        return 0;
    }
    App app(std::move(parsed.options), hook);
    return app.Run();
}

std::string App::VersionLine() {
    return std::string("gearhollow ") + GH_VERSION;
}

App::App(AppOptions options, GameHook hook, std::ostream* out)
    : options_(std::move(options)), hook_(std::move(hook)), out_(out ? out : &std::cout) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
App::~App() = default;

// Returns to its caller; the run ends when Frame next checks failureCode_. Zero marks "no
// failure", so a code of 0 is stored as 1. Fail("a", 3) followed by Fail("b", 5) logs both but
// keeps "a" and 3.
void App::Fail(const std::string& message, int code) {
    Log::Error(message);
    App* app = g_running;
    if (app == nullptr || app->failureCode_ != 0) return;
    app->failure_ = message;
    app->failureCode_ = code != 0 ? code : 1;
}

int App::FailureCode() {
    return g_running ? g_running->failureCode_ : 0;
}

// The first non-zero code wins, in the order Start, console, driver, Fail(). A console ending with
// 4 after Fail(..., 3) gives 4; a console ending with 0 leaves the 3 to be returned, provided the
// driver reports 0. Finish runs even when Start gave up halfway.
int App::Run() {
    const StopSignals signals;
    AppOptions::SetCurrent(&options_);
    // Remembered so that a run started inside another hands Fail() back to the outer App when it
    // ends.
    App* const outer = g_running;
    g_running = this;
    const int startCode = Start();
    if (startCode == 0) driver_->Run([this](double seconds) { return Frame(seconds); });
    if (startCode == 0 && exitCode_ == 0) exitCode_ = driver_->ExitCode();
    if (startCode == 0 && exitCode_ == 0) exitCode_ = failureCode_;
    Finish();
    g_running = outer;
    AppOptions::SetCurrent(nullptr);
    return startCode != 0 ? startCode : exitCode_;
}

int App::Start() {
    namespace fs = std::filesystem;
    std::error_code ec;

    // Usage errors first, before anything is made.
    contentDir_ = options_.contentDir.empty() ? std::string(GH_CONTENT_DIR) : options_.contentDir;
    // The error_code overload makes a path that cannot be examined count as no folder instead of
    // throwing.
    if (!fs::is_directory(contentDir_, ec)) {
        Notice("--content: no folder '" + contentDir_ + "'");
        return UsageError;
    }
    std::optional<ConsoleInput> input;
    if (!options_.scriptPath.empty()) {
        std::string why;
        input = ConsoleInput::FromFile(options_.scriptPath, &why);
        if (!input) {
            Notice("--script: " + why);
            return UsageError;
        }
    } else if (options_.console) {
        input = ConsoleInput::FromStream(std::cin);
    }
    // The window opens before anything is logged, so a run without a display prints one line only.
    std::unique_ptr<WindowLoop> window;
    if (options_.headless && !options_.screenshotPath.empty()) {
        Notice("--screenshot needs the window: drop --headless (SDL_VIDEODRIVER=offscreen needs no display)");
        return UsageError;
    }
    if (!options_.headless) {
        std::string why;
        int code = 1;
        window = WindowLoop::Open({options_.screenshotPath, options_.frames.value_or(3)}, why, code);
        if (!window) {
            Notice(why);
            return code;
        }
    }

    dataDir_ = options_.DataDir();
    // An existing folder is no error, and success clears ec. A failure is reported only after
    // SetFile has been called, and the run goes on.
    fs::create_directories(dataDir_, ec);
    Log::SetFile((fs::path(dataDir_) / "gearhollow.log").string());
    if (ec) Log::Error("data folder '" + dataDir_ + "' cannot be made: " + ec.message());

    // The generator is reached through static calls, so without --seed it is explicitly unseeded
    // rather than left with the seed of an earlier run.
    if (options_.seed) {
        Random::SetSeed(*options_.seed);
    } else {
        Random::Unseed();
    }
    runtime_ = std::make_unique<Runtime>();
    if (options_.date) runtime_->clock().SetDate(*options_.date);

    store_ = PrefStore::Open((fs::path(dataDir_) / "prefs.sqlite3").string());
    Prefs::SetStore(store_.get());
    runtime_->AddSystem<PrefCommitSystem>(*store_);

    // The root must be set before ApplyProjectLayers and StartSceneName, which both read
    // Project.json through Resources.
    Resources::SetContentRoot(contentDir_);
    Resources::Install(*runtime_);
    RegisterEngineTypes();
    ApplyProjectLayers();
    Input::Reset();
    AudioSystem::Create(options_.headless, runtime_.get());
    runtime_->AddSystem<PhysicsSystem>();
    UiSystem::Install(*runtime_);
    if (window) {
        window->Attach(*runtime_);
    } else {
        // A tenth of the frames still goes through the frame builder; the rest of a headless run's frames
        // (scenario drives under the sanitizers spent most of their time there) are not built.
        RenderSystem::AddHeadless(*runtime_)->SetHeadlessBuildInterval(HeadlessFrameBuildInterval);
    }
    // By now the preference store is current and the engine's types and systems are in place, so
    // the hook can build on them.
    if (hook_) hook_(*runtime_);

    std::string why;
    const std::string scene = StartSceneName(why);
    if (scene.empty()) {
        Notice(why);
        return 1;
    }
    // A wrong name from --scene is a usage error (2); a wrong name from Project.json is a start-up
    // failure (1).
    if (!Resources::SceneExists(scene)) {
        if (!options_.scene.empty()) {
            Notice("--scene: no scene '" + scene + "' in " + contentDir_);
            return UsageError;
        }
        Notice("Project.json names startScene '" + scene + "', which is not in " + contentDir_);
        return 1;
    }
    Log::Info(VersionLine() + ": scene " + scene + ", data folder " + dataDir_ +
              (options_.seed ? ", seed " + std::to_string(*options_.seed) : std::string()));
    if (runtime_->LoadSceneNow(scene) == nullptr) {
        const std::string what = "scene '" + scene + "' could not be loaded (see the log)";
        Notice(what);
        // With a window the player is shown why before it closes; the loop below only shows that.
        if (!window) return 1;
        // Run set g_running before Start, so this failure lands in this App. Start still returns
        // 0, Frame draws the message, and the run ends with 1 unless another code comes first.
        Fail("The scene '" + scene + "' could not be loaded, so the game cannot start.");
    }

    if (input) {
        console_ = std::make_unique<Console>(*runtime_, std::move(*input), *out_);
        RegisterInputConsoleCommands(*console_);
        RegisterRenderConsoleCommands(*console_);
        RegisterUiConsoleCommands(*console_);
        console_->RegisterProvidedCommands();
    }
    if (window) {
        driver_ = std::move(window);
    } else {
        driver_ = std::make_unique<HeadlessDriver>(false);
    }
    return 0;
}

// A missing or malformed Project.json passes without a word here: StartSceneName reports it when
// the file is needed, and with --scene it is not.
void App::ApplyProjectLayers() const {
    const auto text = Resources::LoadText("Project.json");
    if (!text) return;
    const auto project = ParseJson(*text, nullptr);
    if (!project || !project->is_object() || !project->contains("layers")) return;
    const Json& layers = (*project)["layers"];
    if (!layers.is_object()) {
        Log::Warning("Project.json: \"layers\" is not an object of layer numbers to names");
        return;
    }
    for (const auto& [key, value] : layers.items()) {
        int64_t index = -1;
        // The range is tested on the 64-bit value, before the cast to int: "4294967304" would
        // otherwise narrow to 8 and rename that layer. A refused entry is skipped and the rest
        // still apply.
        if (!detail::ParseInt64(key, index) || index < 0 || index >= Layers::Count || !value.is_string()) {
            Log::Warning("Project.json: layer '" + key + "' is not a number from 0 to 31 with a name");
            continue;
        }
        Layers::SetName(static_cast<int>(index), value.get<std::string>());
    }
}

// An empty result means failure, with the reason in `error`. A scene given by option returns at
// once, without Project.json being read.
std::string App::StartSceneName(std::string& error) const {
    if (!options_.scene.empty()) return options_.scene;
    const auto text = Resources::LoadText("Project.json");
    if (!text) {
        error = "no Project.json in " + contentDir_ + " (or give --scene)";
        return {};
    }
    std::string why;
    const auto project = ParseJson(*text, &why);
    // The order matters: each test makes the next one valid, so a member is looked up only in an
    // object and read as text only when it is a string.
    if (!project || !project->is_object() || !project->contains("startScene") ||
        !(*project)["startScene"].is_string() || (*project)["startScene"].get<std::string>().empty()) {
        error = "Project.json in " + contentDir_ + " names no startScene" + (why.empty() ? "" : ": " + why);
        return {};
    }
    return (*project)["startScene"].get<std::string>();
}

// One turn of the loop; false ends the run. Conditions known beforehand are checked before the
// step, and a quit or failure raised by the step itself right after it.
bool App::Frame(double unscaledSeconds) {
    if (g_stopSignal != 0) {
        Log::Info("gearhollow: stopping on signal " + std::to_string(int(g_stopSignal)));
        return false;
    }
    // Input edges ("down this frame") move along before the console and the frame read them; what both feed
    // is acted on in the step's input phase.
    if (!driver_->BeginFrame()) return false;
    if (console_) {
        console_->Update();
        if (console_->Finished()) {
            exitCode_ = console_->ExitCode();
            return false;
        }
    }
    // Comes after the console, which therefore gets one more update once the last frame has run.
    // With --frames 3 the fourth call updates the console, finds frames_ at 3 and stops without
    // stepping.
    if (options_.frames && frames_ >= *options_.frames) return false;
    // Headless there is nobody to read the failure: the run ends before another frame of a broken game.
    if (failureCode_ != 0 && options_.headless) {
        Notice(failure_);
        return false;
    }
    // With a window the loop keeps stepping so the message stays on screen; the flag keeps it from
    // being built again each frame.
    if (failureCode_ != 0 && !failureShown_) {
        failureShown_ = true;
        Notice(failure_);
        ShowFailure();
    }
    runtime_->Step(unscaledSeconds);
    ++frames_;
    // The game quit: the frame it asked in has run to its end (and committed the store).
    if (runtime_->QuitRequested()) {
        Log::Info("gearhollow: the game quit");
        return false;
    }
    if (failureCode_ != 0 && options_.headless) {
        Notice(failure_);
        return false;
    }
    return true;
}

// Built from ordinary UI objects in the persistent scene, since the start scene may be the very
// thing that failed to load.
void App::ShowFailure() {
    GameObject* root = runtime_->CreateObject("FatalError", nullptr, &runtime_->PersistentScene());
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = std::numeric_limits<int>::max();
    // Stretches a rectangle between two anchors given as fractions of its parent. With zero offset
    // and size delta it matches them exactly: the message, from 0.06 to 0.94, takes 88% of the
    // width.
    const auto place = [](GameObject* go, Vec2 anchorMin, Vec2 anchorMax) {
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {0, 0};
    };
    place(root, {0, 0}, {1, 1});
    // Opaque, and it takes every press: the game underneath is not to be played on.
    root->AddComponent<Image>()->color = {0.08f, 0.06f, 0.07f, 1};
    const auto line = [&](const char* name, const std::string& text, int size, bool bold, Vec2 from, Vec2 to,
                          const Color& color) {
        GameObject* go = runtime_->CreateObject(name, root);
        place(go, from, to);
        auto* label = go->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->bold = bold;
        label->alignment = TextAlign::MiddleCenter;
        label->color = color;
        // Labels let presses through to the root's image, which takes them all.
        label->raycastTarget = false;
    };
    line("Title", "The game cannot go on", 52, true, {0.06f, 0.6f}, {0.94f, 0.72f}, {1, 0.55f, 0.45f, 1});
    line("Message", failure_, 32, false, {0.06f, 0.36f}, {0.94f, 0.58f}, Color::White());
    line("Hint", "Close the window to quit. The log in the data folder has the details.", 26, false,
         {0.06f, 0.24f}, {0.94f, 0.34f}, {0.75f, 0.75f, 0.8f, 1});
}

// Also runs after a Start that returned early, hence the null checks: a bad --content leaves
// neither runtime nor store. The console goes first because it was built on the runtime, and the
// store stays current through Shutdown so components can still write preferences while being torn
// down.
void App::Finish() {
    console_.reset();
    if (runtime_) runtime_->Shutdown();
    // Checkpoint commits first: whatever the teardown wrote is kept.
    if (store_) store_->Checkpoint();
    Prefs::SetStore(nullptr);
    if (runtime_) Log::Info("gearhollow: stopped after " + std::to_string(frames_) + " frames");
    Log::SetFile("");
}

}  // namespace engine
