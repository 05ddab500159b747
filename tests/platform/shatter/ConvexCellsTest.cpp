#include "platform/shatter/ConvexCells.h"

#include <gtest/gtest.h>

#include <random>

using namespace tethrix::platform;

namespace {

/// An axis-aligned box as a triangle mesh (corners shared between faces).
MeshData Box(const Vector3& half) {
    MeshData m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    // Each quad listed so that cross(v1 - v0, v2 - v0) points out of the box.
    const std::uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    return m;
}

Vector3 FaceArea(const std::vector<Vector3>& face) {
    Vector3 sum{0, 0, 0};
    for (std::size_t i = 1; i + 1 < face.size(); ++i) sum += Cross(face[i] - face[0], face[i + 1] - face[0]) * 0.5f;
    return sum;
}

/// Closed: the outward area vectors cancel. Convex: no corner lies in front of any face.
void ExpectClosedConvex(const ConvexSolid& solid) {
    ASSERT_GE(solid.faces.size(), 4u);
    Vector3 total{0, 0, 0};
    for (const auto& face : solid.faces) {
        Vector3 area = FaceArea(face);
        total += area;
        Vector3 n = Normalize(area);
        for (const auto& other : solid.faces)
            for (const Vector3& p : other) EXPECT_LE(Dot(n, p - face[0]), 1e-4f);
    }
    EXPECT_LT(Length(total), 1e-4f);
    EXPECT_NEAR(MeshVolume(solid.ToMesh()), solid.Volume(), 1e-4f);
}

TEST(ConvexCells, TheHullOfABoxIsThatBox) {
    MeshData box = Box({1, 0.5f, 2});
    EXPECT_NEAR(MeshVolume(box), 8.0f, 1e-5f);
    ConvexSolid hull = ConvexHullOf(box);
    ExpectClosedConvex(hull);
    EXPECT_EQ(hull.faces.size(), 6u);
    EXPECT_NEAR(hull.Volume(), 8.0f, 1e-4f);
    EXPECT_LT(Length(hull.Centroid()), 1e-5f);
}

TEST(ConvexCells, APlaneCutKeepsOneSideAndClosesIt) {
    ConvexSolid cube = ConvexHullOf(Box({1, 1, 1}));
    struct Cut {
        Vector3 normal;
        float offset;
        float volume;
    };
    const Cut cuts[] = {
        {{0, 1, 0}, 0.0f, 4.0f},                        // half
        {{1, 0, 0}, 0.5f, 6.0f},                        // three quarters
        {Normalize(Vector3{1, 1, 1}), 0.0f, 4.0f},      // through the centre, hexagonal cap
        {Normalize(Vector3{1, 1, 1}), -std::sqrt(3.0f) + 0.3f, 0.3f * 0.3f * 0.3f * std::sqrt(3.0f) / 2.0f},  // a corner
        {{0, 1, 0}, 1.0f, 8.0f},                        // along a face: untouched
        {{0, 1, 0}, -1.0f, 0.0f},                       // nothing left
    };
    for (const Cut& c : cuts) {
        ConvexSolid part = cube.Clip(c.normal, c.offset);
        EXPECT_NEAR(part.Volume(), c.volume, 1e-4f) << c.offset;
        if (c.volume > 0) ExpectClosedConvex(part);
    }
}

TEST(ConvexCells, VoronoiCellsTileTheHull) {
    ConvexSolid hull = ConvexHullOf(Box({1, 0.5f, 0.75f}));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Vector3> seeds;
    for (int i = 0; i < 12; ++i) seeds.push_back({u(rng), u(rng) * 0.5f, u(rng) * 0.75f});
    std::vector<ConvexSolid> cells = VoronoiCells(hull, seeds);
    ASSERT_EQ(cells.size(), seeds.size());  // every seed lies inside, so every cell is there
    float total = 0;
    for (const ConvexSolid& cell : cells) {
        ExpectClosedConvex(cell);
        total += cell.Volume();
    }
    EXPECT_NEAR(total, hull.Volume(), 1e-3f);
}

}  // namespace
