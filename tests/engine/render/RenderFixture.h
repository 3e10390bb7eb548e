#pragma once
// A runtime with a render system on the null renderer, a camera at the origin looking along +z and helpers
// that place drawing components; for the renderer's tests.

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace testsupport {

class RenderFixture : public RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        render = runtime->AddSystem<engine::RenderSystem>(*runtime, std::make_unique<engine::NullRenderer>());
        cameraObject = runtime->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
    }

    /// A box renderer at `position` (world), under the scene root.
    engine::MeshRenderer* Box(engine::Vec3 position, const char* name = "Box") {
        engine::GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition(position);
        return go->AddComponent<engine::MeshRenderer>();
    }
    /// A light shining straight down and a little forward.
    engine::Light* Sun() {
        engine::GameObject* go = runtime->CreateObject("Sun");
        go->transform().SetEulerAngles({60, 30, 0});
        return go->AddComponent<engine::Light>();
    }
    const engine::RenderStats& Draw() {
        Frames(1);
        return render->Stats();
    }

    engine::RenderSystem* render = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace testsupport
