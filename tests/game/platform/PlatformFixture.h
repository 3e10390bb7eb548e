#pragma once
// A fresh runtime per test with an in-memory preference store, a null audio device, the calendar on a fixed
// date, and the desktop platform installed from `settings` (nothing on disk unless a test gives it a data
// folder). Helpers make the application object and let real time pass.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "game/platform/QZApplicationImp.h"
#include "game/platform/QZUtils.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "tests/support/RuntimeFixture.h"

namespace testsupport {

/// A folder of its own under the system's temporary folder, removed with the object.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() / ("gh-platform-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

class PlatformFixture : public RuntimeFixture {
  protected:
    void SetUp() override {
        store = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store.get());
        settings.readyDelaySeconds = 0.5;
        RuntimeFixture::SetUp();
        runtime->AddSystem<engine::AudioSystem>();
        runtime->clock().SetDate(engine::Date{2026, 3, 14});
        game::DesktopPlatform::Install(settings);
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        game::QZUtils::SetPersistentDataPath({});
        engine::Prefs::SetStore(nullptr);
        store.reset();
    }

    /// Installs the desktop platform again with the current `settings`.
    void Reinstall() { game::DesktopPlatform::Install(settings); }

    /// An application object (the facade on the desktop stand-ins), awake; it starts on the next frame.
    game::QZApplicationImp* MakeApp() {
        return runtime->CreateObject("App")->AddComponent<game::QZApplicationImp>();
    }

    /// Lets `seconds` of real time pass in frames of 1/60 s.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    double Realtime() const { return runtime->clock().RealtimeSinceStartup(); }

    game::DesktopPlatformSettings settings;
    std::unique_ptr<engine::PrefStore> store;
};

}  // namespace testsupport
