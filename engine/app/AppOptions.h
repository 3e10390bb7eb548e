#pragma once
// What the command line asks of a run of the game.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace engine {

struct AppOptions {
    /// --headless: no window; frames run as fast as the CPU allows, each 1/60 s of real time.
    bool headless = false;
    /// --script FILE: console commands to run; the run ends with the script.
    std::string scriptPath;
    /// --console: console commands from standard input, line by line.
    bool console = false;
    /// --data-dir DIR: where prefs.sqlite3 and gearhollow.log live; empty for DefaultDataDir().
    std::string dataDir;
    /// --seed N: repeatable random numbers; none for fresh entropy.
    std::optional<uint64_t> seed;
    /// --date YYYY-MM-DD: the calendar's date at start-up; none for the system's.
    std::optional<Date> date;
    /// --scene NAME: the first scene; empty for content/Project.json's "startScene".
    std::string scene;
    /// --frames N: stop after N frames.
    std::optional<uint64_t> frames;
    /// --content DIR: the content folder; empty for the one this build was made from.
    std::string contentDir;
    /// --screenshot FILE: render --frames N frames (default 3) in the window, write a PNG of the last, exit.
    std::string screenshotPath;
    /// --ads always|never|flaky: whether the desktop advert service has an advert to show (flaky: every
    /// other request finds none); empty for always.
    std::string ads;
    /// --sdk-level N: the Android SDK level the desktop stand-ins report (-1: not reported; 24 or lower is a
    /// low-end device); none for the platform settings file's or the default.
    std::optional<int> sdkLevel;
    /// --sdk-ready SECONDS: real seconds until the desktop publisher SDK reports ready (above 10 the start
    /// goes on at its 10-second time-out); none for the platform settings file's or the default.
    std::optional<double> sdkReadySeconds;
    /// --help: print the options and exit.
    bool help = false;
    /// --version: print "gearhollow <version>" and exit.
    bool version = false;

    /// Bounds of --sdk-level and --sdk-ready (a day: "never ready" for any test).
    static constexpr int MaxSdkLevel = 1000;
    static constexpr double MaxSdkReadySeconds = 86400;

    /// The data folder when none is given: $XDG_DATA_HOME/gearhollow, else $HOME/.local/share/gearhollow,
    /// else
    /// ./gearhollow-data. Values that are unset, empty or relative paths are ignored.
    static std::string DefaultDataDir(const char* xdgDataHome, const char* home);
    /// The same, from this process's environment.
    static std::string DefaultDataDir();
    /// `dataDir` when set, else DefaultDataDir().
    std::string DataDir() const;

    /// The options of the App that is running (set by App::Run for the whole run), or null when none runs.
    static const AppOptions* Current();
    /// Makes `options` (not owned; null for none) the running App's options.
    static void SetCurrent(const AppOptions* options);
};

}  // namespace engine
