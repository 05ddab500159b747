/*
 * Loads the enemy templates from the game's content and checks that each spawns as a complete,
 * standing ragdoll whose look follows its state. The table of kinds holds what differs between
 * them, and every test walks through it. The first test inspects the spawned objects and lets them
 * stand side by side, the second drives one enemy at a time from its first warning through a lost
 * arm to its death, and the third pulls a head with the tug handle. Spawning relies on the
 * component types that the fixture's constructor registers first.
 */
#include "app/GameTypes.h"
#include "bodyparts/Armor.h"
#include "bodyparts/RootFoot.h"
#include "bodyparts/RootHand.h"
#include "enemies/Actor.h"
#include "enemies/BigEnemy.h"
#include "enemies/ChangeMaterialOnDisconnectRootPart.h"
#include "enemies/Enemy.h"
#include "enemies/HandStompingEnemy.h"
#include "enemies/ChangeMaterialOnDead.h"
#include "enemies/DamageAreaView.h"
#include "enemies/DamagePresentationFixture.h"
#include "enemies/FlashColorMaterialOnAgressorDamage.h"
#include "enemies/NavMeshActor.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/render/SpriteRenderer.h"
#include "player/Player.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::MeshRenderer;

class EnemyTemplatesTest : public testing::DamagePresentationFixture {
protected:
    EnemyTemplatesTest() : library(GAME_CONTENT_DIR) {
        auto& registry = platform::ComponentRegistry::Instance();
        platform::Engine::RegisterEngineTypes(registry);
        app::RegisterGameTypes(registry);
        MakeGround();
        player = Make("Player")->AddComponent<Player>();
        // Enough health to outlast the blows that land while a test runs.
        player->health = 1e6f;
    }

    // Each content error becomes a test failure of its own. A template that doesn't load gives
    // null, so callers assert on the result before using it.
    platform::SceneObject* Spawn(const std::string& path, const platform::Vector3& at) {
        std::vector<platform::ContentError> errors;
        platform::TemplateRef ref = library.LoadTemplate(path, errors);
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();
        return ref ? platform::Instantiate(ref, at, platform::kIdentity) : nullptr;
    }

    platform::ContentLibrary library;
    Player* player = nullptr;
};

// What one template must turn out to be. Adding an entry to the table puts a new kind through all
// the tests here.
struct Kind {
    const char* path;
    std::function<bool(const Agress*)> isKind;
    int handPulls, footPulls;  ///< pulls that take a limb off
    bool armoured;
    bool walker;  ///< carries a NavMeshActor, idle until a level makes it walk
};

const std::vector<Kind>& Kinds() {
    // The extra cast in the first entry keeps a BigEnemy from passing as the plain stomper. The
    // order matters too, because the first test later pairs its puppets with these entries by
    // index.
    static const std::vector<Kind> kinds{
        {"templates/enemy_stomper.json",
         [](const Agress* a) { return dynamic_cast<const Enemy*>(a) && !dynamic_cast<const BigEnemy*>(a); }, 1, 1,
         false, true},
        {"templates/enemy_big.json", [](const Agress* a) { return dynamic_cast<const BigEnemy*>(a) != nullptr; }, 3,
         2, true, true},
        {"templates/enemy_hand_striker.json",
         [](const Agress* a) { return dynamic_cast<const HandStompingEnemy*>(a) != nullptr; }, 1, 1, false, false},
    };
    return kinds;
}

