/*
 * Turns a text, a world position and a channel number into a short rising and fading label, using
 * a pool of child objects. Play picks the channel's style, takes an object from the pool, dresses
 * it and starts two tweens: one on the object for the rise, one on its text mesh for the fade. The
 * end of the fade deactivates the object, and TakeText reads that inactive state as free for
 * reuse. The field traits at the top give a style its JSON and text forms and refuse values a text
 * could not run with.
 */
#include "game/fx/FloatingTextPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenFacade.h"

namespace engine {

FieldJson FieldTraits<game::FloatingTextStyle>::ToJson(const game::FloatingTextStyle& s) {
    FieldJson j = FieldJson::object();
    j["channel"] = s.channel;
    j["color"] = FieldTraits<Color>::ToJson(s.color);
    j["size"] = s.size;
    j["rise"] = s.rise;
    j["duration"] = s.duration;
    j["bold"] = s.bold;
    j["spread"] = s.spread;
    return j;
}

bool FieldTraits<game::FloatingTextStyle>::FromJson(const FieldJson& j, game::FloatingTextStyle& s,
                                                    const RefResolver* r) {
    if (!j.is_object() || !j.contains("channel")) return false;
    // Values are read into a local and copied out at the end, so a refused record leaves the
    // caller's style untouched. Missing optional keys take the struct's defaults, not what s held
    // before.
    game::FloatingTextStyle out;
    if (!FieldTraits<int>::FromJson(j["channel"], out.channel, r)) return false;
    if (j.contains("color") && !FieldTraits<Color>::FromJson(j["color"], out.color, r)) return false;
    if (j.contains("size") && !FieldTraits<float>::FromJson(j["size"], out.size, r)) return false;
    if (j.contains("rise") && !FieldTraits<float>::FromJson(j["rise"], out.rise, r)) return false;
    if (j.contains("duration") && !FieldTraits<float>::FromJson(j["duration"], out.duration, r)) return false;
    if (j.contains("bold") && !FieldTraits<bool>::FromJson(j["bold"], out.bold, r)) return false;
    if (j.contains("spread") && !FieldTraits<float>::FromJson(j["spread"], out.spread, r)) return false;
    // A text that never ends or has no size would pile up or vanish: keep both sane.
    if (!(out.duration > 0.05f) || !(out.size > 0) || !(out.spread >= 0)) return false;
    s = out;
    return true;
}

bool FieldTraits<game::FloatingTextStyle>::FromText(std::string_view text, game::FloatingTextStyle& s) {
    // Exceptions are switched off for this parse: malformed text comes back as a discarded value
    // and ends in a plain false.
    auto j = FieldJson::parse(text, nullptr, false);
    if (j.is_discarded()) return false;
    return FromJson(j, s, nullptr);
}

std::string FieldTraits<game::FloatingTextStyle>::ToText(const game::FloatingTextStyle& v) {
    return ToJson(v).dump();
}

const FieldOps& FieldOpsFor<game::FloatingTextStyle>::Get() {
    return detail::TraitsOps<game::FloatingTextStyle>::ops;
}

}  // namespace engine

