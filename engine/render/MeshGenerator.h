#pragma once
// The generated shapes a MeshRenderer names: unit-sized primitives scaled by `size`, a rounded box and a
// wheel. Every shape is centred on its local origin.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

/// A generated shape by name with its parameters.
struct MeshShape {
    /// "box", "roundedBox", "cylinder", "sphere", "capsule", "cone", "plane" or "wheel".
    std::string name = "box";
    /// Extent along x, y and z: box and roundedBox sides; sphere, cylinder, capsule and cone diameters (x, z)
    /// and height (y); plane width (x) and depth (z).
    Vec3 size{1, 1, 1};
    /// roundedBox: corner radius (at most half the smallest side). wheel: outer radius.
    float radius = 0.5f;
    /// wheel: tyre width along the axle (x).
    float width = 0.3f;
    /// wheel: radius of the rim as a fraction of the outer radius (0.05..0.95).
    float rim = 0.6f;
    /// Segments around round shapes (3..128); a roundedBox rounds each edge with a sixth of them (at least
    /// 2).
    int segments = 16;

    bool operator==(const MeshShape&) const = default;
};

class MeshGenerator {
  public:
    /// The shape's mesh, or none with `error` set for an unknown name. Out-of-range parameters are clamped.
    static std::optional<Mesh> Build(const MeshShape& shape, std::string* error = nullptr);
    /// The same, shared: one mesh per distinct shape while anyone holds it. nullptr for an unknown name.
    static std::shared_ptr<const Mesh> Shared(const MeshShape& shape, std::string* error = nullptr);

    static Mesh Box(const Vec3& size);
    static Mesh RoundedBox(const Vec3& size, float radius, int cornerSegments);
    static Mesh Sphere(const Vec3& size, int segments, int rings);
    static Mesh Cylinder(const Vec3& size, int segments);
    static Mesh Capsule(const Vec3& size, int segments, int rings);
    static Mesh Cone(const Vec3& size, int segments);
    static Mesh Plane(const Vec3& size);
    /// A tyre around the x axis (bevelled tread, sidewalls) with a recessed rim and a hub cap, coloured
    /// through vertex colours (dark tyre, light rim).
    static Mesh Wheel(float radius, float width, float rim, int segments);
};

}  // namespace engine
