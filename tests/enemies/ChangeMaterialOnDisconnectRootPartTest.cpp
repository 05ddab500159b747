/*
 * Tears limbs off a humanoid actor and checks that just the pieces of the lost limb turn grey.
 * SetUp hangs a mesh piece under the bones and puts a limb root with the greying component on two
 * muscle bodies. Disconnecting a root raises its event, the component changes the materials, and
 * Grey reports the muscles whose piece now uses the grey asset.
 */
#include "bodyparts/RootFoot.h"
#include "bodyparts/RootHand.h"
#include "enemies/Actor.h"
#include "enemies/ChangeMaterialOnDisconnectRootPart.h"
#include "enemies/DamagePresentationFixture.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"

#include <map>
#include <set>
#include <vector>

namespace tethrix {
namespace {

using platform::MeshRenderer;

// An actor on a humanoid, bound as a template would bind it.
class BoundActor : public Actor {
public:
    // Fills the inherited puppet field by hand. SetUp calls this before EndConstruction, so the
    // actor has its body when construction ends.
    void Bind(platform::Puppet* body) { puppet = body; }
};

class ChangeMaterialOnDisconnectRootPartTest : public testing::DamagePresentationFixture {
protected:
    void SetUp() override {
        MakeGround();
        world.BeginConstruction();
        humanoid = platform::BuildHumanoidPuppet(world, {0, 0, 5});
        platform::Puppet& puppet = *humanoid.puppet;
        actor = humanoid.root->AddComponent<BoundActor>();
        actor->Bind(&puppet);
        for (int i = 0; i < puppet.MuscleCount(); ++i) {
            if (i == platform::kShinLeft) continue;  // a bone without a mesh piece
            platform::Transform& bone = puppet.GetMuscle(i).target->GetTransform();
            // A plain marker first: only pieces that draw count.
            if (i == platform::kForearmRight) Make("Socket", &bone);
            // Hung under the animated target bone and filed by muscle, so a test can name the
            // pieces it expects.
            pieces[i] = Piece("Visual", bone, skin);
        }
        // A second piece under one bone: only the first is greyed.
        extra = Piece("Strap", puppet.GetMuscle(platform::kUpperArmRight).target->GetTransform(), skin);
        rightArm = AddRoot<RootHand>(platform::kUpperArmRight);
        leftLeg = AddRoot<RootFoot>(platform::kThighLeft);
        world.EndConstruction();
        Step();
    }

    template <class Root>
    Root* AddRoot(int muscle) {
        // The root and the greying component sit on the muscle's physics body, while the pieces
        // hang under the target bones. The component therefore has to get from muscle to bone to
        // find what it greys.
        platform::SceneObject& body = humanoid.puppet->GetMuscle(muscle).rigidbody->Object();
        auto* root = body.AddComponent<Root>();
        body.AddComponent<ChangeMaterialOnDisconnectRootPart>()->grayMaterial = gray;
        return root;
    }

    // Compares pointers to the shared asset, so a piece that was merely tinted grey would not be
    // reported. The extra strap is not in the map and needs its own check.
    std::set<int> Grey() const {
        std::set<int> grey;
        for (const auto& [muscle, piece] : pieces)
            if (piece->sharedMaterial() == gray) grey.insert(muscle);
        return grey;
    }

    std::shared_ptr<const platform::Material> skin = Lit("stomper", {0.85f, 0.2f, 0.2f, 1});
    std::shared_ptr<const platform::Material> gray = Lit("dead", {0.5f, 0.5f, 0.5f, 1});
    platform::HumanoidPuppet humanoid;
    BoundActor* actor = nullptr;
    std::map<int, MeshRenderer*> pieces;  ///< by muscle
    MeshRenderer* extra = nullptr;
    RootHand* rightArm = nullptr;
    RootFoot* leftLeg = nullptr;
};

TEST_F(ChangeMaterialOnDisconnectRootPartTest, TornOffArmTurnsGreyPieceByPieceAndTheRestKeepsItsColour) {
    rightArm->Disconnect();
    ASSERT_TRUE(rightArm->IsLimbDisconnected());
    EXPECT_EQ(Grey(), (std::set<int>{platform::kUpperArmRight, platform::kForearmRight, platform::kHandRight}));
    EXPECT_EQ(extra->sharedMaterial(), skin) << "only the first piece under a bone";
    // Every piece shares this one material, so recolouring it would have greyed the whole body.
    EXPECT_EQ(skin->color, (platform::Color{0.85f, 0.2f, 0.2f, 1})) << "the asset is untouched";
}

TEST_F(ChangeMaterialOnDisconnectRootPartTest, ABoneWithoutAMeshPieceIsSkipped) {
    leftLeg->Disconnect();
    // The shin between them has no piece. The foot must turn grey all the same: the gap is passed
    // over and does not end the search.
    EXPECT_EQ(Grey(), (std::set<int>{platform::kThighLeft, platform::kFootLeft}));
}

TEST_F(ChangeMaterialOnDisconnectRootPartTest, EachDisconnectGreysTheSamePiecesAgain) {
    // Raises the event directly, without tearing the limb off, so it can fire twice. The hand gets
    // its skin back in between, and the second event must grey it again.
    rightArm->OnDisconnect.Raise();
    pieces[platform::kHandRight]->SetMaterial(skin);
    rightArm->OnDisconnect.Raise();
    EXPECT_EQ(Grey(), (std::set<int>{platform::kUpperArmRight, platform::kForearmRight, platform::kHandRight}));
}

}  // namespace
}  // namespace tethrix
