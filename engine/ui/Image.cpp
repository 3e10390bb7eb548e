/*
 * Works out what part of its rectangle an image covers. One step shrinks the rectangle to the
 * sprite's aspect, the other cuts the unit square into the quads of a partial fill, and neither
 * depends on the other. The fill uses its arguments alone, so it needs no image object. Where the
 * sprite's size is unknown, the rectangle stays as it is and the native size is not applied.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteInfo.h"

namespace engine {

namespace {

// Twice the signed area; negative for the rectangle's own corner order in a y-up space.
float SignedArea(const Image::FillQuad& q) {
    // Shoelace sum: the unit square taken top-left, top-right, bottom-right, bottom-left gives -2.
    float sum = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        const Vec2& a = q[i];
        const Vec2& b = q[(i + 1) % q.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// A quarter turn with y up: clockwise takes down (0, -1) to left (-1, 0).
Vec2 Turn(Vec2 d, bool clockwise) {
    return clockwise ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x);
}

// One quarter of a radial fill: from the edge midpoint `a` round to the edge midpoint `b` past `corner`,
// filled `t` of its 90 degrees. The angle is measured in the unit square, so each quarter's 45 degrees
// reach exactly its corner.
Image::FillQuad RadialQuarter(Vec2 centre, Vec2 a, Vec2 corner, Vec2 b, float t) {
    if (t >= 1) return {centre, a, corner, b};
    const float radians = t * 0.5f * 3.14159265358979f;
    if (t <= 0.5f) {
        // Up to 45 degrees the edge of the fill meets the side from `a` to the corner. With t =
        // 0.25 the angle is 22.5 degrees, so p lies about 0.41 of the way along.
        const Vec2 p = a + (corner - a) * std::tan(radians);
        return {centre, a, p, p};
    }
    // Past the corner the angle is measured back from `b`, which keeps the tangent between 0 and 1
    // instead of growing without bound towards 90 degrees.
    const Vec2 p = b + (corner - b) * std::tan(0.5f * 3.14159265358979f - radians);
    return {centre, a, corner, p};
}

}  // namespace

std::vector<Image::FillQuad> Image::FillGeometry(ImageFillMethod method, int origin, bool clockwise,
                                                 float amount) {
    const float f = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
    std::vector<FillQuad> out;
    if (f <= 0) return out;
    switch (method) {
        case ImageFillMethod::Horizontal: {
            // Origin 1 fills from the far side: f = 0.25 covers x from 0.75 to 1. Other origins
            // fill from 0.
            const float x0 = origin == 1 ? 1 - f : 0, x1 = origin == 1 ? 1 : f;
            out.push_back({Vec2(x0, 1), Vec2(x1, 1), Vec2(x1, 0), Vec2(x0, 0)});
            break;
        }
        case ImageFillMethod::Vertical: {
            const float y0 = origin == 1 ? 1 - f : 0, y1 = origin == 1 ? 1 : f;
            out.push_back({Vec2(0, y1), Vec2(1, y1), Vec2(1, y0), Vec2(0, y0)});
            break;
        }
        case ImageFillMethod::Radial360: {
            static constexpr Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            const Vec2 centre(0.5f, 0.5f);
            // The second modulo brings negative origins into range: -1 becomes 3, the left side.
            Vec2 dir = kStart[(origin % 4 + 4) % 4];
            for (int quarter = 0; quarter < 4; ++quarter) {
                const Vec2 next = Turn(dir, clockwise);
                // Each quarter takes its share of the fill: f = 0.6 gives 2.4 quarters, so t is 1,
                // 1 and 0.4, and the last quarter is skipped.
                const float t = std::min(1.0f, f * 4 - static_cast<float>(quarter));
                if (t > 0) {
                    out.push_back(RadialQuarter(centre, centre + dir * 0.5f, centre + (dir + next) * 0.5f,
                                                centre + next * 0.5f, t));
                }
                dir = next;
            }
            break;
        }
    }
    for (FillQuad& q : out) {
        // Counter-clockwise radial pieces come out turning the wrong way; swapping the second and
        // fourth points reverses them and covers the same area.
        if (SignedArea(q) > 0) std::swap(q[1], q[3]);
    }
    return out;
}

UiRect Image::DrawRect(const UiRect& rect, Vec2 pivot) const {
    if (!preserveAspect || sprite.empty() || rect.width <= 0 || rect.height <= 0) return rect;
    const auto native = SpriteInfo::Size(sprite);
    if (!native) return rect;
    const float spriteAspect = native->x / native->y;
    UiRect r = rect;
    // In a rectangle wider than the sprite the height is the limit: a square sprite in 200 by 100
    // is drawn 100 wide, and a pivot of 0.5 moves it 50 to the right.
    if (rect.width / rect.height > spriteAspect) {
        r.width = rect.height * spriteAspect;
    } else {
        r.height = rect.width / spriteAspect;
    }
    r.x = rect.x + (rect.width - r.width) * pivot.x;
    r.y = rect.y + (rect.height - r.height) * pivot.y;
    return r;
}

bool Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || sprite.empty()) return false;
    const auto native = SpriteInfo::Size(sprite);
    if (!native) return false;
    // One sprite pixel becomes one local unit; the anchors stay as they are and only the size
    // delta changes.
    rt->SetSizeWithCurrentAnchors(0, native->x);
    rt->SetSizeWithCurrentAnchors(1, native->y);
    return true;
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
