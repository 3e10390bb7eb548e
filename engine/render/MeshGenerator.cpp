/*
 * Builds the engine's primitive shapes as triangle meshes from a few dimensions. Each shape
 * function clamps its input, adds vertices and triangles through a Builder and ends with
 * Mesh::Finish, which computes the bounds and raises the version. Shapes are centred on the
 * origin. Build picks the function from the shape's name, and Shared puts a cache in front of
 * Build so that equal descriptions use one mesh for as long as somebody holds it.
 */
#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979f;

// Appends vertices and triangles; every triangle is turned to face the way its vertex normals point, so the
// shape code only has to get positions and normals right.
class Builder {
  public:
    explicit Builder(Mesh& m) : m_(m) {}

    uint32_t Next() const { return static_cast<uint32_t>(m_.positions.size()); }
    // Pushes to all four arrays together, which keeps them the same length as Finish requires. The
    // normal may have any length but zero, since it is normalised here.
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Color& c = Color::White()) {
        m_.positions.push_back(p);
        m_.normals.push_back(glm::normalize(n));
        m_.uvs.push_back(uv);
        m_.colors.push_back(c);
        return static_cast<uint32_t>(m_.positions.size() - 1);
    }
    // All three vertices must exist already, because their positions and normals decide the
    // winding.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 cr = glm::cross(m_.positions[b] - m_.positions[a], m_.positions[c] - m_.positions[a]);
        // The cross product's length is twice the area, so this drops triangles whose cross
        // product is shorter than 1e-7. Shapes rely on it wherever rows of vertices collapse to a
        // point or coincide.
        if (glm::dot(cr, cr) < 1e-14f) return;  // degenerate (a pole of a sphere)
        const Vec3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
        // A negative dot product means the triangle faces against its normals; swapping two
        // corners turns it round.
        if (glm::dot(cr, n) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    /// Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat quad with its own four vertices.
    void FlatQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n,
                  const Color& c = Color::White()) {
        const uint32_t a = Vertex(p0, n, {0, 0}, c), b = Vertex(p1, n, {1, 0}, c),
                       cc = Vertex(p2, n, {1, 1}, c), d = Vertex(p3, n, {0, 1}, c);
        Quad(a, b, cc, d);
    }
    /// Rows of vertices (each `cols` long) joined into quads between neighbouring rows.
    void Grid(uint32_t first, int rows, int cols) {
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c + 1 < cols; ++c) {
                // With first 0 and cols 4, row 1 and column 2 give a = 6 and the quad 6, 7, 11,
                // 10. The vertices must have been added row by row without gaps.
                const uint32_t a = first + r * cols + c;
                Quad(a, a + 1, a + cols + 1, a + cols);
            }
        }
    }

  private:
    Mesh& m_;
};

// Three is the fewest sides that enclose an area; the upper limit bounds the vertex count.
int ClampSegments(int s) {
    return std::clamp(s, 3, 128);
}

// The sign is dropped and zero becomes 1e-4, so callers can divide by the result: (-2, 0, NaN)
// gives (2, 0.0001, 1).
Vec3 ClampSize(const Vec3& s) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::isfinite(s[i]) ? std::clamp(std::abs(s[i]), 1e-4f, 1e5f) : 1.0f;
    return out;
}

float ClampPositive(float v, float fallback) {
    return (std::isfinite(v) && v > 1e-4f) ? std::min(v, 1e5f) : fallback;
}

// A disc in the plane at height `y` along `axis` (an index 0..2), facing `normal`.
void Disc(Builder& b, int axis, float at, const Vec3& normal, float ru, float rv, int segments,
          const Color& c) {
    // The other two axes follow in cyclic order: for axis 0, u is y and v is z. ru and rv are the
    // radii along them.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    Vec3 centre(0);
    centre[axis] = at;
    const uint32_t mid = b.Vertex(centre, normal, {0.5f, 0.5f}, c);
    const uint32_t first = mid + 1;
    // Runs one step past the full circle, so the last rim vertex repeats the first and the
    // triangles below need no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float t = 2 * Pi * i / segments;
        Vec3 p = centre;
        p[u] = std::cos(t) * ru;
        p[v] = std::sin(t) * rv;
        b.Vertex(p, normal, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}, c);
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(mid, first + i, first + i + 1);
}

