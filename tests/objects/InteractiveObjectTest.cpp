/*
 * Checks how an interactive object decides that the player is in reach, and how it shows this by
 * pulsing a flash on its own material. The player is moved along the X axis and time is stepped
 * past the 0.2 s between checks, after which IsActive and the flash amount are read. Further tests
 * switch the checks off through the collider, by StopCheckFade or by the end of the game, and the
 * last one knocks a piece loose from its owner.
 */
#include "flow/GameLoop.h"
#include "objects/InteractionObject.h"
#include "objects/InteractiveObject.h"
#include "player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

class InteractiveObjectTest : public testing::PhysicsTestWorld {
protected:
    InteractiveObjectTest() {
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        playerObject = Make("Player");
        playerObject->AddComponent<Player>();
    }

    /// A 2-unit box whose bounds end at x = 0, drawn with `material`, checking reach.
    InteractiveObject* MakeObject(const std::string& name, std::shared_ptr<const platform::Material> material,
                                  bool collider = true) {
        world.BeginConstruction();
        SceneObject* o = Make(name);
        o->GetTransform().SetPosition({-1, 0, 0});
        if (collider) o->AddComponent<platform::BoxCollider>()->size = {2, 2, 2};
        SceneObject* body = Make("Mesh", &o->GetTransform());
        body->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        // Added after the collider and the mesh child, so both are already there when the object
        // looks for them.
        auto* object = o->AddComponent<InteractiveObject>();
        world.EndConstruction();
        return object;
    }

    // Reads the renderer's own material and not the shared one, which is where the pulse is
    // written.
    static float Flash(InteractiveObject& object) {
        auto* renderer = object.GetComponentInChildren<platform::MeshRenderer>();
        return renderer->material()->GetFloat("_FlashAmount");
    }

    // The bounds of a box from MakeObject end at x = 0, so for x above 0 this is also the player's
    // distance from them.
    void PlacePlayer(float x) { playerObject->GetTransform().SetPosition({x, 0, 0}); }

    SceneObject* playerObject;
    std::shared_ptr<platform::Material> shared = std::make_shared<platform::Material>(platform::ShaderKind::Lit);
};

TEST_F(InteractiveObjectTest, ReachEndsAtTheRopeBreakDistanceFromTheBounds) {
    struct Case {
        float distance;
        bool inReach;
    };
    InteractiveObject* object = MakeObject("Crate", shared);
    // The distances below are measured from this edge, so the table holds just as long as it lies
    // at 0.
    ASSERT_EQ(object->_collider->Bounds().max.x, 0.0f);
    // The limit itself is out of reach: 23.9 is in and 24.0 is not. In and out alternate, so each
    // row has to flip the answer of the row before.
    for (const Case c : {Case{23.9f, true}, Case{24.0f, false}, Case{10.0f, true}, Case{30.0f, false}}) {
        PlacePlayer(c.distance);
        // Longer than the 0.2 s between checks, so at least one check sees the new position.
        StepSeconds(0.25f);
        EXPECT_EQ(object->IsActive, c.inReach) << c.distance;
    }
}

TEST_F(InteractiveObjectTest, ChecksFiveTimesASecond) {
    // Set before the object is made, so that its immediate first check finds the player out of
    // reach.
    PlacePlayer(30);
    InteractiveObject* object = MakeObject("Crate", shared);  // its first check comes at once
    Step();
    PlacePlayer(5);
    // These few steps end before the next check is due, so the old answer must still stand
    // although the player is now near.
    Step(6);
    EXPECT_FALSE(object->IsActive) << "the next check is 0.2 s after the last";
    StepSeconds(0.2f);
    EXPECT_TRUE(object->IsActive);
}

TEST_F(InteractiveObjectTest, HighlightPulsesOnItsOwnMaterialInstanceOnly) {
    InteractiveObject* near = MakeObject("Near", shared);
    InteractiveObject* far = MakeObject("Far", shared);
    // Its bounds now end at x = -99, which puts it 104 units from the player at 5 while the near
    // object is 5 away.
    far->GetTransform().SetPosition({-100, 0, 0});
    PlacePlayer(5);
    StepSeconds(0.5f);
    ASSERT_TRUE(near->IsActive);
    ASSERT_FALSE(far->IsActive);
    // Half a second into the rise the value must lie strictly between the ends. The flash then
    // peaks at 1 s, is back at zero at 2 s and peaks again at 3 s.
    const float rising = Flash(*near);
    EXPECT_GT(rising, 0.1f);
    EXPECT_LT(rising, 0.5f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Flash(*near), 0.5f, 0.02f) << "up to 0.5 in a second";
    StepSeconds(1.0f);
    EXPECT_NEAR(Flash(*near), 0.0f, 0.02f) << "and back, for ever";
    StepSeconds(1.0f);
    EXPECT_NEAR(Flash(*near), 0.5f, 0.02f);
    EXPECT_EQ(shared->GetFloat("_FlashAmount"), 0.0f) << "the shared material is untouched";
    EXPECT_EQ(Flash(*far), 0.0f);

    PlacePlayer(50);
    // Up to 0.2 s until the next check notices the player has gone, plus 0.2 s of fading, makes
    // 0.4 s at most.
    StepSeconds(0.45f);
    EXPECT_FALSE(near->IsActive);
    EXPECT_EQ(Flash(*near), 0.0f) << "faded out in 0.2 s";
}

