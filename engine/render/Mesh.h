#pragma once
// Triangle mesh data on the CPU: positions, normals, texture coordinates, vertex colours and indices. The GL
// renderer uploads a mesh the first time it draws it and again whenever its version changes.
//
// Winding: the cross product (b - a) x (c - a) of each index triple points out of the surface.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Mesh {
  public:
    /// A new empty mesh with a process-unique id.
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vec3> positions;
    /// Unit normals, one per position (RecalculateNormals fills them).
    std::vector<Vec3> normals;
    /// Texture coordinates, one per position or none (zeros are used).
    std::vector<Vec2> uvs;
    /// Vertex colours multiplied with the material colour, one per position or none (white).
    std::vector<Color> colors;
    /// Three indices per triangle.
    std::vector<uint32_t> indices;

    /// Stable for the life of this mesh and never reused.
    uint64_t Id() const { return id_; }
    /// Bumped by Finish(); the renderer re-uploads when it changes.
    uint32_t Version() const { return version_; }
    const Bounds& LocalBounds() const { return bounds_; }
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    /// Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    /// Checks the arrays and makes them usable: indices out of range or a count not divisible by three drop
    /// the bad triangles, missing normals are computed, uvs and colours of the wrong length are dropped. Then
    /// recomputes the bounds and bumps the version. False (with `problem` set) when something was repaired.
    bool Finish(std::string* problem = nullptr);

  private:
    uint64_t id_;
    uint32_t version_ = 0;
    Bounds bounds_;
};

}  // namespace engine
