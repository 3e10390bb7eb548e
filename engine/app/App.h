#pragma once
// The game as a process: reads the command line, sets up the runtime and its services, loads the first scene
// and runs the frame loop until the run ends.
//
// Set-up order: content folder and script checked (usage errors end the run with 2 before anything is made),
// data folder created, log file opened, random numbers seeded, runtime made (calendar set), preference store
// opened and made current with a system that commits it once a frame, resources installed as the scene
// source, engine types registered, then the game's hook, then the start scene loaded at once. The loop runs
// headless frames of 1/60 s (paced to the wall clock unless --headless) and ends on `quit`, at the end of a
// script or of standard input, after --frames N, when the game quits (Runtime::RequestQuit, after that
// frame), or on SIGINT/SIGTERM; then the scenes are torn down and the store is committed and checkpointed.
//
// Each frame, with a window or without: the driver starts the input frame and feeds it the window's events,
// the console runs its commands (a key, the stick or a tap it gives is this frame's input), then the runtime
// steps. The step opens with the input phase, where the pointer and the console's taps reach the screen
// interface, before the fixed steps and Update (Runtime.h has the whole order).
//
// Exit codes: 0 normally, the console's code after `quit CODE`, 1 after a failed expectation or a start-up
// that could not complete, 2 for usage errors, and the code given to Fail() after a fault the game cannot go
// on from (a scene that cannot be loaded): headless the run ends with it after that frame; with a window the
// message fills the screen until the player closes the window (or --frames runs out), and the run then ends
// with it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"

namespace engine {

class Console;
class FrameDriver;
class PrefStore;
class Runtime;

class App {
  public:
    /// Registers the game's types and services on the new runtime, before the start scene loads.
    using GameHook = std::function<void(Runtime&)>;

    /// The exit code for usage errors (bad options, unreadable script, unknown scene).
    static constexpr int UsageError = 2;
    /// A headless run builds every this many frames for the null renderer (see
    /// RenderSystem::SetHeadlessBuildInterval).
    static constexpr int HeadlessFrameBuildInterval = 10;

    /// The whole process: parses argv, handles --help and --version (stdout) and usage errors (one line on
    /// stderr), then runs the game. Returns the process exit code.
    static int Main(int argc, const char* const* argv, const GameHook& hook);
    /// "gearhollow <version>".
    static std::string VersionLine();
    /// Ends the running App after a fault it cannot go on from: logs `message` as an error and ends the run
    /// with `code` (non-zero), at once headless, once the player has read the message with a window (see Exit
    /// codes). The first failure of a run wins. Without a running App (unit tests) it only logs.
    static void Fail(const std::string& message, int code = 1);
    /// The code given to Fail() in the running App's run, or 0.
    static int FailureCode();

    /// A run with these options; console output goes to `out` (standard output when null; not owned).
    explicit App(AppOptions options, GameHook hook = {}, std::ostream* out = nullptr);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Sets up, runs the loop and shuts down; the exit code.
    int Run();

    /// The runtime once Run() has set it up (it stays, shut down, until the App is destroyed); else null.
    Runtime* runtime() const { return runtime_.get(); }
    /// Frames run by the loop so far.
    uint64_t FrameCount() const { return frames_; }
    /// The data folder in use (after Run() has started).
    const std::string& DataDir() const { return dataDir_; }

  private:
    // 0 when ready to loop, else the exit code.
    int Start();
    bool Frame(double unscaledSeconds);
    void Finish();
    std::string StartSceneName(std::string& error) const;
    /// Layer names from content/Project.json ("layers": {"8": "Ground", ...}).
    void ApplyProjectLayers() const;
    /// Covers the window with the failure's message, over everything the game draws.
    void ShowFailure();

    AppOptions options_;
    GameHook hook_;
    std::ostream* out_;
    std::string dataDir_;
    std::string contentDir_;
    // Declared before the runtime: components may write preferences while the runtime tears them down.
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<FrameDriver> driver_;
    uint64_t frames_ = 0;
    int exitCode_ = 0;
    std::string failure_;  // Fail()'s message; shown once.
    int failureCode_ = 0;
    bool failureShown_ = false;
};

}  // namespace engine