TEST_F(InteractiveObjectTest, AnAuthoredHighlightColourIsWhatThePulseBrightensTowards) {
    const platform::Color own{0.2f, 0.3f, 0.4f, 1};
    shared->flashColor = own;
    // Out of reach while the objects are set up, so the highlight colour is in place before the
    // first pulse begins.
    PlacePlayer(50);
    InteractiveObject* plain = MakeObject("Plain", shared);
    InteractiveObject* tinted = MakeObject("Tinted", shared);
    tinted->highlightColor = platform::Color{0, 0.9f, 1, 1};
    PlacePlayer(5);
    StepSeconds(0.5f);
    ASSERT_TRUE(plain->IsActive && tinted->IsActive);
    auto flashColor = [](InteractiveObject& o) {
        return o.GetComponentInChildren<platform::MeshRenderer>()->material()->GetColor("_FlashColor");
    };
    // Without a highlight colour of its own, the object flashes towards the colour its material
    // was given.
    EXPECT_EQ(flashColor(*plain), own);
    EXPECT_EQ(flashColor(*tinted), tinted->highlightColor);
    EXPECT_EQ(shared->flashColor, own) << "the shared material is untouched";
}

TEST_F(InteractiveObjectTest, SwitchedOffColliderKeepsTheLastAnswer) {
    InteractiveObject* object = MakeObject("Crate", shared);
    PlacePlayer(5);
    StepSeconds(0.25f);
    ASSERT_TRUE(object->IsActive);
    object->_collider->SetEnabled(false);
    PlacePlayer(60);
    // Long enough for two checks. Both would find the player at 60 out of reach, so a true answer
    // means it was left as it was and not worked out again.
    StepSeconds(0.5f);
    EXPECT_TRUE(object->IsActive);
    object->_collider->SetEnabled(true);
    StepSeconds(0.25f);
    EXPECT_FALSE(object->IsActive);
}

TEST_F(InteractiveObjectTest, StopCheckFadeClearsReachEvenWhenNotChecking) {
    InteractiveObject* object = MakeObject("Crate", shared);
    PlacePlayer(5);
    StepSeconds(0.25f);
    object->StopCheckFade();
    EXPECT_FALSE(object->IsChecking());
    // Set by hand while no check is running, so the second call has to clear the flag even with
    // nothing to stop.
    object->IsActive = true;
    object->StopCheckFade();
    EXPECT_FALSE(object->IsActive);
    StepSeconds(0.5f);
    EXPECT_EQ(Flash(*object), 0.0f);
    object->TryCheckStart();
    EXPECT_TRUE(object->IsChecking());
}

TEST_F(InteractiveObjectTest, WithoutAColliderNothingIsEverChecked) {
    InteractiveObject* object = MakeObject("Decal", shared, false);
    // The player stands right at the object, so a false answer cannot be due to distance.
    PlacePlayer(0);
    StepSeconds(0.5f);
    EXPECT_FALSE(object->IsChecking());
    EXPECT_FALSE(object->IsActive);
}

TEST_F(InteractiveObjectTest, EndOfTheGameDisablesEveryInteractiveObjectForGood) {
    InteractiveObject* a = MakeObject("A", shared);
    InteractiveObject* b = MakeObject("B", shared);
    PlacePlayer(5);
    StepSeconds(0.6f);
    ASSERT_TRUE(a->IsActive && b->IsActive);

    GameLoop::Instance().WinGame();
    // Looked at before any step, so the shutdown has to happen within WinGame itself.
    for (InteractiveObject* o : {a, b}) {
        EXPECT_FALSE(o->IsActive);
        EXPECT_FALSE(o->IsChecking());
        EXPECT_FALSE(o->GlobalEnabled());
    }
    StepSeconds(0.3f);
    EXPECT_EQ(Flash(*a), 0.0f);
    // Two ways back in are tried, re-enabling on one object and an explicit start on the other,
    // and neither may bring the checks back.
    a->SetEnabled(false);
    a->SetEnabled(true);
    b->TryCheckStart();
    StepSeconds(0.5f);
    EXPECT_FALSE(a->IsChecking());
    EXPECT_FALSE(b->IsChecking());
    EXPECT_FALSE(a->IsActive || b->IsActive);
}

TEST_F(InteractiveObjectTest, InteractLetsThePieceGoAndKnocksItTowardsPositiveAxes) {
    for (bool parented : {true, false}) {
        SceneObject* owner = Make("Owner");
        owner->GetTransform().SetPosition({3, 1, 0});
        SceneObject* piece = MakeBox("Piece", {3, 2, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
        // The world position is kept when parenting, which makes the local one (0, 1, 0). Had
        // Interact kept the local placement on letting go, the piece would jump there instead of
        // staying at (3, 2, 0).
        if (parented) piece->GetTransform().SetParent(&owner->GetTransform(), true);
        auto* interaction = piece->AddComponent<InteractionObject>();
        interaction->Interact();
        EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
        EXPECT_EQ(piece->GetTransform().Position(), (Vector3{3, 2, 0})) << "world placement kept";
        Step();
        const Vector3 v = piece->GetComponent<platform::RigidBody>()->Velocity();
        // The knock is checked as a range, not an exact value: x has to end up between 0.9 and
        // 3.1.
        EXPECT_GT(v.x, 0.9f);
        EXPECT_GT(v.z, 0.9f);
        EXPECT_GT(v.y, 0.5f);
        EXPECT_LT(v.x, 3.1f);
    }
}

}  // namespace
}  // namespace tethrix
