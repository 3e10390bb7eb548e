/*
 * Keeps lists of the enabled drawing components and turns them into a drawn frame. Components
 * enter and leave through Track and Untrack; cameras and lights stay in enabling order, while the
 * other lists are unordered and rely on the slot stored in each component. Animate steps the
 * particles, then Render picks the camera and light, has the frame builder fill the frame, hands
 * it to the backend and serves waiting screenshots. Lists hold ids, so each use looks the object
 * up again and checks the result.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

template <typename T>
void RenderSystem::AddTo(std::vector<ObjectId>& list, T& c) {
    // The slot counts only if this list really holds the component's id there. That makes a
    // repeated Track harmless and ignores a slot left over from another system's list.
    if (c.renderSlot_ >= 0 && size_t(c.renderSlot_) < list.size() && list[c.renderSlot_] == c.Id()) return;
    c.renderSlot_ = static_cast<int>(list.size());
    list.push_back(c.Id());
}

template <typename T>
void RenderSystem::RemoveFrom(std::vector<ObjectId>& list, T& c) {
    const int slot = c.renderSlot_;
    c.renderSlot_ = -1;
    if (slot < 0 || size_t(slot) >= list.size() || list[slot] != c.Id()) return;
    // Fills the gap with the last entry instead of shifting the rest. Removing A from [A, B, C]
    // gives [C, B], and C's slot must change from 2 to 0, or its own removal would later fail the
    // id check. When the removed entry was the last one, nothing moved and the size test skips the
    // update.
    list[slot] = list.back();
    list.pop_back();
    if (size_t(slot) < list.size()) {
        if (T* moved = dynamic_cast<T*>(Object::Find(list[slot]))) moved->renderSlot_ = slot;
    }
}

namespace {

// Ordered lists (cameras, lights): the first enabled one wins, so keep the enabling order.
void AddOrdered(std::vector<ObjectId>& list, ObjectId id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void RemoveOrdered(std::vector<ObjectId>& list, ObjectId id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

// A null backend is replaced by the null renderer, so backend_ can be dereferenced everywhere
// without a check.
RenderSystem::RenderSystem(Runtime& runtime, std::unique_ptr<Renderer> backend)
    : runtime_(runtime), backend_(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {
    PickUpEnabled();
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem* RenderSystem::AddHeadless(Runtime& runtime) {
    return runtime.AddSystem<RenderSystem>(runtime, std::make_unique<NullRenderer>());
}

// Catches components whose OnEnable ran before this system existed. One that tracks itself again
// later is not listed twice, since both ways of adding check for the id.
void RenderSystem::PickUpEnabled() {
    runtime_.ForEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.Components()) {
                if (!c->IsActiveAndEnabled()) continue;
                if (auto* x = dynamic_cast<Camera*>(c.get())) Track(*x);
                if (auto* x = dynamic_cast<Light*>(c.get())) Track(*x);
                if (auto* x = dynamic_cast<MeshRenderer*>(c.get())) Track(*x);
                if (auto* x = dynamic_cast<TextMesh*>(c.get())) Track(*x);
                if (auto* x = dynamic_cast<SpriteRenderer*>(c.get())) Track(*x);
                if (auto* x = dynamic_cast<ParticleSystem*>(c.get())) Track(*x);
            }
            return true;
        },
        false);
}

void RenderSystem::Track(Camera& c) {
    AddOrdered(lists_.cameras, c.Id());
}
void RenderSystem::Untrack(Camera& c) {
    RemoveOrdered(lists_.cameras, c.Id());
}
void RenderSystem::Track(Light& l) {
    AddOrdered(lists_.lights, l.Id());
}
void RenderSystem::Untrack(Light& l) {
    RemoveOrdered(lists_.lights, l.Id());
}
void RenderSystem::Track(MeshRenderer& r) {
    AddTo(lists_.meshes, r);
}
void RenderSystem::Untrack(MeshRenderer& r) {
    RemoveFrom(lists_.meshes, r);
}
void RenderSystem::Track(TextMesh& t) {
    AddTo(lists_.texts, t);
}
void RenderSystem::Untrack(TextMesh& t) {
    RemoveFrom(lists_.texts, t);
}
void RenderSystem::Track(SpriteRenderer& s) {
    AddTo(lists_.sprites, s);
}
void RenderSystem::Untrack(SpriteRenderer& s) {
    RemoveFrom(lists_.sprites, s);
}
void RenderSystem::Track(ParticleSystem& p) {
    AddTo(lists_.particles, p);
}
void RenderSystem::Untrack(ParticleSystem& p) {
    RemoveFrom(lists_.particles, p);
}

// A tagged camera wins even when it was enabled later: with untagged A before tagged B the result
// is B, and A is used only when no enabled camera has the tag.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (ObjectId id : lists_.cameras) {
        auto* c = dynamic_cast<Camera*>(Object::Find(id));
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Light* RenderSystem::MainLight() const {
    for (ObjectId id : lists_.lights) {
        auto* l = dynamic_cast<Light*>(Object::Find(id));
        if (l && l->IsActiveAndEnabled()) return l;
    }
    return nullptr;
}

void RenderSystem::Animate(float dt, float /*unscaledDt*/) {
    // Simulate calls no game code, so the list cannot change under the loop.
    for (ObjectId id : lists_.particles) {
        auto* ps = dynamic_cast<ParticleSystem*>(Object::Find(id));
        if (ps && ps->IsActiveAndEnabled()) ps->Simulate(dt);
    }
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done) {
    screenshots_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::Render() {
    // The counter advances only when the earlier conditions hold. With an interval of 3, calls 0,
    // 3 and 6 build and the ones between are skipped; a pending screenshot forces a build and
    // leaves the count alone.
    const bool skip = headlessBuildInterval_ > 1 && backend_->IsNull() && screenshots_.empty() &&
                      renderCalls_++ % static_cast<uint64_t>(headlessBuildInterval_) != 0;
    if (skip) {
        // The list need only live until this Render has run, so the pointer must be dropped on a
        // skipped frame too.
        ui_ = nullptr;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    RenderStats stats;
    builder_.Build(lists_, MainCamera(), MainLight(), ui_, backend_->ViewportSize(),
                   RenderSettings::ShadowMapSize(), frame_, stats);
    ui_ = nullptr;
    stats.buildMs = MillisecondsSince(start);
    const auto drawStart = std::chrono::steady_clock::now();
    backend_->Draw(frame_, stats);
    stats.drawMs = MillisecondsSince(drawStart);
    stats_ = stats;
    ++frames_;
    if (!screenshots_.empty()) {
        std::vector<Screenshot> due;
        // Swapped out first because a done callback may request another screenshot. That request
        // lands in the emptied member list and waits for the next frame, instead of growing the
        // vector being looped over.
        due.swap(screenshots_);
        for (Screenshot& s : due) {
            const bool ok = backend_->WriteScreenshot(s.path);
            if (ok) Log::Info("screenshot written: " + s.path);
            if (s.done) s.done(ok);
        }
    }
}

}  // namespace engine
