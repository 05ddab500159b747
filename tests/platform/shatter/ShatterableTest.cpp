#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/shatter/ConvexCells.h"
#include "platform/shatter/ShatterTypes.h"
#include "platform/shatter/Shatterable.h"

using namespace tethrix::platform;

namespace {

/// Stands in for the game's component on a breakable mesh: copied with its fields.
struct Breakable : Component {
    int hitsTaken = 0;
};

class ShatterableTest : public tethrix::testing::PhysicsTestWorld {
protected:
    ShatterableTest() {
        ComponentRegistry& registry = ComponentRegistry::Instance();
        registry.RegisterAll({RegisterContentTypes, RegisterPhysicsTypes, RegisterRenderTypes, RegisterShatterTypes});
        // Registers the field by name so the registry knows of it; the test expects its value 3 on
        // the pieces.
        registry.Component<Breakable>("TestBreakable").Field("hitsTaken", &Breakable::hitsTaken);
        MakeGround();

        crate = Make("Crate");
        crate->GetTransform().SetPosition({0, 2, 0});
        crate->GetTransform().SetLocalScale({2, 1, 1.5f});
        crate->GetTransform().SetEulerAngles({0, 30, 0});
        crate->AddComponent<MeshRenderer>()->SetMesh(Mesh::Primitive(PrimitiveType::Box));
        crate->AddComponent<BoxCollider>();
        body = crate->AddComponent<RigidBody>();
        body->mass = 6;
        // Holds the crate in place until it is cut. The pieces must come out non-kinematic, so
        // this flag is not simply carried over.
        body->isKinematic = true;
        crate->AddComponent<Breakable>()->hitsTaken = 3;
        shatterable = crate->AddComponent<Shatterable>();
    }

    SceneObject* crate = nullptr;
    RigidBody* body = nullptr;
    Shatterable* shatterable = nullptr;
};

TEST_F(ShatterableTest, PiecesAreCopiesOneGenerationOnWithConvexBodiesThatFillTheOriginal) {
    Step();
    // The point is in world space and inside the crate, which spans heights 1.5 to 2.5.
    std::vector<SceneObject*> pieces = shatterable->Shatter({0.5f, 2.3f, 0});
    ASSERT_GE(pieces.size(), 2u);
    // The piece count is an upper limit and not a promise.
    ASSERT_LE(pieces.size(), static_cast<std::size_t>(shatterable->pieceCount));

    const Vector3 scale{2, 1, 1.5f};
    float volume = 0, mass = 0;
    for (SceneObject* piece : pieces) {
        ASSERT_NE(piece->GetComponent<Shatterable>(), nullptr);
        EXPECT_EQ(piece->GetComponent<Shatterable>()->generation, 2);
        ASSERT_NE(piece->GetComponent<Breakable>(), nullptr);
        EXPECT_EQ(piece->GetComponent<Breakable>()->hitsTaken, 3);
        // Pieces keep the crate's scale, so their mesh vertices are in unscaled units.
        EXPECT_EQ(piece->GetTransform().LocalScale(), scale);

        auto* hull = piece->GetComponent<MeshCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_TRUE(hull->convex);
        // The copied box would still have the whole crate's shape, so it is switched off and the
        // convex hull collides in its place.
        EXPECT_FALSE(piece->GetComponent<BoxCollider>()->Enabled());
        const MeshData& shown = piece->GetComponent<MeshRenderer>()->mesh()->Data();
        EXPECT_EQ(shown.vertices, hull->mesh.vertices);
        // Each piece's mesh sits around its own origin, so its body turns about its middle.
        ConvexSolid solid = ConvexHullOf(shown);
        EXPECT_LT(Length(solid.Centroid()), 1e-4f);
        // Mesh volume is in local units, and the scale turns it into world units by 2 * 1 * 1.5 =
        // 3. The pieces of the unit box sum to 1 locally, hence the total of 3 below.
        volume += MeshVolume(shown) * scale.x * scale.y * scale.z;

        auto* pieceBody = piece->GetComponent<RigidBody>();
        ASSERT_NE(pieceBody, nullptr);
        EXPECT_FALSE(pieceBody->isKinematic);
        mass += pieceBody->mass;
    }
    EXPECT_NEAR(volume, 3.0f, 1e-3f);
    // The crate's mass of 6 is shared out among the pieces, not copied to each.
    EXPECT_NEAR(mass, 6.0f, 1e-3f);

    float startHeight = pieces[0]->GetTransform().Position().y;
    Step();
    EXPECT_EQ(world.FindObject("Crate"), nullptr);  // the original is gone
    StepSeconds(0.5f);
    EXPECT_LT(pieces[0]->GetTransform().Position().y, startHeight - 0.3f);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ShatterableTest, APieceCutAgainMakesTheNextGeneration) {
    std::vector<SceneObject*> pieces = shatterable->Shatter({0, 2, 0});
    ASSERT_FALSE(pieces.empty());
    // Lets the first crate go before one of its pieces is cut in turn.
    Step();
    auto* piece = pieces.front()->GetComponent<Shatterable>();
    std::vector<SceneObject*> shards = piece->Shatter(pieces.front()->GetTransform().Position());
    ASSERT_FALSE(shards.empty());
    // Each cut adds one: the pieces were generation 2, so their shards are 3.
    for (SceneObject* shard : shards) EXPECT_EQ(shard->GetComponent<Shatterable>()->generation, 3);
}

TEST_F(ShatterableTest, NothingToCutIsReportedAndLeavesTheObject) {
    // The object has no mesh, so the cut returns an empty list and logs one problem.
    SceneObject* bare = Make("Bare");
    auto* s = bare->AddComponent<Shatterable>();
    EXPECT_TRUE(s->Shatter({0, 0, 0}).empty());
    ASSERT_EQ(log.Problems().size(), 1u);
    // Destruction is deferred, so an object wrongly marked for it would only vanish in this step.
    Step();
    EXPECT_EQ(world.FindObject("Bare"), bare);
}

}  // namespace
