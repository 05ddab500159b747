/*
 * Sets up small scenes with the fixture's helpers and checks colliders by their outcome: resting
 * heights after StepSeconds, ray hits, bounds and world triangles. Tests about falling bodies step
 * the world until they settle and then compare with a tolerance. The others ask straight after an
 * edit, with no step between, so a changed field, scale, rotation or layer has to show in the very
 * next query.
 */
#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

class ColliderTest : public PhysicsTestWorld {};

TEST_F(ColliderTest, ChildCollidersFormACompoundOfTheNearestBody) {
    MakeGround();
    // A dumbbell: two spheres on children of one body, a bar between them.
    SceneObject* body = Make("Dumbbell");
    body->GetTransform().SetPosition({0, 3, 0});
    RigidBody* rb = body->AddComponent<RigidBody>();
    for (float x : {-1.0f, 1.0f}) {
        // Neither end gets a RigidBody of its own, so its collider has to find the one on the
        // parent.
        SceneObject* end = Make(x < 0 ? "Left" : "Right", &body->GetTransform());
        end->GetTransform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    SceneObject* child = Make("Bar", &body->GetTransform());
    // The bar is 0.1 thick: with the sphere centres at 0.3 its underside stays at 0.25, so only
    // the spheres carry the body.
    child->AddComponent<BoxCollider>()->size = {2, 0.1f, 0.1f};
    // A nested body of its own is not part of it (and is not dragged by its pose).
    SceneObject* loose = Make("Loose", &child->GetTransform());
    // Six units out keeps the box clear of the right sphere, which ends at x = 1.3, so neither
    // body can prop up the other.
    loose->GetTransform().SetLocalPosition({6, 0, 0});
    loose->AddComponent<BoxCollider>();
    RigidBody* looseBody = loose->AddComponent<RigidBody>();

    EXPECT_EQ(body->GetTransform().Find("Left")->Object().GetComponent<Collider>()->AttachedRigidbody(), rb);
    EXPECT_EQ(child->GetComponent<Collider>()->AttachedRigidbody(), rb);
    // The search stops at the nearest body: this collider has one on its own object, although an
    // ancestor carries another.
    EXPECT_EQ(loose->GetComponent<Collider>()->AttachedRigidbody(), looseBody);
    EXPECT_FALSE(child->GetComponent<Collider>()->IsStatic());

    StepSeconds(1.5f);
    // Both ends rest on the ground together, level, and the children moved with the body.
    EXPECT_NEAR(body->GetTransform().Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(body->GetTransform().Find("Left")->Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(body->GetTransform().Find("Right")->Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(loose->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(loose->GetTransform().Position().x, 6, 0.02f);

    // A ray down at either end hits the body's sphere there.
    RaycastHit hit;
    // At x = 1 the ray meets the sphere's top at y = 0.6. The hit must name the child that owns
    // the sphere, yet give the body of the parent.
    ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 0}, {0, -1, 0}), hit, 10));
    EXPECT_EQ(hit.Object()->Name(), "Right");
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(ColliderTest, BoundsAndClosestPointOnBounds) {
    SceneObject* o = MakeBox("Box", {1, 2, 3}, {2, 4, 6});
    // Scale multiplies the collider's size: in x 2 * 2 = 4, so the box spans 1 - 2 = -1 to 1 + 2 =
    // 3, while y (0 to 4) and z (0 to 6) keep their size.
    o->GetTransform().SetLocalScale({2, 1, 1});
    Collider* c = o->GetComponent<Collider>();
    Bounds b = c->Bounds();
    EXPECT_NEAR(b.min.x, -1, 1e-4f);
    EXPECT_NEAR(b.max.x, 3, 1e-4f);
    EXPECT_NEAR(b.min.y, 0, 1e-4f);
    EXPECT_NEAR(b.max.z, 6, 1e-4f);
    // Each coordinate is clamped on its own: x goes from 10 to 3, and y is already within its
    // range and stays.
    Vector3 p = c->ClosestPointOnBounds({10, 2, 3});
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_EQ(c->ClosestPointOnBounds({1, 1, 1}), Vector3(1, 1, 1));  // inside

    // A rotated capsule's box covers its rotated extent.
    SceneObject* cap = Make("Capsule");
    // The quarter turn about z lays the capsule along x. Its height of 3 includes the round ends,
    // so x measures 3, not 4, and y the diameter, 1.
    cap->GetTransform().SetEulerAngles({0, 0, 90});
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    Bounds cb = capsule->Bounds();
    EXPECT_NEAR(cb.Size().x, 3, 1e-3f);
    EXPECT_NEAR(cb.Size().y, 1, 1e-3f);
}

TEST_F(ColliderTest, WorldTrianglesFaceOutwards) {
    std::vector<Collider*> colliders;
    SceneObject* box = MakeBox("Box", {0, 1, 0}, {2, 2, 2});
    box->GetTransform().SetEulerAngles({0, 45, 0});
    colliders.push_back(box->GetComponent<Collider>());
    colliders.push_back(MakeSphere("Sphere", {5, 0, 0}, 1)->GetComponent<Collider>());
    SceneObject* cap = Make("Capsule");
    cap->GetTransform().SetPosition({-5, 0, 0});
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    colliders.push_back(capsule);

    // A box has six faces of two triangles each; 0 leaves the count of a curved shape unchecked.
    const std::size_t expectedTriangles[] = {12, 0, 0};
    for (std::size_t k = 0; k < colliders.size(); ++k) {
        SCOPED_TRACE(colliders[k]->Object().Name());
        std::vector<Vector3> verts{{9, 9, 9}};  // appended after what is there
        std::vector<std::uint32_t> indices;
        colliders[k]->AppendWorldTriangles(verts, indices);
        ASSERT_FALSE(indices.empty());
        ASSERT_EQ(indices.size() % 3, 0u);
        if (expectedTriangles[k]) {
            EXPECT_EQ(indices.size() / 3, expectedTriangles[k]);
        }
        const Vector3 centre = colliders[k]->Bounds().Center();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // Index 0 is the vertex that was there beforehand, so a shape that counted its own
            // vertices from 0 would be caught here.
            ASSERT_GE(indices[i], 1u);
            const Vector3 a = verts[indices[i]], b = verts[indices[i + 1]], c = verts[indices[i + 2]];
            // The cross product is the normal given by the winding, and in a convex shape it must
            // point the same way as the line from the centre to the triangle's middle. A triangle
            // without area gives 0 and fails too.
            EXPECT_GT(Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0);
        }
    }
}

TEST_F(ColliderTest, StaticTriangleMeshAndConvexHull) {
    // A 10 × 10 floor of two triangles, facing up.
    SceneObject* floor = Make("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    mesh->mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The winding decides the facing: for 0, 2, 1 the edges (10, 0, 10) and (10, 0, 0) have the
    // cross product (0, 100, 0), which is up.
    mesh->mesh.indices = {0, 2, 1, 0, 3, 2};
    // A tetrahedron hull on a body dropped onto it.
    SceneObject* rock = Make("Rock");
    rock->GetTransform().SetPosition({0, 2, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->convex = true;
    // A hull is spanned by its points alone, so no indices are given.
    hull->mesh.vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.8f, 0}};
    rock->AddComponent<RigidBody>();

    StepSeconds(1.5f);
    // Resting on its flat base (the object origin is on it).
    EXPECT_NEAR(rock->GetTransform().Position().y, 0, 0.05f);
    RaycastHit hit;
    // (3, 3) is well away from the rock, so the floor is the first thing below.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 1, 3}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 1, 1e-3f);

    std::vector<Vector3> verts;
    std::vector<std::uint32_t> indices;
    mesh->AppendWorldTriangles(verts, indices);
    // With verts empty at the start the indices come back unshifted, and their order, hence the
    // facing, is kept.
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
}

TEST_F(ColliderTest, EditedFieldsAndStaticMovesTakeEffect) {
    SceneObject* wall = MakeBox("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The depth grows from 1 to 3 about the centre at z = 5, so the near face moves from 4.5 to
    // 3.5.
    wall->GetComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    wall->SetLayer(5);
    // The mask of the old layer must miss and that of the new one must hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, kInfinity, LayerBit(0)));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, kInfinity, LayerBit(5)));
}

}  // namespace
}  // namespace tethrix::testing