namespace game {

namespace {
const FloatingTextStyle& PlainStyle() {
    static const FloatingTextStyle plain;
    return plain;
}
}  // namespace

// The reference points into styles or at a static object, so it can dangle once styles changes;
// Play takes a copy.
const FloatingTextStyle& FloatingTextPlayer::StyleOf(int channel) const {
    for (const FloatingTextStyle& s : styles) {
        if (s.channel == channel) return s;
    }
    return styles.empty() ? PlainStyle() : styles.front();
}

size_t FloatingTextPlayer::ShowingCount() const {
    return static_cast<size_t>(std::count_if(texts_.begin(), texts_.end(), [](const auto& r) {
        const engine::GameObject* go = r.GetAlive();
        return go != nullptr && go->ActiveSelf();
    }));
}

engine::GameObject* FloatingTextPlayer::TakeText() {
    // Dead refs must go first: the search below dereferences each entry, and a dead one would also
    // count against maxTexts.
    std::erase_if(texts_, [](const engine::Ref<engine::GameObject>& r) { return r.GetAlive() == nullptr; });
    // The first resting text, else a new one while there is room, else the oldest showing one.
    auto resting = std::find_if(texts_.begin(), texts_.end(), [](const auto& r) { return !r->ActiveSelf(); });
    engine::GameObject* go = nullptr;
    if (resting != texts_.end()) {
        go = resting->Get();
        texts_.erase(resting);
    } else if (static_cast<int>(texts_.size()) < std::max(1, maxTexts)) {
        engine::Runtime* rt = engine::Runtime::Current();
        if (rt == nullptr) return nullptr;
        go = rt->CreateObject("FloatingText", &gameObject());
        go->AddComponent<engine::TextMesh>();
    } else {
        go = texts_.front().Get();
        texts_.pop_front();
    }
    // The back of the deque is the latest use, which keeps the oldest at the front. With maxTexts
    // 2 and A, B both showing, a third text takes A and leaves B, A.
    texts_.emplace_back(go);
    // A text taken while still showing has its old rise and fade running; left alive, they would
    // move the reused object and deactivate it in the middle of its new showing.
    engine::tween::KillTarget(go);
    if (engine::TextMesh* mesh = go->GetComponent<engine::TextMesh>()) engine::tween::KillTarget(mesh);
    return go;
}

void FloatingTextPlayer::Play(const std::string& text, const engine::Vec3& worldPosition, int channel) {
    if (!IsActiveAndEnabled()) return;
    const bool known =
        std::any_of(styles.begin(), styles.end(), [channel](const auto& s) { return s.channel == channel; });
    // The channel is remembered per player, so a stream of texts on one unknown channel warns
    // once; the texts still show in the fallback style.
    if (!known && std::find(unknownLogged_.begin(), unknownLogged_.end(), channel) == unknownLogged_.end()) {
        unknownLogged_.push_back(channel);
        engine::Log::Warning("FloatingTextPlayer: no style for channel " + std::to_string(channel));
    }
    const FloatingTextStyle style = StyleOf(channel);
    engine::GameObject* go = TakeText();
    if (go == nullptr) return;
    engine::TextMesh* mesh = go->GetComponent<engine::TextMesh>();
    if (mesh == nullptr) return;
    mesh->text = text;
    mesh->characterSize = style.size;
    mesh->color = style.color;
    mesh->bold = style.bold;
    mesh->faceCamera = true;
    engine::Vec3 start = worldPosition;
    // Height is left alone: with spread 0.3, a text meant for x = 5 starts between 4.7 and 5.3.
    if (style.spread > 0) {
        start.x += engine::Random::Range(-style.spread, style.spread);
        start.z += engine::Random::Range(-style.spread, style.spread);
    }
    go->transform().SetPosition(start);
    go->SetActive(true);

    // Rise and fade end together. With duration 1 and rise 2.5, the text climbs for the whole
    // second, keeps its colour until 0.5 and is transparent at 1.0.
    engine::tween::Move(go, start + engine::math::Up() * style.rise, style.duration)
        .SetEase(engine::Ease::OutQuad);
    // The fade's callbacks hold a Ref and test it on each call, because the mesh can be destroyed
    // while the tween is still running.
    const engine::Ref<engine::TextMesh> ref(mesh);
    // Full colour for the first half, then fading out; the text rests (inactive) for reuse at the end.
    engine::tween::Fade(
        mesh, [ref] { return ref ? ref->color : engine::Color::Clear(); },
        [ref](const engine::Color& c) {
            if (ref) ref->color = c;
        },
        0.0f, style.duration * 0.5f)
        .SetDelay(style.duration * 0.5f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        });
}

void FloatingTextPlayer::Reflect(engine::TypeBuilder<FloatingTextPlayer>& type) {
    type.Field("styles", &FloatingTextPlayer::styles).Field("maxTexts", &FloatingTextPlayer::maxTexts);
}

}  // namespace game
