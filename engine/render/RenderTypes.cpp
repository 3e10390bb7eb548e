/*
 * Computes the box around a transformed box and registers the text anchor names under their enum
 * values.
 */
#include "engine/render/RenderTypes.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    // An unfilled box has min above max by design; running it through the arithmetic would give
    // infinities or NaN instead of a box still recognisable as empty.
    if (Empty()) return {};
    const Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
    const Vec3 e = Extents();
    // Absolute values give the furthest reach on each axis without transforming eight corners. The
    // matrix is indexed column first, so m[j][i] is the share of input axis j in output axis i.
    // Turning extents (2, 1, 0) by 90 degrees about z gives (1, 2, 0).
    Vec3 ext{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            ext[i] += std::abs(m[j][i]) * e[j];
    }
    Bounds b;
    b.min = c - ext;
    b.max = c + ext;
    return b;
}

void RegisterTextAlignEnum() {
    TypeRegistry::Get().AddEnum<TextAlign>("TextAlign", {{"UpperLeft", 0},
                                                         {"UpperCenter", 1},
                                                         {"UpperRight", 2},
                                                         {"MiddleLeft", 3},
                                                         {"MiddleCenter", 4},
                                                         {"MiddleRight", 5},
                                                         {"LowerLeft", 6},
                                                         {"LowerCenter", 7},
                                                         {"LowerRight", 8}});
}

}  // namespace engine
