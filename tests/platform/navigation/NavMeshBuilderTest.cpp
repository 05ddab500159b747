/*
 * Builds meshes from raw triangles and asks the resulting mesh directly, with no world, objects or
 * agents involved. Each test fills a NavMeshInput with floors, boxes and links, passes it to
 * BuildNavMesh and then checks points, paths and link records. A build without a mesh gives an
 * error text instead, so tests check the mesh before using it. The input is plain data and can be
 * changed between builds.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/navigation/NavTestGeometry.h"

#include <gtest/gtest.h>

namespace tethrix::platform {
namespace {

using testing::AddBox;
using testing::AddFloor;

NavMeshInput FlatPlane() {
    NavMeshInput input;
    AddFloor(input, -5, -5, 5, 5, 0);
    return input;
}

// Two 5 x 6 platforms 2 units apart, the right one 1.5 units lower.
NavMeshInput TwoPlatforms(bool bidirectional) {
    NavMeshInput input;
    AddFloor(input, -6, -3, -1, 3, 0);
    AddFloor(input, 1, -3, 6, 3, -1.5f);
    // The trailing 7 is an arbitrary mark that the link test reads back as userId.
    input.links.push_back({{-1.2f, 0, 0}, {1.2f, -1.5f, 0}, 0.8f, bidirectional, 7});
    return input;
}

TEST(NavMeshBuilder, FlatPlaneBecomesOneWalkableSurfaceShrunkByTheAgentRadius) {
    NavMeshBuildResult built = BuildNavMesh(FlatPlane());
    ASSERT_TRUE(built.mesh) << built.error;
    const NavMesh& mesh = *built.mesh;
    EXPECT_GT(mesh.PolygonCount(), 0);

    EXPECT_TRUE(mesh.IsOnMesh({0, 0, 0}, 0.5f));
    // The floor ends at 5, so this point is 0.6 inside the edge, while 4.8 below is only 0.2
    // inside and falls in the strip that is cut away.
    EXPECT_TRUE(mesh.IsOnMesh({4.4f, 0, -4.4f}, 0.5f));
    EXPECT_FALSE(mesh.IsOnMesh({4.8f, 0, 0}, 0.5f)) << "within the agent radius of the edge";
    EXPECT_FALSE(mesh.IsOnMesh({0, 3, 0}, 0.5f)) << "far above the floor";
    EXPECT_FALSE(mesh.IsOnMesh({20, 0, 0}, 0.5f));

    auto hit = mesh.FindNearest({0, 0.3f, 0}, {1, 1, 1});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->overPoly);
    EXPECT_NEAR(hit->position.y, 0.0f, 0.25f) << "the surface sits about a cell above the floor";

    NavMeshPath path = mesh.FindPath({-4, 0, -4}, {4, 0, 4});
    ASSERT_TRUE(path.Found());
    EXPECT_TRUE(path.complete);
    EXPECT_FALSE(path.CrossesOffMeshLink());
    // 8 units along both x and z give sqrt(64 + 64), about 11.31.
    EXPECT_NEAR(path.Length(), std::sqrt(128.0f), 0.05f) << "open floor: a straight line";
}

TEST(NavMeshBuilder, ObstacleCutsAHoleThatPathsGoAround) {
    NavMeshInput input;
    AddFloor(input, -8, -8, 8, 8, 0);
    // Centre 1 with half height 1 stands the box on the floor: x and z run from -2 to 2 and the
    // top is at 2.
    AddBox(input, {0, 1, 0}, {2, 1, 2}, true);
    NavMeshBuildResult built = BuildNavMesh(input);
    ASSERT_TRUE(built.mesh) << built.error;
    const NavMesh& mesh = *built.mesh;

    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}, 0.5f));
    EXPECT_FALSE(mesh.IsOnMesh({0, 2, 0}, 0.5f)) << "the top of an obstacle is not floor";
    EXPECT_FALSE(mesh.IsOnMesh({2.2f, 0, 0}, 0.5f)) << "within the agent radius of the obstacle";
    EXPECT_TRUE(mesh.IsOnMesh({2.8f, 0, 0}, 0.5f));

    NavMeshPath path = mesh.FindPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.complete);
    // Two corners would be just start and end, a straight line through the box.
    EXPECT_GT(path.corners.size(), 2u);
    // The direct way is 10 units, so the detour has to show in the length as well.
    EXPECT_GT(path.Length(), 10.5f);
}

TEST(NavMeshBuilder, WalkableBoxTopIsFloorButItsSidesAreNot) {
    NavMeshInput input;
    AddFloor(input, -8, -8, 8, 8, 0);
    // The same box as in the obstacle test, but not marked as an obstacle, so its top becomes a
    // separate piece of floor.
    AddBox(input, {0, 1, 0}, {2, 1, 2}, false);
    NavMeshBuildResult built = BuildNavMesh(input);
    ASSERT_TRUE(built.mesh) << built.error;
    EXPECT_TRUE(built.mesh->IsOnMesh({0, 2, 0}, 0.5f));
    EXPECT_FALSE(built.mesh->FindPath({0, 2, 0}, {5, 0, 0}).complete) << "a 2-unit step is higher than the climb";
}

TEST(NavMeshBuilder, SlopesUpToTheLimitAreWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // The limit is only pinned down to somewhere between 40 and 55 degrees, which leaves room for
    // rounding near the exact value.
    for (Case c : {Case{0, true}, Case{30, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        NavMeshInput input;
        AddFloor(input, -4, -4, 4, 4, 0);
        const Quaternion tilt = AngleAxis(c.degrees, vec::Right);
        // The floor turns about the x axis through its own centre, so the origin stays on the
        // slope at every angle and can be queried each time.
        for (Vector3& v : input.vertices) v = tilt * v;
        NavMeshBuildResult built = BuildNavMesh(input);
        // A floor that is too steep may leave nothing to build, so a missing mesh counts as not
        // walkable rather than as a failed test.
        EXPECT_EQ(built.mesh != nullptr && built.mesh->IsOnMesh({0, 0, 0}, 0.5f), c.walkable) << c.degrees << " degrees";
    }
}

TEST(NavMeshBuilder, OffMeshLinkJoinsTwoPlatforms) {
    struct Case {
        bool bidirectional;
        bool backwards;
        NavMeshPartition partition;
    };
    // `backwards` is the expected outcome of the return path, true just for the bidirectional
    // links. The last case repeats the first with the other partition, which must not change the
    // result.
    for (Case c : {Case{true, true, NavMeshPartition::Watershed}, Case{false, false, NavMeshPartition::Watershed},
                   Case{true, true, NavMeshPartition::Monotone}}) {
        NavMeshBuildSettings settings;
        settings.partition = c.partition;
        NavMeshBuildResult built = BuildNavMesh(TwoPlatforms(c.bidirectional), settings);
        ASSERT_TRUE(built.mesh) << built.error;
        const NavMesh& mesh = *built.mesh;

        ASSERT_EQ(mesh.Links().size(), 1u);
        const NavMeshLinkInfo& link = mesh.Links()[0];
        EXPECT_TRUE(link.connected);
        EXPECT_EQ(link.userId, 7u);
        EXPECT_EQ(link.bidirectional, c.bidirectional);
        EXPECT_NEAR(link.start.x, -1.4f, 0.25f) << "snapped onto the eroded edge";
        EXPECT_NEAR(link.end.y, -1.5f, 0.25f);

        NavMeshPath across = mesh.FindPath({-5, 0, 0}, {5, -1.5f, 0});
        EXPECT_TRUE(across.complete);
        EXPECT_TRUE(across.CrossesOffMeshLink());

        NavMeshPath back = mesh.FindPath({5, -1.5f, 0}, {-5, 0, 0});
        EXPECT_EQ(back.complete, c.backwards) << (c.bidirectional ? "bidirectional" : "one-way");
    }
}

TEST(NavMeshBuilder, SwitchedOffLinkCarriesNoPath) {
    NavMeshBuildResult built = BuildNavMesh(TwoPlatforms(true));
    ASSERT_TRUE(built.mesh) << built.error;
    // The index is the link's place in Links(). Switching works on the finished mesh, in both
    // directions, without building again.
    built.mesh->SetLinkActive(0, false);
    EXPECT_FALSE(built.mesh->FindPath({-5, 0, 0}, {5, -1.5f, 0}).complete);
    built.mesh->SetLinkActive(0, true);
    EXPECT_TRUE(built.mesh->FindPath({-5, 0, 0}, {5, -1.5f, 0}).complete);
}

TEST(NavMeshBuilder, LinkEndAwayFromTheMeshIsReportedUnconnected) {
    // The ends lie 4.5 below the lower platform, 3 above it, and 1.5 past the platforms' side at z
    // 3.
    for (Vector3 end : {Vector3{1.2f, -6, 0}, Vector3{1.2f, 1.5f, 0}, Vector3{-1, -1.5f, 4.5f}}) {
        NavMeshInput input = TwoPlatforms(true);
        input.links[0].end = end;
        NavMeshBuildResult built = BuildNavMesh(input);
        ASSERT_TRUE(built.mesh) << built.error;
        EXPECT_FALSE(built.mesh->Links()[0].connected) << end.x << " " << end.y << " " << end.z;
        // Activating a link that never reached the mesh must not make it usable.
        built.mesh->SetLinkActive(0, true);
        EXPECT_FALSE(built.mesh->FindPath({-5, 0, 0}, {5, -1.5f, 0}).complete);
    }
}

TEST(NavMeshBuilder, NothingWalkableIsAnError) {
    NavMeshInput input;
    EXPECT_FALSE(BuildNavMesh(input).mesh);
    EXPECT_FALSE(BuildNavMesh(input).error.empty());

    // Added to the still empty input, so the obstacle is the only geometry.
    AddBox(input, {0, 1, 0}, {2, 1, 2}, true);
    EXPECT_FALSE(BuildNavMesh(input).mesh) << "obstacles alone";

    NavMeshInput tiny;
    // Half a unit wide: cutting the agent's radius from each side leaves nothing.
    AddFloor(tiny, 0, 0, 0.5f, 0.5f, 0);
    NavMeshBuildResult built = BuildNavMesh(tiny);
    EXPECT_FALSE(built.mesh) << "narrower than the agent";
    EXPECT_FALSE(built.error.empty());
}

}  // namespace
}  // namespace tethrix::platform
