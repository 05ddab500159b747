/*
 * Cuts breakable boxes in a stepped physics world and checks the pieces that result: where they
 * lie, how they are pushed and when they are removed for falling too far. The generation number
 * separates the two kinds of object: 1 is a whole mesh, 2 or more a piece. Most tests build their
 * objects between BeginConstruction and EndConstruction, so that fields and positions are set
 * before the components start. A cut asked for in one frame is carried out in the next, so a Step
 * must lie between the request and the look at the pieces.
 */
#include "fx/FogPlaneController.h"
#include "fx/VerticalFogPlane.h"
#include "objects/InteractionObject.h"
#include "objects/ObjectsTypes.h"
#include "objects/ShatterObject.h"
#include "objects/TossShardLogic.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/shatter/ShatterTypes.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/shatter/Shatterable.h"

#include <optional>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

class ShatterObjectTest : public testing::PhysicsTestWorld {
protected:
    // Pieces are copies: every component on them must be registered to be copied.
    ShatterObjectTest() {
        platform::ComponentRegistry::Instance().RegisterAll({platform::RegisterContentTypes, platform::RegisterPhysicsTypes,
                                                             platform::RegisterRenderTypes, platform::RegisterShatterTypes,
                                                             RegisterObjectsTypes});
    }

    /// A kinematic breakable box under `parent`, cut at its own centre.
    ShatterObject* MakeBreakable(const std::string& name, platform::Transform* parent, int generation = 1) {
        SceneObject* o = Make(name, parent);
        o->AddComponent<platform::MeshRenderer>()->SetMesh(platform::Mesh::Primitive(platform::PrimitiveType::Box));
        o->AddComponent<platform::BoxCollider>();
        auto* body = o->AddComponent<platform::RigidBody>();
        body->mass = 6;
        // Keeps gravity from moving the box, so it stays at the height a test gives it.
        body->isKinematic = true;
        auto* tool = o->AddComponent<platform::Shatterable>();
        tool->generation = generation;
        auto* shatter = o->AddComponent<ShatterObject>();
        shatter->shatterTool = tool;
        shatter->_rigidbody = body;
        shatter->shatterPoint = o;
        return shatter;
    }

    /// Every live piece (generation 2) of a breakable named `name`.
    std::vector<ShatterObject*> Pieces() {
        std::vector<ShatterObject*> pieces;
        // A whole mesh made with the default generation 1 is left out, and so is a ShatterObject
        // that has no tool.
        for (ShatterObject* s : world.FindAll<ShatterObject>())
            if (s->shatterTool && s->shatterTool->generation >= 2) pieces.push_back(s);
        return pieces;
    }
};

TEST_F(ShatterObjectTest, CutsOneFrameLaterOutOfItsParentAndEveryPiecePushesItselfAway) {
    SceneObject* root = Make("Broken");
    root->GetTransform().SetPosition({0, 3, 0});
    world.BeginConstruction();
    ShatterObject* whole = MakeBreakable("Body", &root->GetTransform());
    world.EndConstruction();
    EXPECT_EQ(whole->_rigidbody->interpolation, platform::RigidbodyInterpolation::Interpolate);
    Step();

    whole->Shatter();
    EXPECT_TRUE(Pieces().empty()) << "the cut waits a frame";
    Step();
    std::vector<ShatterObject*> pieces = Pieces();
    // Stops here when there are no pieces, since the loop below would then pass without checking
    // anything.
    ASSERT_GE(pieces.size(), 2u);
    for (ShatterObject* piece : pieces) {
        EXPECT_EQ(piece->GetTransform().Parent(), nullptr) << "pieces lie at the scene root";
        EXPECT_NEAR(piece->startYPosition, 3.0f, 0.6f);
        // MakeBreakable sets no velocity, so a positive value on all three axes must come from the
        // piece's own push.
        const Vector3 v = piece->_rigidbody->Velocity();
        EXPECT_GT(v.x, 0.0f);
        EXPECT_GT(v.y, 0.0f);
        EXPECT_GT(v.z, 0.0f);
        EXPECT_EQ(piece->_rigidbody->interpolation, platform::RigidbodyInterpolation::Interpolate);
    }
    // The original is looked for one step after the cut, so it need not vanish in the same frame
    // as the pieces appear.
    Step();
    EXPECT_EQ(world.FindObject("Body"), nullptr);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ShatterObjectTest, APieceIsRemovedAtTheFirstCheckAfterItFellBelowItsLimit) {
    struct Case {
        std::optional<float> fogHeight;
        float start;
        float limit;
    };
    // Without fog the limit lies 50 below the start: 12 - 50 = -38. With fog it lies 15 below the
    // plane, 5 - 15 = -10, and the start height plays no part, which is why starts of 12 and -20
    // share one limit.
    for (const Case c : {Case{std::nullopt, 12, -38}, Case{5.0f, 12, -10}, Case{5.0f, -20, -10}}) {
        SceneObject* fog = nullptr;
        if (c.fogHeight) {
            // Made before the piece, so that the plane exists by the time anything asks for the
            // controller.
            fog = Make("Fog");
            fog->GetTransform().SetPosition({0, *c.fogHeight, 0});
            fog->AddComponent<VerticalFogPlane>();
        }
        world.BeginConstruction();
        ShatterObject* piece = MakeBreakable("Piece", nullptr, 2);
        piece->GetTransform().SetPosition({0, c.start, 0});
        world.EndConstruction();
        SceneObject* object = &piece->Object();
        EXPECT_EQ(piece->startYPosition, c.start);

        // Held kinematic and lowered by hand: above the limit, then just under it.
        piece->GetTransform().SetPosition({0, c.limit + 0.1f, 0});
        // The two waits add up to 1.0 s, so the removal has to come between 0.6 s and 1.0 s after
        // the piece was made.
        StepSeconds(0.6f);
        // An assertion, because `piece` is used again below and would dangle if the object were
        // gone. A fog of -1 in the message means no plane.
        ASSERT_EQ(world.FindObject("Piece"), object) << "fog " << c.fogHeight.value_or(-1) << " start " << c.start;
        piece->GetTransform().SetPosition({0, c.limit - 0.1f, 0});
        StepSeconds(0.4f);
        EXPECT_EQ(world.FindObject("Piece"), nullptr) << "fog " << c.fogHeight.value_or(-1) << " start " << c.start;
        // The fog controller finds the plane when it is made: make it anew for the next case.
        if (fog) world.Destroy(fog);
        world.Destroy(&FogPlaneController::Instance().Object());
        // Gives the destroyed objects a frame to go before the next case makes new ones under the
        // same names.
        Step();
    }
}