TEST_F(EnemyTemplatesTest, EachKindIsAPuppetDressedInItsColourThatFlashesGreysAndWarns) {
    std::set<std::string> bodyMaterials, controllers;
    std::vector<platform::Puppet*> puppets;
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.path);
        // Puts the kinds at x = -3, 0 and 3, so that the ragdolls stand apart while they share the
        // world.
        const float x = -3.0f + 3.0f * static_cast<float>(puppets.size());
        platform::SceneObject* enemy = Spawn(kind.path, {x, 0, 6});
        ASSERT_NE(enemy, nullptr);
        auto* puppet = enemy->GetComponent<platform::Puppet>();
        ASSERT_NE(puppet, nullptr);
        puppets.push_back(puppet);
        auto* actor = enemy->GetComponent<Actor>();
        EXPECT_TRUE(kind.isKind(actor));
        EXPECT_EQ(actor->DamageData().HandAmountMagneticBeforeDicsonnect, kind.handPulls);
        EXPECT_EQ(actor->DamageData().FootAmountMagneticBeforeDicsonnect, kind.footPulls);
        ASSERT_TRUE(actor->GetAnimator() && actor->GetAnimator()->controller);
        controllers.insert(actor->GetAnimator()->controller->name);
        auto* walker = enemy->GetComponentInChildren<NavMeshActor>();
        ASSERT_EQ(walker != nullptr, kind.walker);
        if (walker) {
            // The agent must exist but be switched off, since an enabled one could move the enemy
            // before a level asks it to.
            EXPECT_TRUE(walker->agent && !walker->agent->Enabled()) << "it stands where the level puts it";
            EXPECT_EQ(walker->animator, actor->GetAnimator());
        }
        auto* flash = enemy->GetComponent<FlashColorMaterialOnAgressorDamage>();
        auto* grey = enemy->GetComponent<ChangeMaterialOnDead>();
        ASSERT_TRUE(flash && grey);
        ASSERT_TRUE(grey->grayMaterial);
        EXPECT_EQ(grey->grayMaterial->name, "enemy_dead");

        // Every piece hangs directly under the bone its muscle follows, so it
        // shows the ragdoll and a lost limb can find it; worn armour adds one
        // piece each. Every piece flashes and greys.
        const auto pieces = enemy->GetComponentsInChildren<MeshRenderer>();
        const auto armour = enemy->GetComponentsInChildren<Armor>();
        EXPECT_EQ(!armour.empty(), kind.armoured);
        // One renderer for each muscle and one for each piece of armour: a stray or missing
        // renderer anywhere under the enemy breaks the sum.
        EXPECT_EQ(pieces.size(), static_cast<std::size_t>(puppet->MuscleCount()) + armour.size());
        for (Armor* piece : armour) {
            EXPECT_EQ(piece->Object().Layer(), 13) << "explosions find it";
            EXPECT_TRUE(piece->GetComponent<platform::RigidBody>()->isKinematic) << "worn until pulled";
            EXPECT_NE(piece->GetComponentInChildren<MeshRenderer>(), nullptr);
        }
        // Only a direct child of the bone counts, so a renderer nested deeper, or one left under
        // another bone, isn't taken for this bone's piece. Gives null when there is none.
        const auto pieceUnder = [&pieces](const platform::SceneObject& bone) -> MeshRenderer* {
            const auto under = std::find_if(pieces.begin(), pieces.end(), [&bone](MeshRenderer* piece) {
                return piece->GetTransform().Parent() == &bone.GetTransform();
            });
            return under == pieces.end() ? nullptr : *under;
        };
        for (int i = 0; i < puppet->MuscleCount(); ++i) {
            ASSERT_TRUE(puppet->GetMuscle(i).target);
            EXPECT_NE(pieceUnder(*puppet->GetMuscle(i).target), nullptr) << puppet->GetMuscle(i).name;
        }
        for (MeshRenderer* piece : pieces) {
            // Takes either component's list of handles and compares the objects they point to, so
            // a renderer missing from just one of the lists is reported by name.
            const auto listed = [piece](const auto& list) {
                return std::any_of(list.begin(), list.end(), [piece](const auto& h) { return h.Get() == piece; });
            };
            EXPECT_TRUE(listed(flash->_meshRenderers)) << piece->Object().Name();
            EXPECT_TRUE(listed(grey->meshRenderers)) << piece->Object().Name();
        }
        // The piece on the spine stands for the kind's body colour.
        MeshRenderer* torso = pieceUnder(*puppet->GetMuscle(platform::kSpine).target);
        ASSERT_NE(torso, nullptr);
        // The names go into a set, so two kinds sharing a material would leave it smaller than the
        // table and fail the size check after the loop. The controller names work the same way.
        bodyMaterials.insert(torso->sharedMaterial()->name);

        auto* area = enemy->GetComponentInChildren<DamageAreaView>(true);
        ASSERT_NE(area, nullptr);
        auto* sprite = area->GetComponent<platform::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->Enabled()) << "no warning yet";
        EXPECT_EQ(sprite->sharedMaterial()->name, "damage_area");

        // Every limb root greys its limb when it comes off.
        for (int root : {platform::kUpperArmLeft, platform::kUpperArmRight, platform::kThighLeft, platform::kThighRight}) {
            platform::SceneObject& body = puppet->GetMuscle(root).rigidbody->Object();
            EXPECT_TRUE(body.GetComponent<RootHand>() || body.GetComponent<RootFoot>()) << body.Name();
            auto* limbGrey = body.GetComponent<ChangeMaterialOnDisconnectRootPart>();
            ASSERT_NE(limbGrey, nullptr) << body.Name();
            // Limb and body must point to the same grey material, so that a severed limb matches
            // the dead body.
            EXPECT_EQ(limbGrey->grayMaterial, grey->grayMaterial);
        }
    }
    EXPECT_EQ(bodyMaterials.size(), Kinds().size()) << "each kind has its own colour";
    EXPECT_EQ(controllers.size(), Kinds().size()) << "each kind has its own animations";

    // Each stands on its own feet, the scaled-up brute included.
    StepSeconds(3);
    for (std::size_t i = 0; i < puppets.size(); ++i) {
        // The height to compare with comes from the animated target bone, not from the ragdoll, so
        // each kind is measured against its own size. With a target hip at 1.0 the physical hip
        // must stay above 0.8, and a collapsed body falls well below that.
        const float rest = puppets[i]->GetMuscle(platform::kHips).target->GetTransform().Position().y;
        EXPECT_GT(puppets[i]->GetMuscle(platform::kHips).rigidbody->Position().y, 0.8f * rest) << Kinds()[i].path;
    }
}

