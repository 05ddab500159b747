/*
 * Checks the mesh that TubeRenderer builds round a line of points: ring shape, triangle winding,
 * radii, coordinate space, rebuilding and loading from content. A test makes a tube with MakeTube,
 * passes points to SetPositions and reads the result through Data() and WorldVertex(), which share
 * the fixture's object and tube pointers. Vertices are stored ring after ring, so vertex j of ring
 * i has index i * sides + j, and most of the index arithmetic here rests on that layout.
 */
#include "platform/content/ContentLibrary.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "rope/RopeTypes.h"
#include "rope/TubeRenderer.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

// Compares by component, so a failure names the axis that is off; the tolerance applies per axis,
// not to the distance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TubeRendererTest : public TestWorld {
protected:
    // Replaces the fixture's object and tube pointers. A test that calls it in a loop destroys the
    // old object at the end of a pass, while the pointer still refers to it.
    TubeRenderer* MakeTube(int sides, bool worldSpace = true) {
        world.BeginConstruction();
        object = Make("Rope");
        tube = object->AddComponent<TubeRenderer>();
        tube->_sides = sides;
        tube->_radiusOne = 0.1f;
        tube->_useWorldSpace = worldSpace;
        world.EndConstruction();
        return tube;
    }
    // Goes through TubeMesh() rather than the renderer's mesh, because with a headless render
    // system that request is what brings the mesh up to date.
    const MeshData& Data() const { return tube->TubeMesh()->Data(); }
    /// Vertex j of ring i, in world space.
    Vector3 WorldVertex(int ring, int j) const {
        const auto index = static_cast<std::size_t>(ring * tube->_sides + j);
        return object->GetTransform().TransformPoint(Data().vertices[index]);
    }
    /// The direction a ring faces: the mean of the unit directions in and out of its point.
    static Vector3 RingAxis(const std::vector<Vector3>& p, std::size_t i) {
        // An end point has one neighbour and so one direction; an inner point averages two. At the
        // corner (0,0,2) of the bent line below, in is (0,0,1) and out is (1,0,0), giving an axis
        // of about (0.71,0,0.71). Needs at least two points, with neighbours apart, or there is no
        // direction to normalise.
        Vector3 sum{0, 0, 0};
        int n = 0;
        if (i > 0) sum += Normalize(p[i] - p[i - 1]), ++n;
        if (i + 1 < p.size()) sum += Normalize(p[i + 1] - p[i]), ++n;
        return Normalize(sum / static_cast<float>(n));
    }

    SceneObject* object = nullptr;
    TubeRenderer* tube = nullptr;
};