// A ring band around the x axis from (x0, r0) to (x1, r1) with the given normals' radial and axial parts.
void Band(Builder& b, float x0, float r0, float x1, float r1, Vec2 n0, Vec2 n1, int segments,
          const Color& c) {
    // Taken before any vertex is added, as Grid needs the index of the first one. Equal radii give
    // a tube, equal x values a flat ring. The seam column is doubled so that the texture
    // coordinate can reach 1 there instead of jumping back to 0.
    const uint32_t base = b.Next();
    for (int row = 0; row < 2; ++row) {
        const float x = row ? x1 : x0, r = row ? r1 : r0;
        const Vec2 n = row ? n1 : n0;  // (axial, radial)
        for (int i = 0; i <= segments; ++i) {
            const float t = 2 * Pi * i / segments;
            const float cy = std::cos(t), sz = std::sin(t);
            b.Vertex({x, cy * r, sz * r}, {n.x, cy * n.y, sz * n.y}, {float(i) / segments, float(row)}, c);
        }
    }
    b.Grid(base, 2, segments + 1);
}

}  // namespace

Mesh MeshGenerator::Box(const Vec3& sizeIn) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    Mesh m;
    Builder b(m);
    // Six faces with four vertices each, 24 in all, since corners shared between faces could not
    // keep flat normals. The corner order suits the positive side only; Builder::Triangle flips
    // the negative one.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 n(0), du(0), dv(0);
            n[axis] = sign;
            du[u] = h[u];
            dv[v] = h[v];
            const Vec3 c = n * h[axis];
            b.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    m.Finish();
    return m;
}

Mesh MeshGenerator::RoundedBox(const Vec3& sizeIn, float radius, int cornerSegments) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    // Limited to half the shortest side, beyond which opposite roundings would overlap.
    const float r = std::isfinite(radius) ? std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z})) : 0.0f;
    if (r <= 1e-5f) return Box(sizeIn);
    const int seg = std::clamp(cornerSegments, 1, 32);
    // Samples along one axis: a quarter circle's worth into each rounded edge, the flat middle in one span.
    auto samples = [&](float half) {
        std::vector<float> s;
        for (int k = 0; k <= seg; ++k)
            s.push_back(-(half - r) - r * std::cos(0.5f * Pi * k / seg));
        for (int k = 0; k <= seg; ++k)
            s.push_back((half - r) + r * std::sin(0.5f * Pi * k / seg));
        return s;
    };
    const Vec3 inner = h - Vec3(r);
    Mesh m;
    Builder b(m);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float> su = samples(h[u]), sv = samples(h[v]);
            const uint32_t first = b.Next();
            for (size_t j = 0; j < sv.size(); ++j) {
                for (size_t i = 0; i < su.size(); ++i) {
                    Vec3 p(0);
                    p[axis] = sign * h[axis];
                    p[u] = su[i];
                    p[v] = sv[j];
                    // The nearest point of the inner box, which is smaller by r on every side.
                    // Pushing out from it by r leaves the flat middle in place and bends the edges
                    // and corners round. Neighbouring faces reach the same positions and normals
                    // along their common border, so no gap or shading seam shows.
                    const Vec3 core = glm::clamp(p, -inner, inner);
                    const Vec3 d = p - core;
                    const float len = glm::length(d);
                    Vec3 n(0);
                    n[axis] = sign;
                    if (len > 1e-6f) n = d / len;
                    const Vec3 pos = len > 1e-6f ? core + n * r : p;
                    b.Vertex(pos, n, {(su[i] + h[u]) / (2 * h[u]), (sv[j] + h[v]) / (2 * h[v])});
                }
            }
            b.Grid(first, static_cast<int>(sv.size()), static_cast<int>(su.size()));
        }
    }
    m.Finish();
    return m;
}

Mesh MeshGenerator::Sphere(const Vec3& sizeIn, int segmentsIn, int ringsIn) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    const int segments = ClampSegments(segmentsIn), rings = std::clamp(ringsIn, 2, 128);
    Mesh m;
    Builder b(m);
    // Rows run from the top pole to the bottom one. Each pole row is a whole row of vertices at
    // one point, which keeps the grid regular and gives every column its own texture coordinate.
    for (int i = 0; i <= rings; ++i) {
        const float phi = Pi * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * Pi * j / segments;
            const Vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            // As p is unit * h, the normal p / h^2 below reduces to unit / h.
            const Vec3 p = unit * h;
            // The normal of an ellipsoid at p is p / h^2.
            b.Vertex(p, unit / h, {float(j) / segments, 1.0f - float(i) / rings});
        }
    }
    b.Grid(0, rings + 1, segments + 1);
    m.Finish();
    return m;
}

