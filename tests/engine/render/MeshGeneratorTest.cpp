/*
 * Builds procedural meshes from shape descriptions and checks the geometry that comes out, then
 * does the same for hand-filled meshes and for bounding boxes. One parameterized test runs the
 * general rules over a table of shapes: unit normals, valid indices, outward winding and the
 * expected size. The remaining tests cover what is special to one shape, bad parameters, the
 * sharing of equal shapes, the repairs made by Finish and the transforming of Bounds.
 */
#include "engine/render/MeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct ShapeCase {
    MeshShape shape;
    size_t vertices;   // 0: not checked
    Vec3 halfExtents;  // expected bounds around the origin
    bool convex;       // every face looks away from the centre
};

// Only name and size are set; radius, width and segments keep the defaults of MeshShape.
MeshShape Named(const char* name, Vec3 size = {1, 1, 1}) {
    MeshShape s;
    s.name = name;
    s.size = size;
    return s;
}

MeshShape WheelShape(float radius, float width) {
    MeshShape s;
    s.name = "wheel";
    s.radius = radius;
    s.width = width;
    return s;
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, HaveUnitNormalsOutwardTrianglesAndTheirSize) {
    const ShapeCase& c = GetParam();
    std::string error;
    const auto mesh = MeshGenerator::Build(c.shape, &error);
    // The checks that later code relies on are ASSERTs: the mesh is dereferenced next, and the
    // triangle loop indexes positions and normals without checking.
    ASSERT_TRUE(mesh) << error;
    if (c.vertices) {
        EXPECT_EQ(mesh->VertexCount(), c.vertices);
    }
    ASSERT_GT(mesh->TriangleCount(), 0u);
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (const Vec3& n : mesh->normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (uint32_t i : mesh->indices)
        ASSERT_LT(i, mesh->positions.size());
    const Bounds& b = mesh->LocalBounds();
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(b.max[a], c.halfExtents[a], 1e-3f) << "axis " << a;
        EXPECT_NEAR(b.min[a], -c.halfExtents[a], 1e-3f) << "axis " << a;
    }
    // Each triangle's cross product agrees with its vertex normals, and on convex shapes points away from
    // the centre.
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3 &p0 = mesh->positions[mesh->indices[t]], &p1 = mesh->positions[mesh->indices[t + 1]],
                   &p2 = mesh->positions[mesh->indices[t + 2]];
        // The cross product is left unnormalized. Its direction comes from the winding, and it is
        // zero for a triangle without area, so the strict comparison below rejects both flipped
        // and collapsed triangles.
        const Vec3 cross = glm::cross(p1 - p0, p2 - p0);
        // Summing the three vertex normals gives an average direction, which also works on curved
        // shapes where no single vertex normal matches the face.
        const Vec3 n = mesh->normals[mesh->indices[t]] + mesh->normals[mesh->indices[t + 1]] +
                       mesh->normals[mesh->indices[t + 2]];
        ASSERT_GT(glm::dot(cross, n), 0) << "triangle " << t / 3;
        // Shapes are centred on the origin, so a triangle's centroid doubles as the direction away
        // from the centre. The plane passes through the origin and has no such direction, hence
        // its false flag.
        if (c.convex) {
            ASSERT_GT(glm::dot(cross, (p0 + p1 + p2) / 3.0f), -1e-6f) << "triangle " << t / 3;
        }
    }
}

