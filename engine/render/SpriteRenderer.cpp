/*
 * Puts the sprite on the render system's list while it is enabled and works out which part of its
 * quad remains after the fill cut. Without a current render system, enabling and disabling do
 * nothing here.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
}

void SpriteRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
}

bool SpriteRenderer::FillQuad(Vec2 size, FillMethod method, int origin, float amount, Vec2 corners[4],
                              Vec2 uvs[4]) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x == 0 || size.y == 0) return false;
    float lo[2] = {0, 0}, hi[2] = {1, 1};  // the kept part in 0..1 along x and y
    if (method != FillMethod::None) {
        // A NaN or infinite amount counts as 0, so the sprite is not drawn rather than producing
        // broken corners.
        const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
        if (a <= 0) return false;
        const int axis = method == FillMethod::Horizontal ? 0 : 1;
        if (origin == 0) {
            hi[axis] = a;
        } else {
            // Any origin other than 0 keeps the far end. For a width of 4 and an amount of 0.25,
            // the kept part is 0.75 to 1, so x runs from 1 to 2.
            lo[axis] = 1 - a;
        }
    }
    const Vec2 h = size * 0.5f;
    auto at = [&](float u, float v) { return Vec2(-h.x + u * size.x, -h.y + v * size.y); };
    corners[0] = at(lo[0], lo[1]);
    corners[1] = at(hi[0], lo[1]);
    corners[2] = at(hi[0], hi[1]);
    corners[3] = at(lo[0], hi[1]);
    // The uvs use the same limits as the corners, so the cut crops the picture instead of
    // squeezing it.
    uvs[0] = {lo[0], lo[1]};
    uvs[1] = {hi[0], lo[1]};
    uvs[2] = {hi[0], hi[1]};
    uvs[3] = {lo[0], hi[1]};
    return true;
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Field("color", &SpriteRenderer::color)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("fillMethod", &SpriteRenderer::fillMethod)
        .Field("fillOrigin", &SpriteRenderer::fillOrigin)
        .Field("fillAmount", &SpriteRenderer::fillAmount)
        .Field("faceCamera", &SpriteRenderer::faceCamera)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace engine
