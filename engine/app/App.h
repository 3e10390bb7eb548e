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
// that could not complete, 2 for usage errors.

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

    /// The whole process: parses argv, handles --help and --version (stdout) and usage errors (one line on
    /// stderr), then runs the game. Returns the process exit code.
    static int Main(int argc, const char* const* argv, const GameHook& hook);
    /// "gearhollow <version>".
    static std::string VersionLine();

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
};

}  // namespace engine