TEST_F(ShatterObjectTest, AnAuthoredMeshNeverChecksItsHeight) {
    ShatterObject* whole = MakeBreakable("Body", nullptr);
    // Far below the limit a piece would have, and the 1.5 s wait is longer than the 1.0 s within
    // which a piece is removed.
    whole->GetTransform().SetPosition({0, -500, 0});
    StepSeconds(1.5f);
    EXPECT_EQ(world.FindObject("Body"), &whole->Object());
}

TEST_F(ShatterObjectTest, ABrokenObjectCutsItsMeshesAndKnocksItsLoosePartsAway) {
    world.BeginConstruction();
    SceneObject* root = Make("CrateBroken");
    root->GetTransform().SetPosition({0, 2, 0});
    auto* logic = root->AddComponent<TossShardLogic>();
    MakeBreakable("Left", &root->GetTransform())->GetTransform().SetLocalPosition({-1, 0, 0});
    MakeBreakable("Right", &root->GetTransform())->GetTransform().SetLocalPosition({1, 0, 0});
    // A loose part has an InteractionObject but no ShatterObject, so it is pushed away whole. Its
    // mass of 0.5 gives it the rigid body whose velocity is read below.
    SceneObject* batten = MakeBox("Batten", {0, 2, 1}, {0.1f, 1, 0.1f}, 0.5f);
    batten->GetTransform().SetParent(&root->GetTransform(), true);
    batten->AddComponent<InteractionObject>();
    SceneObject* hidden = Make("Hidden", &root->GetTransform());
    // Switched off before Spare is put under it, so Spare is never active in the scene.
    hidden->SetActive(false);
    MakeBreakable("Spare", &hidden->GetTransform());
    world.EndConstruction();

    logic->Shatter();
    EXPECT_EQ(batten->GetTransform().Parent(), nullptr) << "a loose part is let go at once";
    // Read without a step in between: the loose part is pushed within the call, while the meshes
    // wait a frame for their cut.
    const Vector3 push = batten->GetComponent<platform::RigidBody>()->Velocity();
    EXPECT_GT(push.x, 0.0f);
    EXPECT_GT(push.y, 0.0f);
    EXPECT_GT(push.z, 0.0f);
    Step();
    std::size_t left = 0, right = 0;
    for (ShatterObject* piece : Pieces()) {
        left += piece->Object().Name().starts_with("Left");
        right += piece->Object().Name().starts_with("Right");
    }
    EXPECT_GE(left, 2u);
    EXPECT_GE(right, 2u);
    // Pieces carry the name of their source at the front, so a piece of Spare would raise the
    // total without being counted on either side.
    EXPECT_EQ(left + right, Pieces().size()) << "a mesh under an inactive object was not collected";
}

}  // namespace
}  // namespace tethrix