TEST_F(TubeRendererTest, BuildsAClosedTubeOfOneRingOfSidesVerticesPerPointFacingOutwards) {
    constexpr int kSides = 5;
    MakeTube(kSides);
    // The line bends in two planes, so the rings have to tilt. Four points with five sides give 20
    // vertices, and three spans of five quads give 3 * 5 * 6 = 90 indices.
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 1, 4}};
    tube->SetPositions(points);
    const int rings = static_cast<int>(points.size());
    ASSERT_EQ(Data().vertices.size(), static_cast<std::size_t>(rings * kSides));
    ASSERT_EQ(Data().indices.size(), static_cast<std::size_t>((rings - 1) * kSides * 6));
    ASSERT_EQ(Data().normals.size(), Data().vertices.size());

    // Each ring is a regular polygon round its point, square to the ring's axis.
    for (int i = 0; i < rings; ++i) {
        SCOPED_TRACE(i);
        const Vector3 axis = RingAxis(points, static_cast<std::size_t>(i));
        for (int j = 0; j < kSides; ++j) {
            const Vector3 v = WorldVertex(i, j);
            EXPECT_NEAR(Distance(v, points[i]), 0.1f, 1e-4f);
            EXPECT_NEAR(Dot(v - points[i], axis), 0, 1e-4f);
            // Equal chords make the polygon regular: for radius 0.1 and five sides the edge is 2 *
            // 0.1 * sin(36 degrees), about 0.118. The modulo also measures the edge from the last
            // vertex back to the first.
            EXPECT_NEAR(Distance(v, WorldVertex(i, (j + 1) % kSides)), 2 * 0.1f * std::sin(kPi / kSides), 1e-4f);
            const Vector2 uv = Data().uvs[static_cast<std::size_t>(i * kSides + j)];
            // Dividing by sides - 1 makes u run 0, 0.25, 0.5, 0.75, 1 round a ring of five; v runs
            // from 0 at the first ring to 1 at the last.
            EXPECT_FLOAT_EQ(uv.x, static_cast<float>(j) / (kSides - 1));
            EXPECT_FLOAT_EQ(uv.y, static_cast<float>(i) / (rings - 1));
        }
    }

    // Closed round each ring: every edge is shared by two triangles except the
    // edges of the two end rings, which are the tube's open ends.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    const auto& idx = Data().indices;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = idx[t + k], b = idx[t + (k + 1) % 3];
            // Neighbouring triangles walk a shared edge in opposite directions; ordering the pair
            // makes both count under one key.
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
        // Every triangle joins two neighbouring rings and faces away from the centre line.
        const int ringA = static_cast<int>(std::min({idx[t], idx[t + 1], idx[t + 2]})) / kSides;
        // Integer division recovers the ring from a vertex index: with five sides, vertex 7 is on
        // ring 1.
        const int ringB = static_cast<int>(std::max({idx[t], idx[t + 1], idx[t + 2]})) / kSides;
        EXPECT_EQ(ringB, ringA + 1);
        const Vector3 v0 = object->GetTransform().TransformPoint(Data().vertices[idx[t]]);
        const Vector3 v1 = object->GetTransform().TransformPoint(Data().vertices[idx[t + 1]]);
        const Vector3 v2 = object->GetTransform().TransformPoint(Data().vertices[idx[t + 2]]);
        const Vector3 centre = (v0 + v1 + v2) / 3.0f;
        const Vector3 from = points[ringA], to = points[ringB];
        // Projects the triangle's centre onto the segment between its two points. The clamp keeps
        // the foot within the segment, since tilted rings at a bend can put a centre past its end.
        const float along = Clamp01(Dot(centre - from, to - from) / Dot(to - from, to - from));
        // The cross product follows the order of the indices, so a positive dot with the outward
        // direction proves that the winding, not just the position, faces out.
        EXPECT_GT(Dot(Cross(v1 - v0, v2 - v0), centre - LerpUnclamped(from, to, along)), 0) << "triangle " << t / 3;
    }
    for (const auto& [edge, uses] : edges) {
        const int ringA = static_cast<int>(edge.first) / kSides, ringB = static_cast<int>(edge.second) / kSides;
        // Both ends of the edge must lie on the same end ring; an edge running from ring 0 to ring
        // 1 belongs to two triangles like the inner ones.
        const bool endRingEdge = ringA == ringB && (ringA == 0 || ringA == rings - 1);
        EXPECT_EQ(uses, endRingEdge ? 1 : 2) << edge.first << "-" << edge.second;
    }
    for (int i = 0; i < rings; ++i) {  // the wrap-round edge of every ring is there
        const auto first = static_cast<std::uint32_t>(i * kSides);
        const auto last = first + kSides - 1;
        EXPECT_TRUE(edges.contains({first, last})) << "ring " << i;
    }
}

TEST_F(TubeRendererTest, TheRadiusIsOneOrRunsFromTheFirstRadiusToTheSecond) {
    const struct {
        bool twoRadii;
        float one, two;
        std::vector<float> rings;
    } cases[] = {
        {false, 0.1f, 0.5f, {0.1f, 0.1f, 0.1f}},
        {true, 0.1f, 0.5f, {0.1f, 0.3f, 0.5f}},
        {true, 0.4f, 0.0f, {0.4f, 0.2f, 0.0f}},
    };
    // The radius is interpolated by the point's place in the line: the middle of three points gets
    // 0.1 + 0.5 * (0.5 - 0.1) = 0.3. With one radius the second value is ignored, and a radius of
    // 0 shrinks the last ring to a point.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.twoRadii << " " << c.one << " " << c.two);
        MakeTube(4);
        tube->_useTwoRadii = c.twoRadii;
        tube->_radiusOne = c.one;
        tube->_radiusTwo = c.two;
        const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
        tube->SetPositions(points);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(Distance(WorldVertex(i, j), points[i]), c.rings[i], 1e-4f);
        world.DestroyImmediate(object);
    }
}

TEST_F(TubeRendererTest, WorldPointsAreTurnedIntoTheObjectsSpaceAndFollowedEveryFrame) {
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 3}};
    for (bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace);
        // Six sides put vertices 0 and 3 opposite each other, so their midpoint is the ring's
        // centre.
        MakeTube(6, worldSpace);
        // The turn separates the two modes clearly: local (0,0,3) lands at world (8,0,0), while a
        // world point stays at (0,0,3).
        object->GetTransform().SetPositionAndRotation({5, 0, 0}, Euler(0, 90, 0));
        tube->SetPositions(points);
        // World points: the tube runs through them; local points: they move with the object.
        const Vector3 centre = (WorldVertex(1, 0) + WorldVertex(1, 3)) / 2.0f;
        ExpectNear(centre, worldSpace ? points[1] : object->GetTransform().TransformPoint(points[1]));

        // No new points are given after the move, so a world-space tube stays on its points only
        // if the frame itself refits the mesh.
        object->GetTransform().SetPosition({5, 2, 0});
        Step();
        const Vector3 moved = (WorldVertex(1, 0) + WorldVertex(1, 3)) / 2.0f;
        ExpectNear(moved, worldSpace ? points[1] : object->GetTransform().TransformPoint(points[1]));
        world.DestroyImmediate(object);
    }
}

