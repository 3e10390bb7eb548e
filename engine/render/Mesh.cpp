/*
 * Gives triangle meshes their identity and brings their arrays into a consistent state. Callers
 * fill the public arrays directly and then call Finish, which repairs them, refreshes the bounds
 * and raises the version. The id tells meshes apart, while the version tells states of one mesh
 * apart, so copying and assigning treat the two differently.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Atomic so that meshes created on different threads still get different ids. Counting starts at
// 1.
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId.fetch_add(1)) {}

// A copy is a separate mesh and takes a new id; sharing the old one would let later edits to
// either be mistaken for the other.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      id_(g_nextMeshId.fetch_add(1)),
      version_(other.version_),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    bounds_ = other.bounds_;
    ++version_;  // the id stays: the renderer sees new contents under the same mesh
    return *this;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    // Skips leftover indices and out-of-range triangles, so it can run on arrays that Finish has
    // not checked.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weights each face by its area.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex without a usable triangle, or whose face normals cancel out, gets straight up
        // instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

bool Mesh::Finish(std::string* problem) {
    std::string why;
    const size_t n = positions.size();
    for (const Vec3& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            why = "non-finite positions";
            positions.clear();
            indices.clear();
            break;
        }
    }
    if (indices.size() % 3 != 0) {
        why = "index count not a multiple of three";
        indices.resize(indices.size() - indices.size() % 3);
    }
    // Compacts in place: w never passes t, so no index is overwritten before it is read. With a
    // bad second triangle out of three, the third moves from 6..8 to 3..5 and the array shrinks to
    // 6.
    size_t w = 0;
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) {
            why = "index out of range";
            continue;
        }
        indices[w++] = indices[t];
        indices[w++] = indices[t + 1];
        indices[w++] = indices[t + 2];
    }
    indices.resize(w);
    if (normals.size() != n) {
        // Having no normals at all is a normal way to ask for them and is not reported.
        if (!normals.empty()) why = "normal count differs from the vertex count";
        RecalculateNormals();
    } else {
        for (Vec3& nn : normals) {
            const float len = glm::length(nn);
            nn = (std::isfinite(len) && len > 1e-12f) ? nn / len : Vec3(0, 1, 0);
        }
    }
    if (!uvs.empty() && uvs.size() != n) {
        why = "uv count differs from the vertex count";
        uvs.clear();
    }
    if (!colors.empty() && colors.size() != n) {
        why = "colour count differs from the vertex count";
        colors.clear();
    }
    bounds_ = {};
    for (const Vec3& p : positions)
        bounds_.Add(p);
    ++version_;
    // Holds only the last problem found, as each one overwrites the one before; it is empty when
    // nothing was wrong.
    if (problem) *problem = why;
    return why.empty();
}

}  // namespace engine
