/*
 * Checks projectiles from launch to impact, and the parts around them: the container of ammo
 * types, the cleaner for stuck models, the timed coefficients of the gun and the random choice of
 * a type. Projectiles are built in the test world and hit by sending collision events directly, so
 * most tests need no real physical contact. Content tests load small asset files, and the gun
 * comes ready-made from the base fixture.
 */
#include "player/Ammo.h"

#include "fx/Rotator.h"
#include "platform/physics/Collision.h"
#include "player/AmmoCleaner.h"
#include "player/AmmoContainer.h"
#include "player/AmmoTypeRandomNoRepeate.h"
#include "player/PlayerFixture.h"

#include <algorithm>
#include <memory>
#include <set>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::PlayerFixture;

namespace {

// Counts how often a collision gets as far as GetCollision, then hands it on so that the
// projectile behaves as usual.
struct CountingAmmo : Ammo {
    int collisions = 0;
    void GetCollision(const Collision& other) override {
        ++collisions;
        Ammo::GetCollision(other);
    }
};

class AmmoTest : public PlayerFixture {
protected:
    /// A projectile whose model spins about z.
    CountingAmmo* MakeAmmo() {
        // The model and rotator references are filled in before construction ends, so the
        // projectile is complete from its first frame on.
        world.BeginConstruction();
        SceneObject* o = Make("Shot");
        auto* ammo = o->AddComponent<CountingAmmo>();
        SceneObject* model = Make("Model", &o->GetTransform());
        auto* spin = model->AddComponent<Rotator>();
        spin->angle = {0, 0, 720};
        ammo->ammoMeshLocal = model;
        ammo->rotator = spin;
        world.EndConstruction();
        return ammo;
    }
};

TEST_F(AmmoTest, TwoCollisionsInOneFrameAreHandledOnce) {
    CountingAmmo* ammo = MakeAmmo();
    SceneObject* wall = MakeBox("Wall", {0, 0, 5}, {1, 1, 1});
    Collision hit;
    hit.object = wall;
    hit.transform = &wall->GetTransform();
    world.SendCollisionBegin(ammo->Object(), hit);
    world.SendCollisionBegin(ammo->Object(), hit);
    // The event is sent twice with no frame between. A count of 1 shows that the repeat is dropped
    // before it reaches the virtual GetCollision, so overriding classes need no guard of their
    // own.
    EXPECT_EQ(ammo->collisions, 1);
    EXPECT_TRUE(ammo->IsHit());
}

TEST_F(AmmoTest, LaunchScalesTheNumbersAndTheFirstCollisionStopsTheSpin) {
    CountingAmmo* ammo = MakeAmmo();
    Transform& model = *ammo->AmmoMeshLocal();
    // Set before Init, so this becomes the launch rotation to which the impact must return the
    // model. An identity rotation could not tell restoring from plain resetting.
    model.SetRotation(Euler(0, 90, 0));
    SceneObject* modifiers = Make("Modifiers");
    auto* modifier = modifiers->AddComponent<AmmoModifier>();
    ammo->Init({0, 0, 30}, {modifier}, 2, 0.5f);
    // Init is given the factors 2 and 0.5, and both results are read back already multiplied.
    EXPECT_FLOAT_EQ(ammo->Damage(), 80);
    EXPECT_FLOAT_EQ(ammo->KickBackForce(), 10);
    ASSERT_EQ(ammo->AmmoModifiers().size(), 1u);
    EXPECT_EQ(ammo->AmmoModifiers()[0], modifier);

    StepSeconds(0.25f);
    EXPECT_GT(Angle(model.Rotation(), Euler(0, 90, 0)), 10) << "spinning";
    // An empty collision, without object or transform, must be enough to stop the spin.
    world.SendCollisionBegin(ammo->Object(), Collision{});
    EXPECT_FALSE(ammo->rotator->Enabled());
    EXPECT_LT(Angle(model.Rotation(), Euler(0, 90, 0)), 0.01f) << "back at its launch rotation";
    // More frames show that the rotator really is off and does not turn the restored model again.
    Step(5);
    EXPECT_LT(Angle(model.Rotation(), Euler(0, 90, 0)), 0.01f);
}

TEST_F(AmmoTest, HomingFollowsTheTouchedPointAsItsObjectMoves) {
    auto* shot = MakeSphere("Shot", {0, 0, 0}, 0.1f, 0.2f);
    // Gravity would bend the path and change the speed, which has to stay at 30.
    shot->GetComponent<RigidBody>()->useGravity = false;
    auto* ammo = shot->AddComponent<Ammo>();
    SceneObject* mark = Make("Mark");
    mark->GetTransform().SetPosition({10, 0, 10});
    ammo->SetRaycastObject({0, 0, 1}, mark, 30);
    // The expected heading is the mark's position less the first argument: (10, 0, 10) - (0, 0, 1)
    // = (10, 0, 9). Both sides are scaled to the speed of 30, so the tolerance applies to
    // velocities.
    EXPECT_LT(Distance(Normalize(ammo->Rigidbody()->Velocity()) * 30.0f, Normalize(Vector3{10, 0, 9}) * 30.0f), 0.01f);
    mark->GetTransform().SetPosition({-10, 0, 10});
    Step();
    EXPECT_LT(ammo->Rigidbody()->Velocity().x, 0) << "turned after the moved point";
    EXPECT_NEAR(Length(ammo->Rigidbody()->Velocity()), 30, 0.01f);
}

TEST_F(AmmoTest, TheContainerKeysItsEntriesByType) {
    std::vector<ContentError> errors;
    auto asset = testContent.LoadAsset<AmmoContainer>("config/ammo.json", errors);
    ASSERT_TRUE(errors.empty());
    // Init runs on a copy, which leaves the loaded asset as it was.
    AmmoContainer container = *asset;
    ASSERT_TRUE(container.Init());
    EXPECT_EQ(container.GetLength(), 1);
    EXPECT_EQ(container.GetAmmoByType(AmmoType::Rope).Path(), "templates/test_ammo.json");
    EXPECT_EQ(container.GetAmmoByID(0), container.GetAmmoByType(AmmoType::Rope));
    // An index past the end and a type without an entry both give an empty reference instead of
    // failing.
    EXPECT_FALSE(container.GetAmmoByID(1));
    EXPECT_FALSE(container.GetAmmoByType(AmmoType::Knife));
    EXPECT_EQ(container.GetIconByType(AmmoType::Rope), "rope.png");
    EXPECT_EQ(gun->GetAmmoIconByType(AmmoType::Rope), "rope.png");
}

TEST_F(AmmoTest, TwoEntriesOfOneTypeAreAContentError) {
    std::vector<ContentError> errors;
    EXPECT_FALSE(testContent.LoadAsset<AmmoContainer>("config/ammo_twice.json", errors));
    // Loading must report the duplicate once and name the type, so that the entry can be found in
    // the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("two entries for Rope"), std::string::npos) << errors[0].ToString();
}

TEST_F(AmmoTest, TheCleanerDestroysTheStuckModelsAndKeepsItsListUntilRefreshed) {
    AmmoCleaner cleaner;
    SceneObject* a = Make("StuckA");
    SceneObject* b = Make("StuckB");
    cleaner.AddAmmoMesh(a->GetTransform());
    cleaner.AddAmmoMesh(b->GetTransform());
    cleaner.Clear();
    Step();
    EXPECT_EQ(world.FindObject("StuckA"), nullptr);
    EXPECT_EQ(world.FindObject("StuckB"), nullptr);
    // Clear destroys the objects but leaves their entries in the list. A second Clear therefore
    // meets entries whose objects are gone and has to skip them.
    EXPECT_EQ(cleaner.AmmoMeshes().size(), 2u);
    cleaner.Clear();  // the entries are gone: nothing happens
    cleaner.Refresh();
    EXPECT_TRUE(cleaner.AmmoMeshes().empty());
}

TEST_F(AmmoTest, ATimedCoefficientChangeHoldsForItsTimeThenGoesBack) {
    auto box = gun->DamageCoefficientRef();
    // The arguments are the value to go back to, 1, the value to hold, 3, and the time in seconds.
    // The new value applies as soon as the task starts, before any frame.
    gun->StartTask(gun->ChangeCoefficientTimer(box, 1, 3, 1.0f));
    EXPECT_FLOAT_EQ(box->Value(), 3);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(gun->DamageCoefficientRef()->Value(), 3) << "shared: every shot meanwhile uses it";
    // Adds up to 1.1 s, just past the 1 s hold.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(box->Value(), 1);
}

TEST_F(AmmoTest, RandomTypesSkipTheCurrentOneAndDoNotRepeatInACycle) {
    std::set<AmmoType> drawn;
    for (int i = 0; i < 3; ++i) drawn.insert(AmmoTypeRandomNoRepeate::GetAvailable());
    // A set drops duplicates, so three draws give three members only if none repeats. The order is
    // left open, and Rope, the current type, must be missing.
    EXPECT_EQ(drawn, (std::set<AmmoType>{AmmoType::Knife, AmmoType::Axe, AmmoType::Hummer}));
}

}  // namespace
