#pragma once
// Small shared types of the renderer: the enums its components use, axis-aligned bounds, and the registration
// of the renderer's component types.

#include <cfloat>

#include "engine/core/Math.h"

namespace engine {

/// Registers the names of Draw2D's TextAlign (world text anchors and screen text alignment share them).
void RegisterTextAlignEnum();

/// The shader a mesh material uses.
enum class ShaderKind {
    /// Lit by the directional light and the ambient colour, receives and casts shadows.
    Standard,
    /// The material colour (times the texture and vertex colour) as it is, no lighting.
    Unlit,
    /// Standard plus car paint: gloss (_MetalValue: 0 faded primer, 1 a glossy coat), cleanliness
    /// (_DirtValue: 0 under mud, 1 clean; the pattern from _RandomDirt, _DirtyColor1Value, _DirtyColor2Value)
    /// and a decal (_Decal, _DecalValue, placed by _DecalSide and _DecalTop) on the sides and the top.
    Car,
};

/// How the lines of a world text line up with each other.
enum class TextAlignment { Left, Center, Right };

/// Which way a sprite's fill amount cuts it.
enum class FillMethod {
    /// No cut: fillAmount is ignored.
    None,
    /// Cut along x; origin 0 keeps the left part, 1 the right part.
    Horizontal,
    /// Cut along y; origin 0 keeps the bottom part, 1 the top part.
    Vertical,
};

/// Where a particle system's particles are born.
enum class ParticleShape { Sphere, Cone, Box, Mesh };
/// How particles blend with what is behind them.
enum class ParticleBlend { Alpha, Additive };
/// Whether live particles follow their system's object (Local) or stay where they were born (World).
enum class SimulationSpace { Local, World };

/// An axis-aligned box; empty (min > max) until something is added.
struct Bounds {
    Vec3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    bool Empty() const { return min.x > max.x; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    /// Half the size along each axis.
    Vec3 Extents() const { return (max - min) * 0.5f; }
    Vec3 Size() const { return max - min; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Bounds& b) {
        if (b.Empty()) return;
        Add(b.min);
        Add(b.max);
    }
    /// The box around this box moved by `m` (an affine matrix).
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace engine
