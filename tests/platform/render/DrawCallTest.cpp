/*
 * Builds small scenes, lets a 540 by 960 render system assemble a frame without a window, and
 * checks how the draws were culled, ordered and merged. A test adds the render system, fills the
 * world with renderers, calls BuildFrame and then reads the result from the frame or its
 * statistics. A batch that has a mesh points at a run of `instances`, while a merged batch without
 * one points at a run of `dynamicIndices`, which in turn index `dynamicVertices`.
 */
#include "RenderScenes.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

namespace tethrix::testing {
namespace {

using namespace platform;

class DrawCallTest : public TestWorld {};

TEST_F(DrawCallTest, ALevelOf300RenderersWithSixMaterialsTakesFewDrawCalls) {
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    MakeCrowdScene(world, 300, 6, 4);
    Step(2);  // particles in flight
    // Rectangles (even i) and texts (odd i) alternate, 20 of each, so no two neighbours are of the
    // same kind. The limit of 40 draw calls below equals the number of these items alone, which
    // leaves no room for one call per item on top of the scene.
    for (int i = 0; i < 40; ++i) {
        Text2D label;
        label.text = "Level 7";
        label.rect = {10, 10.0f + 20 * i, 200, 20};
        if (i % 2) {
            render.Draw2D().AddText(label);
        } else {
            render.Draw2D().AddRect(label.rect, {0, 0, 0, 0.5f});
        }
    }
    render.BuildFrame();
    const RenderStats& stats = render.Stats();
    EXPECT_LE(stats.drawCalls, 40);
    EXPECT_GT(stats.instances, 100);  // the visible part of the grid
    EXPECT_EQ(stats.items2D, 40);
    // Headless, nothing is drawn, so there is nothing to read back.
    EXPECT_FALSE(render.SaveScreenshot("never.png"));
    // Exactly one problem: the refused screenshot reports itself, and nothing before it logged
    // any.
    EXPECT_EQ(log.Problems().size(), 1u);
}

TEST_F(DrawCallTest, BlendedDrawsComeAfterOpaqueOnesFarthestFirst) {
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    MakeCamera(world);
    auto glass = std::make_shared<Material>(ShaderKind::Unlit, BlendMode::Transparent);
    auto stone = std::make_shared<Material>(ShaderKind::Lit);
    // Created at 4, 0, 8, neither near to far nor far to near, so the order checked below can only
    // come from sorting.
    for (float z : {4.0f, 0.0f, 8.0f}) {
        for (const auto& mat : {glass, stone}) {
            SceneObject* o = Make("Thing");
            o->GetTransform().SetPosition({mat == glass ? 1.0f : -1.0f, 0, z});
            auto* r = o->AddComponent<MeshRenderer>();
            r->primitive = mat == glass ? PrimitiveType::Sphere : PrimitiveType::Box;
            r->SetSharedMaterial(mat);
        }
    }
    // Were it not culled, it would show up as a fourth opaque instance or as an extra batch.
    SceneObject* behind = Make("Behind the camera");
    behind->GetTransform().SetPosition({0, 3, -20});
    behind->AddComponent<MeshRenderer>()->primitive = PrimitiveType::Box;

    const RenderFrame& frame = render.BuildFrame();
    // The boxes in one batch, the spheres in another: instances draw in order,
    // so blended neighbours of the same state still merge.
    ASSERT_EQ(frame.batches.size(), 2u);
    EXPECT_EQ(frame.batches[0].key.blend, BlendMode::Opaque);
    EXPECT_EQ(frame.batches[0].instanceCount, 3u);  // the box behind the camera is culled
    const DrawBatch& blended = frame.batches[1];
    ASSERT_EQ(blended.key.blend, BlendMode::Transparent);
    ASSERT_EQ(blended.instanceCount, 3u);
    // Starts beyond any distance in the scene, so the first instance passes; after that each must
    // be strictly nearer than the one before, here z = 8, 4, 0.
    float last = 1e9f;
    for (std::uint32_t i = 0; i < blended.instanceCount; ++i) {
        // Column 3 of the model matrix holds the instance's position in the world.
        const float d = Distance(Vector3(frame.instances[blended.firstInstance + i].model[3]), frame.cameraPosition);
        EXPECT_LT(d, last);
        last = d;
    }
}

// Near spheres and capsules draw in full; far ones, a few pixels across, with fewer triangles.
TEST_F(DrawCallTest, OpaqueSpheresAndCapsulesAreTessellatedByTheirSizeOnScreen) {
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    MakeCamera(world);
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        for (float z : {3.0f, 60.0f}) {
            SceneObject* o = Make("Round");
            o->GetTransform().SetPosition({0, 0, z});
            o->AddComponent<MeshRenderer>()->primitive = type;
        }
    }
    const RenderFrame& frame = render.BuildFrame();
    // Two shapes at two distances use four different meshes, and a batch holds a single mesh, so
    // none of them can share a batch.
    ASSERT_EQ(frame.batches.size(), 4u);
    std::size_t full = 0, coarse = 0;
    for (const DrawBatch& b : frame.batches) {
        const std::size_t triangles = b.key.mesh->Data().TriangleCount();
        // Full detail is recognised by identity with the shared primitive mesh. Any other mesh, a
        // capsule's too, must have under half the triangles of the full sphere; one in between
        // counts as neither and fails the totals below.
        if (b.key.mesh == Mesh::Primitive(PrimitiveType::Sphere) || b.key.mesh == Mesh::Primitive(PrimitiveType::Capsule))
            ++full;
        else if (triangles < Mesh::Primitive(PrimitiveType::Sphere)->Data().TriangleCount() / 2)
            ++coarse;
    }
    EXPECT_EQ(full, 2u);
    EXPECT_EQ(coarse, 2u);
    EXPECT_EQ(Mesh::PrimitiveForScreen(PrimitiveType::Box, 4), Mesh::Primitive(PrimitiveType::Box));
    EXPECT_EQ(Mesh::PrimitiveForScreen(PrimitiveType::Sphere, 500), Mesh::Primitive(PrimitiveType::Sphere));
}

TEST_F(DrawCallTest, BlendedNeighboursOfDifferentMeshesMergeIntoOneDrawKeepingTheirColours) {
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    MakeCamera(world);
    const PrimitiveType shapes[4] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Box, PrimitiveType::Cylinder};
    for (int i = 0; i < 4; ++i) {
        // A new material for each object, so the merge cannot come from sharing one. Only the
        // colour differs, with red at 0, 0.25, 0.5 and 0.75, and the shader and blend mode stay
        // the same.
        auto glass = std::make_shared<Material>(ShaderKind::Unlit, BlendMode::Transparent);
        glass->color = {0.25f * i, 1, 0, 0.5f};
        SceneObject* o = Make("Glass");
        o->GetTransform().SetPosition({0, 0, 2.0f * i});
        auto* r = o->AddComponent<MeshRenderer>();
        r->primitive = shapes[i];
        r->SetSharedMaterial(glass);
    }
    const RenderFrame& frame = render.BuildFrame();
    ASSERT_EQ(frame.batches.size(), 1u);
    const DrawBatch& merged = frame.batches[0];
    // No single mesh fits the mixed shapes, so the key has none and the geometry is read from the
    // frame's dynamic buffers.
    EXPECT_EQ(merged.key.mesh, nullptr);
    std::size_t expectedIndices = 0;
    // The box is in the list twice and its indices count twice, as merged geometry is copied out
    // for each object.
    for (PrimitiveType t : shapes) expectedIndices += Mesh::Primitive(t)->Data().indices.size();
    EXPECT_EQ(merged.indexCount, expectedIndices);
    // Farthest first: the first vertices are the cylinder's at z = 6, in its colour.
    const MeshVertex& first = frame.dynamicVertices[frame.dynamicIndices[merged.firstIndex]];
    // The vertices are already in world space. The tolerance covers half the shape's depth yet
    // excludes its neighbour, centred at z = 4.
    EXPECT_NEAR(first.position.z, 6, 0.6f);
    EXPECT_EQ(first.color, PackColor({0.75f, 1, 0, 0.5f}));
    // The last index belongs to the nearest object, the box made first at z = 0 with no red.
    const MeshVertex& last = frame.dynamicVertices[frame.dynamicIndices[merged.firstIndex + merged.indexCount - 1]];
    EXPECT_NEAR(last.position.z, 0, 0.6f);
    EXPECT_EQ(last.color, PackColor({0, 1, 0, 0.5f}));
}

}  // namespace
}  // namespace tethrix::testing
