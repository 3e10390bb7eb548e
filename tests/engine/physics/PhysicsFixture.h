#pragma once
// A runtime with one physics step per 1/60 s frame, no gravity unless a test sets it, and builders for the
// objects physics tests use. Steps(n) runs n frames, so physics step k is frame k.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

namespace physicstest {

class PhysicsFixture : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        runtime->clock().SetFixedDeltaTime(1.0f / 60.0f);
        physics = engine::PhysicsSystem::ForCurrentRuntime();
        physics->SetGravity({0, 0, 0});
    }

    void Steps(int n = 1) { Frames(n); }

    engine::GameObject* Object(const std::string& name, const engine::Vec3& pos,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->transform().SetPosition(pos);
        return go;
    }
    engine::BoxCollider* Box(engine::GameObject* go, const engine::Vec3& size, bool trigger = false) {
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    engine::SphereCollider* Sphere(engine::GameObject* go, float radius, bool trigger = false) {
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    engine::Rigidbody* Body(engine::GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }

    engine::PhysicsSystem* physics = nullptr;
};

}  // namespace physicstest
