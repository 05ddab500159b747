/*
 * Follows an explosive that stands still until a magnetic pull sends it to a target, where it
 * explodes and goes inactive. A pull is InitMagnetic with the hook point, then Magnetic with the
 * far end. BlowUp is a step of its own: it plays the effect and a haptic and reports to receivers
 * in reach, but leaves the object active, and only the end of the pull switches it off. Receivers
 * store the calls they get, and the number of haptic entries tells how many explosions there were.
 */
#include "objects/IBlowUp.h"
#include "objects/ITossedDamageble.h"
#include "objects/StaticBlowObject.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/ParticleSystem.h"
#include "player/Player.h"

#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

/// Stands in for an enemy's body part: records the blasts and blows it takes.
struct Receiver : platform::Component, IBlowUp, ITossedDamageble {
    std::vector<BlowUpData> blasts;
    std::vector<TossDamageData> blows;
    void BlowUp(const BlowUpData& data) override { blasts.push_back(data); }
    void TossDamage(TossDamageData data) override { blows.push_back(data); }
};

class StaticBlowObjectTest : public testing::PhysicsTestWorld {
protected:
    StaticBlowObjectTest() {
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        haptics = &world.AddSubsystem<platform::HapticsRecorder>();
        Make("Player")->AddComponent<Player>();
        // With no gravity the tank's velocity comes from the pull alone, so its speed can be
        // compared with exact figures.
        physics.SetGravity(platform::vec::Zero);

        world.BeginConstruction();
        SceneObject* tank = Make("Tank");
        tank->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        body = tank->AddComponent<platform::RigidBody>();
        // The effect is a child of the tank, so it has to be detached before the tank goes
        // inactive or it would go inactive too.
        effect = Make("Explosion", &tank->GetTransform())->AddComponent<platform::ParticleSystem>();
        // Set before the components start, so an effect found playing was started by an explosion.
        effect->playOnAwake = false;
        blow = tank->AddComponent<StaticBlowObject>();
        blow->blowUpParticle = effect;
        world.EndConstruction();
        target = Make("Target");
    }

    /// A static collider with a Receiver on its object.
    Receiver* MakeReceiver(const std::string& name, const Vector3& position, int layer) {
        return MakeBox(name, position, {0.4f, 0.4f, 0.4f}, 0, layer)->AddComponent<Receiver>();
    }

    void Pull() {
        // The hook has to be set before the pull begins. The offset is zero, so the tank is held
        // at its own origin.
        blow->InitMagnetic(MagneticPointData(blow->GetTransform(), platform::vec::Zero));
        // The target serves as both transforms of the far end, and null stands where the test with
        // both ropes in the tank passes a body.
        blow->Magnetic(MagneticData(nullptr, target->GetTransform(), target->GetTransform(), target->GetTransform().Position(), {}));
    }

