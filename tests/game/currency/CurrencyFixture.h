#pragma once
// The game data fixture with physics (gravity on, 0.02 s steps), the engine's and the currency's component
// types registered, the real money templates from content/, and builders for the ground, the truck and
// hand-made pickups.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/TansyUtils.h"
#include "game/currency/CurrencyRegistration.h"
#include "game/currency/CurrencyTypes.h"
#include "tests/game/core/GameDataFixture.h"

namespace currencytest {

class CurrencyFixture : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterCurrencyTypes();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
        GameDataFixture::SetUp();
        physics = engine::PhysicsSystem::ForCurrentRuntime();
        gm = game::GameManager::Instance();
        startCoins = gm->GetCurrentCoin();
    }
    void TearDown() override {
        GameDataFixture::TearDown();
        engine::Resources::ClearCache();
    }

    /// Runs frames of 1/60 s until `seconds` have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6))); }

    /// A 40 x 1 x 40 ground slab on the "Ground" layer with its top at y = 0.
    engine::GameObject* Ground() {
        engine::GameObject* go = runtime->CreateObject("Ground");
        go->SetLayer(8);
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        return go;
    }
    /// A box collider at `pos`, tagged `tag`, on a kinematic body when `body`.
    engine::GameObject* Box(const std::string& name, const engine::Vec3& pos, const engine::Vec3& size,
                            const std::string& tag, bool body = false) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetTag(tag);
        go->transform().SetPosition(pos);
        if (body) go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    engine::GameObject* Anchor(const engine::Vec3& pos) {
        engine::GameObject* go = runtime->CreateObject("Anchor");
        go->transform().SetPosition(pos);
        return go;
    }
    /// Every live component of type T in the scene (active or not).
    template <typename T>
    std::vector<T*> All(bool includeInactive = false) {
        std::vector<T*> out;
        for (T* t : runtime->FindObjectsOfType<T>(includeInactive)) {
            if (!t->IsDestroying()) out.push_back(t);
        }
        return out;
    }
    int CoinsEarned() { return gm->GetCurrentCoin() - startCoins; }

    engine::PhysicsSystem* physics = nullptr;
    game::GameManager* gm = nullptr;
    int startCoins = 0;
};

}  // namespace currencytest