Mesh MeshGenerator::Cylinder(const Vec3& sizeIn, int segmentsIn) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    const int segments = ClampSegments(segmentsIn);
    Mesh m;
    Builder b(m);
    // The side has its own vertices, separate from the caps', so the rim stays a sharp edge.
    for (int row = 0; row < 2; ++row) {
        for (int j = 0; j <= segments; ++j) {
            const float t = 2 * Pi * j / segments;
            const Vec3 p(std::cos(t) * h.x, row ? h.y : -h.y, std::sin(t) * h.z);
            b.Vertex(p, {std::cos(t) / h.x, 0, std::sin(t) / h.z}, {float(j) / segments, float(row)});
        }
    }
    b.Grid(0, 2, segments + 1);
    // Disc() works around an axis index; y is axis 1, whose (u, v) are (z, x).
    Disc(b, 1, h.y, {0, 1, 0}, h.z, h.x, segments, Color::White());
    Disc(b, 1, -h.y, {0, -1, 0}, h.z, h.x, segments, Color::White());
    m.Finish();
    return m;
}

Mesh MeshGenerator::Capsule(const Vec3& sizeIn, int segmentsIn, int ringsIn) {
    const Vec3 s = ClampSize(sizeIn);
    const int segments = ClampSegments(segmentsIn);
    const int hemi = std::clamp(ringsIn / 2, 2, 64);
    // The round ends are built with the smaller radius and stretched by sx and sz. Size (2, 3, 1)
    // gives r 0.5, halfCylinder 1, sx 2, sz 1 and total 3. A height below 2 * r leaves no straight
    // part, and the shape is then 2 * r tall.
    const float r = 0.5f * std::min(s.x, s.z);
    const float halfCylinder = std::max(0.0f, 0.5f * s.y - r);
    const float sx = 0.5f * s.x / r, sz = 0.5f * s.z / r;
    const float total = 2 * (halfCylinder + r);
    Mesh m;
    Builder b(m);
    int rows = 0;
    // Both halves include the equator row, one at +halfCylinder and one at -halfCylinder, and the
    // grid strip between these two rows is the straight wall. Without a straight part they
    // coincide and the strip is dropped.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= hemi; ++i) {
            const float phi = 0.5f * Pi * (half + float(i) / hemi);
            const float y = std::cos(phi) * r + (half ? -halfCylinder : halfCylinder);
            for (int j = 0; j <= segments; ++j) {
                const float theta = 2 * Pi * j / segments;
                const Vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi),
                                std::sin(phi) * std::sin(theta));
                const Vec3 p(unit.x * r * sx, y, unit.z * r * sz);
                // Dividing by the stretch keeps the normals perpendicular to the stretched
                // surface.
                b.Vertex(p, {unit.x / sx, unit.y, unit.z / sz}, {float(j) / segments, 0.5f + y / total});
            }
            ++rows;
        }
    }
    b.Grid(0, rows, segments + 1);
    m.Finish();
    return m;
}

Mesh MeshGenerator::Cone(const Vec3& sizeIn, int segmentsIn) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    const int segments = ClampSegments(segmentsIn);
    const float height = 2 * h.y;
    Mesh m;
    Builder b(m);
    for (int j = 0; j < segments; ++j) {
        // Each side face gets its own apex vertex so the shading stays smooth around the apex.
        const float t0 = 2 * Pi * j / segments, t1 = 2 * Pi * (j + 1) / segments, tm = 0.5f * (t0 + t1);
        // Perpendicular to the slope: with radius 1 and height 2, the slope at t = 0 runs along
        // (-1, 2) and the normal is (2, 1), whose dot product is 0. Neighbouring faces compute the
        // same normal at their common edge, so the side looks round.
        auto normalAt = [&](float t) {
            return Vec3(std::cos(t) * height / h.x, 1.0f, std::sin(t) * height / h.z);
        };
        const uint32_t a =
            b.Vertex({std::cos(t0) * h.x, -h.y, std::sin(t0) * h.z}, normalAt(t0), {float(j) / segments, 0});
        const uint32_t c = b.Vertex({std::cos(t1) * h.x, -h.y, std::sin(t1) * h.z}, normalAt(t1),
                                    {float(j + 1) / segments, 0});
        const uint32_t apex = b.Vertex({0, h.y, 0}, normalAt(tm), {(j + 0.5f) / segments, 1});
        b.Triangle(a, c, apex);
    }
    Disc(b, 1, -h.y, {0, -1, 0}, h.z, h.x, segments, Color::White());
    m.Finish();
    return m;
}

// Lies at y = 0 and faces up only; the y size has no effect.
Mesh MeshGenerator::Plane(const Vec3& sizeIn) {
    const Vec3 h = ClampSize(sizeIn) * 0.5f;
    Mesh m;
    Builder b(m);
    b.FlatQuad({-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}, {0, 1, 0});
    m.Finish();
    return m;
}