    platform::HapticsRecorder* haptics = nullptr;
    platform::RigidBody* body = nullptr;
    platform::ParticleSystem* effect = nullptr;
    StaticBlowObject* blow = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(StaticBlowObjectTest, StandsKinematicUntilPulled) {
    Step();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(blow->CanCheckCollision());
    EXPECT_TRUE(blow->IsChecking()) << "the explosive shows when it is in reach";
}

TEST_F(StaticBlowObjectTest, FliesAtTwiceTheRemainingDistanceAndExplodesOnceWithinTwoUnits) {
    target->GetTransform().SetPosition({10, 0, 0});
    Step();
    Pull();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(blow->CanCheckCollision());
    // The target is 10 units off, so twice the distance is 20. No step has run yet: the pull sets
    // the speed at once.
    EXPECT_NEAR(body->Velocity().x, 20.0f, 1e-3f);

    float lastSpeed = body->Velocity().x;
    // Ends when the tank goes inactive. The bound of 120 frames keeps a pull that never arrives
    // from hanging the test.
    for (int frame = 0; frame < 120 && blow->Object().ActiveSelf(); ++frame) {
        // Measured before the step, so at the explosion it can exceed the arrival distance of 2 by
        // one frame's travel. The limit of 3 below leaves room for that.
        const float distance = platform::Distance(body->Position(), target->GetTransform().Position());
        Step();
        if (!blow->Object().ActiveSelf()) {
            EXPECT_LT(distance, 3.0f) << "it exploded far from the target";
            break;
        }
        const float remaining = platform::Distance(body->Position(), target->GetTransform().Position());
        EXPECT_GE(remaining, 2.0f) << "it is still flying within the arrival distance";
        // The flight runs along x, so this component is the speed. It falls with the distance
        // left: 20 at 10 units, 10 at 5 units.
        EXPECT_LE(body->Velocity().x, lastSpeed + 1e-3f) << "it slows as it closes in";
        lastSpeed = body->Velocity().x;
    }
    EXPECT_FALSE(blow->Object().ActiveSelf());
    EXPECT_EQ(effect->GetTransform().Parent(), nullptr) << "the effect stays behind in the scene";
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(haptics->Entries().size(), 1u);
}

TEST_F(StaticBlowObjectTest, BlastsEachLayer13ColliderInReachThatCarriesAReceiver) {
    blow->GetTransform().SetPosition({0, 0, 0});
    blow->blowUpRadius = 2;
    blow->blowDamage = 50;
    blow->blowUpForce = 10;
    Receiver* near = MakeReceiver("Near", {1, 0, 0}, StaticBlowObject::kBlowUpLayer);
    // Its centre is 3 away and its box 0.4 wide, so no part of it comes within the radius of 2.
    Receiver* far = MakeReceiver("Far", {3, 0, 0}, StaticBlowObject::kBlowUpLayer);
    Receiver* otherLayer = MakeReceiver("OtherLayer", {0, 1, 0}, 0);
    // On the blast layer and in reach but without a Receiver, so the blast has to pass over a
    // collider that has nothing to call.
    SceneObject* plain = MakeBox("Plain", {-1, 0, 0}, {0.4f, 0.4f, 0.4f}, 0, StaticBlowObject::kBlowUpLayer);
    // One receiver with two layer-13 colliders on its object takes two calls.
    Receiver* twoColliders = MakeReceiver("Twice", {0, -1, 0}, StaticBlowObject::kBlowUpLayer);
    twoColliders->Object().AddComponent<platform::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    Step();

    blow->BlowUp();
    ASSERT_EQ(near->blasts.size(), 1u);
    EXPECT_EQ(near->blasts[0].BlowUpPoint(), Vector3(0, 0, 0));
    EXPECT_EQ(near->blasts[0].BlowUpForce(), 10.0f);
    EXPECT_EQ(near->blasts[0].BlowUpRadius(), 2.0f);
    EXPECT_EQ(near->blasts[0].BlowDamage(), 50.0f);
    EXPECT_TRUE(far->blasts.empty());
    EXPECT_TRUE(otherLayer->blasts.empty());
    EXPECT_EQ(twoColliders->blasts.size(), 2u);
    EXPECT_NE(plain, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(StaticBlowObjectTest, AnExplosionWithNothingInReachStillPlaysItsEffectAndHaptic) {
    Step();
    blow->BlowUp();
    EXPECT_TRUE(effect->IsPlaying());
    // Checked first because the next line reads entry 0.
    ASSERT_EQ(haptics->Entries().size(), 1u);
    EXPECT_TRUE(haptics->Entries()[0].vibration);
    EXPECT_TRUE(blow->Object().ActiveSelf()) << "an explosion alone does not remove the explosive";
}

TEST_F(StaticBlowObjectTest, ABodyPartTouchedOnTheWayIsStruckAndBlastedAndThePullGoesOn) {
    target->GetTransform().SetPosition({10, 0, 0});
    // Stands on the straight line to the target, 4 units along a flight of 10, so the tank meets
    // it long before arrival.
    Receiver* part = MakeReceiver("Part", {4, 0, 0}, StaticBlowObject::kBlowUpLayer);
    Step();
    Pull();
    // Stops in the first frame with a blow, so the checks below see the strike and not the
    // explosion that ends the pull.
    for (int frame = 0; frame < 60 && part->blows.empty(); ++frame) Step();
    ASSERT_EQ(part->blows.size(), 1u);
    EXPECT_EQ(part->blows[0].Force(), StaticBlowObject::kStrikeForce);
    EXPECT_GT(part->blows[0].Direction().x, 0.0f) << "the blow points from the explosive to the part";
    EXPECT_FALSE(part->blows[0].TossObject());
    EXPECT_EQ(part->blasts.size(), 1u) << "it exploded where it struck";
    EXPECT_TRUE(blow->Object().ActiveSelf()) << "the pull goes on after a strike";
    EXPECT_EQ(haptics->Entries().size(), 1u);
}

TEST_F(StaticBlowObjectTest, AContactBeforeThePullStrikesNothing) {
    Receiver* part = MakeReceiver("Part", {0.5f, 0, 0}, StaticBlowObject::kBlowUpLayer);
    // Must be off for the velocity to move the tank; it stands kinematic until pulled.
    body->isKinematic = false;  // pushed into the part by something else
    body->SetVelocity({5, 0, 0});
    // Contact is certain: the tank's radius of 0.3 already reaches the part's near face at 0.5 -
    // 0.2 = 0.3, and it is driven on at 5 units a second.
    StepSeconds(0.3f);
    EXPECT_TRUE(part->blows.empty());
    EXPECT_TRUE(part->blasts.empty());
}

TEST_F(StaticBlowObjectTest, APullWhoseTargetIsGoneEndsWithTheExplosion) {
    target->GetTransform().SetPosition({10, 0, 0});
    Step();
    Pull();
    Step();
    world.Destroy(target);
    // The tank is still far more than 2 units from where the target stood, so this explosion
    // cannot be an arrival.
    Step(2);
    EXPECT_FALSE(blow->Object().ActiveSelf());
    EXPECT_TRUE(effect->IsPlaying());
}

// Both ropes of a pair in the tank itself: the first pull is already there, so the tank
// goes off and is gone before the second is asked for; that one only drops its rope.
TEST_F(StaticBlowObjectTest, APairWithBothRopesInTheTankGoesOffOnce) {
    Step();
    // Sits at the tank's own origin, so the distance to cover is 0 and the pull is over as soon as
    // it starts.
    SceneObject* marker = Make("Magnetic Point", &blow->GetTransform());
    const MagneticData onItself(body, marker->GetTransform(), blow->GetTransform(), blow->GetTransform().Position(), {});
    blow->InitMagnetic(MagneticPointData(blow->GetTransform(), platform::vec::Zero));
    blow->Magnetic(onItself);
    blow->Magnetic(onItself);
    // No step has run since the calls, so the first Magnetic must explode and switch the tank off
    // before it returns.
    EXPECT_FALSE(blow->Object().ActiveSelf());
    EXPECT_EQ(haptics->Entries().size(), 1u) << "one explosion";
    // Only complaints about a frame task count here; other lines in the log do not fail the test.
    for (const std::string& line : log.Problems())
        EXPECT_EQ(line.find("frame task"), std::string::npos) << "no pull starts on the spent tank: " << line;
}

}  // namespace
}  // namespace tethrix
