#pragma once
// Cars over the shipped tables: a sticker collection owning the first five stickers ("Ice" of class 1 up to
// "Wave" of class 2), and cars made by model name as the catalogue makes them (named before they wake).

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "game/cars/CarItem.h"
#include "game/core/PrefKeys.h"
#include "game/stickers/StickerControl.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace testsupport {

class CarsFixture : public ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        engine::Prefs::SetInt(game::PrefKeys::StickerUnlockedNo, 5);
        stickers = runtime->CreateObject("StickerControl")->AddComponent<game::StickerControl>();
    }

    /// A car of `model` (the stand-in body) at `at`, awake.
    game::CarItem* MakeCar(const std::string& model, engine::Vec3 at = {0, 0, 0}) {
        const engine::GameObject* prefab =
            engine::Resources::LoadPrefab("Entities/Prefabs/CarLot/StandInCar");
        if (prefab == nullptr) return nullptr;
        std::unique_ptr<engine::GameObject> copy = runtime->CloneDetached(*prefab);
        copy->SetName(model);
        copy->transform().SetPosition(at);
        engine::GameObject* go = runtime->Adopt(std::move(copy));
        return go ? go->GetComponent<game::CarItem>() : nullptr;
    }

    game::StickerControl* stickers = nullptr;
};

}  // namespace testsupport