// The axle runs along x. With radius 0.5, width 0.3 and rim 0.6, rimR is 0.3, bevel 0.06, inset
// 0.05 and hw 0.15.
Mesh MeshGenerator::Wheel(float radiusIn, float widthIn, float rimIn, int segmentsIn) {
    const float R = ClampPositive(radiusIn, 0.5f);
    const float W = ClampPositive(widthIn, 0.3f);
    const float rimR = std::clamp(std::isfinite(rimIn) ? rimIn : 0.6f, 0.05f, 0.95f) * R;
    const int segments = ClampSegments(segmentsIn);
    // The second limit keeps the shoulder outside the rim, so the sidewall always has some height.
    const float bevel = std::min(W * 0.2f, (R - rimR) * 0.35f);
    const float inset = std::min(W * 0.2f, R * 0.1f);
    const float hw = 0.5f * W;
    const Color tyre(0.13f, 0.13f, 0.14f), rim(0.82f, 0.82f, 0.85f), hub(0.55f, 0.56f, 0.6f);
    // Both parts of a unit normal at 45 degrees, matching a bevel that is as wide as it is deep.
    const float d = 0.70710678f;
    Mesh m;
    Builder b(m);
    // Tread and the bevelled shoulders.
    Band(b, -hw + bevel, R, hw - bevel, R, {0, 1}, {0, 1}, segments, tyre);
    Band(b, hw - bevel, R, hw, R - bevel, {d, d}, {d, d}, segments, tyre);
    Band(b, -hw, R - bevel, -hw + bevel, R, {-d, d}, {-d, d}, segments, tyre);
    for (float side : {1.0f, -1.0f}) {
        const float x = side * hw, xIn = side * (hw - inset);
        // Sidewall from the shoulder down to the rim, then the lip into the recess and the rim face.
        Band(b, x, R - bevel, x, rimR, {side, 0}, {side, 0}, segments, tyre);
        // The normal points at the axle because the lip is seen from inside the recess.
        Band(b, x, rimR, xIn, rimR, {0, -1}, {0, -1}, segments, rim);
        Disc(b, 0, xIn, {side, 0, 0}, rimR, rimR, segments, rim);
        // The hub cap stands a little out of the rim face.
        const float capR = rimR * 0.32f, xCap = side * (hw - inset * 0.35f);
        Band(b, xIn, capR, xCap, capR, {0, 1}, {0, 1}, segments, hub);
        Disc(b, 0, xCap, {side, 0, 0}, capR, capR, segments, hub);
    }
    m.Finish();
    return m;
}

// Names must match exactly, including case. One segment count sets the detail of the round shapes:
// 24 gives a rounded box 4 steps per edge, a sphere 18 rings and a capsule 12. The error is
// written only for an unknown name.
std::optional<Mesh> MeshGenerator::Build(const MeshShape& s, std::string* error) {
    const int seg = ClampSegments(s.segments);
    if (s.name == "box") return Box(s.size);
    if (s.name == "roundedBox") return RoundedBox(s.size, s.radius, std::max(2, seg / 6));
    if (s.name == "sphere") return Sphere(s.size, seg, std::max(2, seg * 3 / 4));
    if (s.name == "cylinder") return Cylinder(s.size, seg);
    if (s.name == "capsule") return Capsule(s.size, seg, std::max(4, seg / 2));
    if (s.name == "cone") return Cone(s.size, seg);
    if (s.name == "plane") return Plane(s.size);
    if (s.name == "wheel") return Wheel(s.radius, s.width, s.rim, seg);
    if (error) *error = "unknown mesh shape '" + s.name + "'";
    return std::nullopt;
}

std::shared_ptr<const Mesh> MeshGenerator::Shared(const MeshShape& s, std::string* error) {
    // Weak pointers let a mesh be freed once its last user lets go; the entry then fails to lock
    // and the mesh is built again.
    static std::unordered_map<std::string, std::weak_ptr<const Mesh>> cache;
    char key[256];
    // %g keeps six significant digits, so sizes that differ only beyond that share a mesh.
    std::snprintf(key, sizeof key, "|%g|%g|%g|%g|%g|%g|%d", s.size.x, s.size.y, s.size.z, s.radius, s.width,
                  s.rim, s.segments);
    const std::string k = s.name + key;
    if (auto it = cache.find(k); it != cache.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto built = Build(s, error);
    if (!built) return nullptr;
    // Mesh declares its own copy constructor and no move, so this copies the arrays and the shared
    // mesh gets an id of its own.
    auto mesh = std::make_shared<const Mesh>(std::move(*built));
    // Removes only entries whose mesh is gone. Meshes still in use stay, so the cache may remain
    // above this size.
    if (cache.size() > 4096) {
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.expired() ? cache.erase(it) : std::next(it);
    }
    cache[k] = mesh;
    return mesh;
}

}  // namespace engine