TEST_F(EnemyTemplatesTest, AnAggressiveEnemyWarnsOfItsBlowsAndGreysWhenItLosesAnArmAndDies) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.path);
        platform::SceneObject* object = Spawn(kind.path, {0, 0, 6});
        ASSERT_NE(object, nullptr);
        object->GetTransform().SetRotation(platform::Euler(0, 180, 0));  // facing the player
        auto* enemy = object->GetComponent<Agress>();
        auto* puppet = object->GetComponent<platform::Puppet>();
        auto* sprite = object->GetComponentInChildren<DamageAreaView>()->GetComponent<platform::SpriteRenderer>();
        // One frame runs before the enemy is woken.
        Step();
        enemy->Aggro();
        bool warned = false;
        // Each kind announces its first blow within about two seconds of turning aggressive.
        for (float t = 0; t < 3 && !warned; t += kFrame) {
            Step();
            warned = sprite->Enabled();
        }
        EXPECT_TRUE(warned) << "the danger area shows before the blow";

        // Finds the renderer among the direct children of the muscle's target bone. It looks the
        // piece up afresh on each call, so the checks below read the material in use at that
        // moment.
        const auto pieceOf = [puppet](int muscle) {
            for (platform::Transform* child : puppet->GetMuscle(muscle).target->GetTransform().Children())
                if (auto* renderer = child->Object().GetComponent<MeshRenderer>()) return renderer;
            // The cast is needed because the lambda's return type is deduced: a bare nullptr has a
            // type of its own and would not match the pointer returned above.
            return static_cast<MeshRenderer*>(nullptr);
        };
        auto* root = puppet->GetMuscle(platform::kUpperArmRight).rigidbody->GetComponent<RootHand>();
        // Makes all the pulls but the last. With three pulls the loop runs twice and the arm must
        // still be on; with one it doesn't run at all, and the pull after the check takes the arm
        // off.
        for (int pull = 1; pull < kind.handPulls; ++pull) root->Disconnect();
        EXPECT_NE(pieceOf(platform::kForearmRight)->sharedMaterial()->name, "enemy_dead") << "the arm is still on";
        root->Disconnect();
        // The pull acts on the upper arm while the check reads the forearm, so the grey has to
        // reach the rest of the limb.
        EXPECT_EQ(pieceOf(platform::kForearmRight)->sharedMaterial()->name, "enemy_dead");
        // Losing an arm must leave the body's colour alone; only the deadly hit that follows greys
        // it.
        EXPECT_NE(pieceOf(platform::kSpine)->sharedMaterial()->name, "enemy_dead");
        enemy->Hit(1e4f);
        // No frame runs between the hit and these checks, so the grey body and the hidden warning
        // must both be there when Hit returns.
        EXPECT_EQ(pieceOf(platform::kSpine)->sharedMaterial()->name, "enemy_dead");
        EXPECT_FALSE(sprite->Enabled()) << "a dead enemy shows no danger";
        // The next kind spawns at the same spot, so this one is destroyed and a frame is run
        // first.
        world.Destroy(object);
        Step();
    }
}

TEST_F(EnemyTemplatesTest, TheTugHandleDragsAPartAlongAndCallsBack) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.path);
        platform::SceneObject* object = Spawn(kind.path, {0, 0, 6});
        ASSERT_NE(object, nullptr);
        auto* actor = object->GetComponent<Actor>();
        platform::RigidBody& head = *object->GetComponent<platform::Puppet>()->GetMuscle(platform::kHead).rigidbody;
        // Lets the ragdoll settle, so that the start position is that of a body at rest.
        StepSeconds(0.5f);
        const platform::Vector3 start = head.Position();
        bool back = false;
        float farthest = 0;
        actor->ConfigurableAddForce(platform::vec::Forward, head, 1, [&back] { back = true; });
        // The callback normally ends the loop. The time limit only keeps a handle that never
        // returns from stalling the test, which then fails on the flag.
        for (float t = 0; t < 1.2f && !back; t += kFrame) {
            Step();
            // Keeps the farthest point rather than the last one, because the head comes back with
            // the handle before the loop ends. The pull is along z, so only that axis is measured.
            farthest = std::max(farthest, head.Position().z - start.z);
        }
        EXPECT_TRUE(back);
        // The handle eases the hip's pin while it holds the head, so the head
        // follows the whole unit; the body stands again when it lets go.
        EXPECT_GT(farthest, 0.85f);
        EXPECT_LT(farthest, 1.2f);
        auto* puppet = object->GetComponent<platform::Puppet>();
        EXPECT_FLOAT_EQ(puppet->pinWeight, 1) << "the puppet's own pin is back";
        // Gives the body time to rise after the handle lets go. The hip must then be back above
        // nine tenths of its animated height.
        StepSeconds(1.5f);
        const float rest = puppet->GetMuscle(platform::kHips).target->GetTransform().Position().y;
        EXPECT_GT(puppet->GetMuscle(platform::kHips).rigidbody->Position().y, 0.9f * rest);
        world.Destroy(object);
        Step();
    }
}

}  // namespace
}  // namespace tethrix
