#pragma once
// A game-data fixture over the shipped content (content/ with every engine and game type registered), for
// tests that load the real scenes: the site's layout, paths, cameras and interface images. Resources are
// cached per content root, so the cache is emptied on both sides of each test.

#include "engine/app/EngineRegistration.h"
#include "engine/data/Resources.h"
#include "game/core/GameRegistration.h"
#include "game/vehicles/CameraControl.h"
#include "tests/game/core/GameDataFixture.h"

namespace testsupport {

class ShippedContentFixture : public GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
        GameDataFixture::SetUp();
        engine::Resources::Install(*runtime);
        game::CameraControl::Clear();
    }
    void TearDown() override {
        game::CameraControl::Clear();
        GameDataFixture::TearDown();
        engine::Resources::ClearCache();
    }
};

}  // namespace testsupport