// Half extents are half the size, as in 2, 1, 4 giving 1, 0.5, 2, but the plane is flat and its y
// size of 1 becomes 0. The box needs 24 vertices because its six faces have four corners each and
// share none.
INSTANTIATE_TEST_SUITE_P(
    All, MeshShapes,
    ::testing::Values(ShapeCase{Named("box", {2, 1, 4}), 24, {1, 0.5f, 2}, true},
                      ShapeCase{Named("roundedBox", {2, 1, 1}), 0, {1, 0.5f, 0.5f}, true},
                      ShapeCase{Named("sphere"), 17 * 13, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{Named("cylinder", {1, 2, 1}), 2 * 17 + 2 * 18, {0.5f, 1, 0.5f}, true},
                      ShapeCase{Named("capsule", {1, 2, 1}), 0, {0.5f, 1, 0.5f}, true},
                      ShapeCase{Named("cone"), 16 * 3 + 18, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{Named("plane", {10, 1, 4}), 4, {5, 0, 2}, false},
                      ShapeCase{WheelShape(0.4f, 0.3f), 0, {0.15f, 0.4f, 0.4f}, false}));

TEST(MeshGenerator, RoundedBoxCornerIsRoundAndRadiusIsClamped) {
    MeshShape s = Named("roundedBox");
    // The furthest point of a rounded corner is its inner corner at 0.25 on each axis plus the
    // radius: 0.433 + 0.25 = 0.683. The limit below is 0.866 - 0.05 = 0.816, which a sharp corner
    // would exceed.
    s.radius = 0.25f;
    const auto mesh = MeshGenerator::Build(s);
    ASSERT_TRUE(mesh);
    // No vertex reaches the sharp corner of the unit cube.
    for (const Vec3& p : mesh->positions)
        EXPECT_LT(glm::length(p), std::sqrt(3.0f) * 0.5f - 0.05f);
    s.radius = 50;  // more than half a side: a sphere-like box that still fits its size
    const auto clamped = MeshGenerator::Build(s);
    ASSERT_TRUE(clamped);
    EXPECT_NEAR(clamped->LocalBounds().max.x, 0.5f, 1e-4f);
}

TEST(MeshGenerator, WheelHasDarkTyreAndLightRim) {
    const auto mesh = MeshGenerator::Build(WheelShape(0.5f, 0.3f));
    ASSERT_TRUE(mesh);
    // Colours are optional in a mesh, but a wheel must carry one for each vertex.
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
    bool dark = false, light = false;
    for (const Color& c : mesh->colors) {
        dark = dark || c.r < 0.2f;
        light = light || c.r > 0.7f;
    }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(light);
}

TEST(MeshGenerator, UnknownShapeIsAnErrorAndBadParametersAreClamped) {
    std::string error;
    EXPECT_FALSE(MeshGenerator::Build(Named("teapot"), &error));
    EXPECT_NE(error.find("teapot"), std::string::npos);

    // Each axis gets a different kind of bad size: not a number, negative and infinite. The build
    // must still succeed and give finite positions, even with the huge segment count.
    MeshShape bad = Named("sphere", {NAN, -2, INFINITY});
    bad.segments = 100000;
    const auto mesh = MeshGenerator::Build(bad);
    ASSERT_TRUE(mesh);
    for (const Vec3& p : mesh->positions)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(mesh->LocalBounds().max.y, 1.0f, 1e-4f);  // |-2| / 2
}

TEST(MeshGenerator, SharedMeshesAreOnePerShape) {
    const auto a = MeshGenerator::Shared(Named("box", {1, 2, 3}));
    const auto b = MeshGenerator::Shared(Named("box", {1, 2, 3}));
    const auto c = MeshGenerator::Shared(Named("box", {1, 2, 4}));
    ASSERT_TRUE(a && c);
    // Pointers are compared, not contents: equal descriptions must yield the very same mesh, while
    // a change in one size component yields another.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(MeshGenerator::Shared(Named("nothing")), nullptr);
}

TEST(Mesh, FinishRepairsBadData) {
    struct Case {
        const char* what;
        std::vector<uint32_t> indices;
        size_t normals;
        size_t uvs;
        size_t triangles;
    };
    // Every case uses the same four positions. Index 9 costs only the triangle that holds it, and
    // a fourth index without two partners is dropped, so one triangle is left in both.
    const Case cases[] = {
        {"good", {0, 1, 2, 0, 2, 3}, 4, 4, 2},
        {"index out of range", {0, 1, 2, 0, 2, 9}, 4, 4, 1},
        {"count not a multiple of 3", {0, 1, 2, 0}, 4, 4, 1},
        {"normals missing", {0, 1, 2}, 0, 4, 1},
        {"uvs too few", {0, 1, 2}, 4, 2, 1},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        m.indices = c.indices;
        // The normals have length 2 on purpose. Finish must bring them to length 1, and the "good"
        // case shows that this does not count as a repair.
        m.normals.assign(c.normals, Vec3(0, 0, 2));
        m.uvs.assign(c.uvs, Vec2(0));
        // The version must grow even when nothing needed repair.
        const uint32_t version = m.Version();
        std::string problem;
        const bool clean = m.Finish(&problem);
        // Missing normals are computed, not a repair.
        const bool expectClean = std::string(c.what) == "good" || std::string(c.what) == "normals missing";
        EXPECT_EQ(clean, expectClean) << c.what << ": " << problem;
        EXPECT_EQ(m.TriangleCount(), c.triangles) << c.what;
        EXPECT_EQ(m.normals.size(), 4u) << c.what;
        // A short uv list may be dropped or filled up, but must not stay at two entries for four
        // positions.
        EXPECT_TRUE(m.uvs.empty() || m.uvs.size() == 4) << c.what;
        for (const Vec3& n : m.normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << c.what;
        EXPECT_GT(m.Version(), version) << c.what;
        EXPECT_EQ(m.LocalBounds().max, Vec3(1, 1, 0)) << c.what;
    }
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
    Bounds b;
    b.Add(Vec3(-1, -2, -3));
    b.Add(Vec3(1, 2, 3));
    // Read from right to left: scale x by 2, turn a quarter about y, then move by 10 along x.
    const Mat4 m = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::mat4_cast(math::Euler({0, 90, 0})) *
                   glm::scale(Mat4(1), Vec3(2, 1, 1));
    const Bounds t = b.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sign on each axis, so i = 5 gives the corner (1, -2, 3) and
        // the loop visits all eight.
        const Vec3 corner((i & 1) ? 1 : -1, (i & 2) ? 2 : -2, (i & 4) ? 3 : -3);
        const Vec3 w = Vec3(m * Vec4(corner, 1));
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(t.min[a], w[a] + 1e-4f);
            EXPECT_GE(t.max[a], w[a] - 1e-4f);
        }
    }
    EXPECT_NEAR(t.Extents().x, 3, 1e-4f);  // z extent 3 turned onto x
    EXPECT_NEAR(t.Extents().z, 2, 1e-4f);  // x extent 1, scaled 2, turned onto z
    // An empty box has no corners to turn, so it must stay empty and not become a box around the
    // translation.
    EXPECT_TRUE(Bounds{}.Transformed(m).Empty());
}

}  // namespace
}  // namespace engine