TEST_F(TubeRendererTest, TooFewPointsGiveAnEmptyMeshAndATubeComesBackWhole) {
    for (std::size_t count : {0u, 1u}) {
        SCOPED_TRACE(count);
        MakeTube(4);
        const std::vector<Vector3> three{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
        tube->SetPositions(three);
        ASSERT_EQ(Data().indices.size(), 2u * 4 * 6);

        tube->SetPositions(std::vector<Vector3>(three.begin(), three.begin() + static_cast<std::ptrdiff_t>(count)));
        EXPECT_TRUE(Data().vertices.empty());
        EXPECT_TRUE(Data().indices.empty());
        // A frame must not bring the old three-point tube back.
        Step();
        EXPECT_TRUE(Data().vertices.empty());

        // Same vertex count as before: the fresh mesh still gets its triangles.
        tube->SetPositions(three);
        EXPECT_EQ(Data().vertices.size(), 12u);
        EXPECT_EQ(Data().indices.size(), 2u * 4 * 6);
        world.DestroyImmediate(object);
    }
}

TEST_F(TubeRendererTest, TheTubeDrawsThroughItsMeshRendererAndHidesWithIt) {
    MakeTube(4);
    tube->SetPositions({{0, 0, 0}, {0, 0, 1}});
    // The mesh renderer is shared state: it must hold the very mesh the tube writes to, and it
    // follows the tube's enabled flag both ways.
    auto* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);  // added when the object had none
    EXPECT_EQ(renderer->mesh().get(), tube->TubeMesh());

    tube->SetEnabled(false);
    EXPECT_FALSE(renderer->Enabled());
    tube->SetEnabled(true);
    EXPECT_TRUE(renderer->Enabled());

    auto red = std::make_shared<Material>();
    red->color = {1, 0, 0, 1};
    tube->SetMaterial(red);
    ASSERT_NE(tube->material(), nullptr);
    EXPECT_EQ(tube->material()->color, red->color);
    // Setting the material on the tube has to reach the renderer, which is the component that
    // draws.
    EXPECT_EQ(tube->material(), renderer->material());
}

// Headless nothing draws the tube: new points cost nothing until the mesh is asked for.
TEST_F(TubeRendererTest, HeadlessTheMeshIsBuiltOnlyWhenAskedFor) {
    world.AddSubsystem<RenderSystem>(world);
    MakeTube(4);
    // Keeps the mesh pointer from the renderer, because asking the tube for it would trigger the
    // very build whose absence is checked below.
    const auto* drawn = object->GetComponent<MeshRenderer>()->mesh().get();
    tube->SetPositions({{0, 0, 0}, {0, 0, 1}});
    Step();
    EXPECT_TRUE(drawn->Data().vertices.empty());
    EXPECT_EQ(tube->TubeMesh()->Data().vertices.size(), 8u);
    // New points after a build must mark the mesh as stale again: three points with four sides
    // give 12 vertices, not the earlier 8.
    tube->SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}});
    EXPECT_EQ(tube->TubeMesh()->Data().vertices.size(), 12u);
}

TEST_F(TubeRendererTest, ContentSetsTheTubeAndRefusesFewerThanThreeSides) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.RegisterAll({RegisterContentTypes, RegisterRenderTypes, RegisterRopeTypes});
    ContentLibrary library(ROPE_TEST_DATA);
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/tube.json", errors)) << errors.front().ToString();
    object = world.FindObject("Rope");
    tube = object->GetComponent<TubeRenderer>();
    // The tube adds a MeshRenderer just when its object lacks one, so loading must end with a
    // single one.
    EXPECT_EQ(object->GetComponents<MeshRenderer>().size(), 1u);
    ASSERT_EQ(Data().vertices.size(), 12u);
    // Ring 2 must stand 0.2 from its point, which shows that the radius came from the scene and
    // not from MakeTube's 0.1.
    EXPECT_NEAR(Distance(WorldVertex(2, 0), {0, 0, 2}), 0.2f, 1e-4f);

    // Cleared so that the first error read below belongs to the refused scene.
    errors.clear();
    EXPECT_FALSE(library.BuildScene(world, "scenes/tube_two_sides.json", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().ToString().find("at least 3 sides"), std::string::npos) << errors.front().ToString();
}

}  // namespace
