#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/ragdoll/RagdollTypes.h"
#include "platform/render/RenderRegistration.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace tethrix::platform;

namespace {

class PuppetTest : public tethrix::testing::PhysicsTestWorld {
protected:
    PuppetTest() {
        MakeGround();
        humanoid = BuildHumanoidPuppet(world, {0, 0, 0});
        puppet = humanoid.puppet;
    }

    Vector3 At(int muscle) const { return puppet->GetMuscle(muscle).rigidbody->Position(); }

    /// Lowest and highest hips height over `seconds`.
    std::pair<float, float> HipsRange(float seconds) {
        float low = 1e9f, high = -1e9f;
        double end = Now() + seconds - 1e-6;
        while (Now() < end) {
            Step();
            low = std::min(low, At(kHips).y);
            high = std::max(high, At(kHips).y);
        }
        return {low, high};
    }

    HumanoidPuppet humanoid;
    Puppet* puppet = nullptr;
};

constexpr float kStandingHips = 0.98f;

TEST_F(PuppetTest, StandsWhileAlive) {
    auto [low, high] = HipsRange(3.0f);
    EXPECT_GT(low, kStandingHips - 0.06f);
    EXPECT_LT(high, kStandingHips + 0.06f);
    EXPECT_GT(At(kHead).y, 1.55f);
    EXPECT_NEAR(At(kHandLeft).y, 0.82f, 0.1f);
    EXPECT_NEAR(At(kFootRight).y, 0.05f, 0.05f);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(PuppetTest, FallsWhenLimpAndStandsAgainWhenAlive) {
    StepSeconds(0.5f);
    puppet->SetLimp();
    EXPECT_FALSE(puppet->IsAlive());
    StepSeconds(3.0f);
    EXPECT_LT(At(kHips).y, 0.4f);
    EXPECT_LT(At(kHead).y, 0.6f);

    puppet->SetAlive();
    EXPECT_TRUE(puppet->IsAlive());
    StepSeconds(2.0f);
    auto [low, high] = HipsRange(1.0f);
    EXPECT_GT(low, kStandingHips - 0.1f);
    EXPECT_LT(high, kStandingHips + 0.1f);
    EXPECT_GT(At(kHead).y, 1.5f);
}

TEST_F(PuppetTest, TheHipsPinCarriesThePuppetWhereTheSkeletonGoes) {
    // The skeleton glides forwards at 1 unit/s for two seconds, as a walking animation would take it.
    Transform& skeleton = humanoid.skeleton->GetTransform();
    for (int frame = 0; frame < 120; ++frame) {
        skeleton.Translate({0, 0, 1.0f / 60.0f});
        Step();
    }
    StepSeconds(0.5f);
    EXPECT_NEAR(At(kHips).z, 2.0f, 0.1f);
    EXPECT_NEAR(At(kHips).y, kStandingHips, 0.06f);
    EXPECT_GT(At(kHead).y, 1.5f);
    EXPECT_NEAR(At(kHead).z, 2.0f, 0.15f);
}

TEST_F(PuppetTest, ListsEachMusclesBodyBoneAndEveryMuscleBelowIt) {
    ASSERT_EQ(puppet->MuscleCount(), kHumanoidMuscleCount);
    // Listed as soon as the puppet exists, before its first frame.
    EXPECT_EQ(puppet->GetMuscle(kUpperArmLeft).children, (std::vector<int>{kForearmLeft, kHandLeft}));
    EXPECT_EQ(puppet->GetMuscle(kThighRight).children, (std::vector<int>{kShinRight, kFootRight}));
    EXPECT_EQ(puppet->GetMuscle(kSpine).children,
              (std::vector<int>{kHead, kUpperArmLeft, kForearmLeft, kHandLeft, kUpperArmRight, kForearmRight, kHandRight}));
    EXPECT_EQ(puppet->GetMuscle(kHips).children.size(), static_cast<std::size_t>(kHumanoidMuscleCount - 1));
    EXPECT_TRUE(puppet->GetMuscle(kHandRight).children.empty());
    EXPECT_EQ(puppet->GetMuscle(kForearmLeft).target->Name(), "Forearm.L");
    EXPECT_EQ(puppet->GetMuscle(kForearmLeft).parent, kUpperArmLeft);

    // A ray into the chest finds the spine through the collider's relay.
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Ray({0, 1.3f, -2}, {0, 0, 1}), hit));
    auto* relay = hit.Object()->GetComponent<MuscleRelay>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->puppet.Get(), puppet);
    EXPECT_EQ(relay->muscleIndex, kSpine);
    EXPECT_EQ(relay->GetMuscle()->rigidbody.Get(), hit.rigidbody);
}

TEST_F(PuppetTest, ASeveredArmFallsAwayWhileTheRestStands) {
    StepSeconds(0.5f);
    std::vector<int> went = puppet->Sever(kUpperArmLeft);
    EXPECT_EQ(went, (std::vector<int>{kUpperArmLeft, kForearmLeft, kHandLeft}));
    EXPECT_TRUE(puppet->IsSevered(kHandLeft));
    EXPECT_FALSE(puppet->IsSevered(kSpine));
    EXPECT_TRUE(puppet->Sever(kForearmLeft).empty());  // already gone
    EXPECT_TRUE(puppet->Sever(kHips).empty());

    auto [low, high] = HipsRange(3.0f);
    EXPECT_LT(At(kHandLeft).y, 0.3f);
    EXPECT_LT(At(kUpperArmLeft).y, 0.4f);
    EXPECT_GT(low, kStandingHips - 0.06f);
    EXPECT_LT(high, kStandingHips + 0.06f);
    EXPECT_GT(At(kHead).y, 1.55f);
    EXPECT_NEAR(At(kHandRight).y, 0.82f, 0.1f);
    EXPECT_TRUE(log.Problems().empty());
}

int SleepingMuscles(const Puppet& puppet) {
    int asleep = 0;
    for (int i = 0; i < puppet.MuscleCount(); ++i) asleep += puppet.GetMuscle(i).rigidbody->IsSleeping();
    return asleep;
}

TEST_F(PuppetTest, ARestingPuppetSleepsWhereItStandsUntilABoxFallsOnIt) {
    StepSeconds(0.5f);
    const Vector3 head = At(kHead);
    puppet->Rest();
    StepSeconds(2.0f);
    EXPECT_TRUE(puppet->IsResting());
    EXPECT_EQ(SleepingMuscles(*puppet), kHumanoidMuscleCount);
    EXPECT_LT(Distance(At(kHead), head), 1e-4f) << "it stands still, held by nothing";

    // The box hits the head: the whole puppet wakes and holds its pose again.
    MakeBox("Crate", head + Vector3{0, 1.0f, 0}, {0.3f, 0.3f, 0.3f}, 2);
    StepSeconds(0.6f);
    EXPECT_FALSE(puppet->IsResting());
    EXPECT_EQ(SleepingMuscles(*puppet), 0);
    StepSeconds(1.5f);
    EXPECT_NEAR(At(kHips).y, kStandingHips, 0.1f);
    EXPECT_GT(At(kHead).y, 1.5f);
}

TEST_F(PuppetTest, ARestingPuppetMadeLimpFallsAndOneMadeAliveDrivesAgain) {
    StepSeconds(0.5f);
    puppet->Rest();
    StepSeconds(0.5f);
    puppet->SetLimp();
    EXPECT_FALSE(puppet->IsResting());
    StepSeconds(2.0f);
    EXPECT_LT(At(kHead).y, 0.6f) << "a limp puppet falls where it stood";

    puppet->SetAlive();
    puppet->Rest();
    puppet->SetAlive();
    EXPECT_FALSE(puppet->IsResting());
    StepSeconds(3.0f);
    EXPECT_GT(At(kHead).y, 1.5f);
}

TEST_F(PuppetTest, ALimpPuppetThatHasLainStillRestsAndItsAnimatorPauses) {
    Animator* animator = humanoid.skeleton->AddComponent<Animator>();
    StepSeconds(0.5f);
    puppet->SetLimp();
    StepSeconds(1.5f);
    EXPECT_FALSE(puppet->IsResting()) << "still falling";
    StepSeconds(8.0f);
    ASSERT_TRUE(puppet->IsResting());
    EXPECT_EQ(SleepingMuscles(*puppet), kHumanoidMuscleCount);
    EXPECT_FALSE(animator->Enabled()) << "the bones show sleeping muscles";
    const Vector3 hand = puppet->GetMuscle(kHandLeft).target->GetTransform().Position();
    EXPECT_LT(Distance(hand, At(kHandLeft)), 0.15f) << "the bones stay on the ragdoll";

    // A push wakes it, and the animator with it.
    puppet->GetMuscle(kSpine).rigidbody->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    StepSeconds(0.05f);
    EXPECT_FALSE(puppet->IsResting());
    EXPECT_TRUE(animator->Enabled());
}

// A limp puppet lying on the ground with muscles `first` to `last` kept moving
// sideways, to and fro: their velocity is set at `speed` (units/s), turning
// every half `period` (s).
struct Stir {
    const char* name;
    int first;
    int last;
    float speed;
    float period;
    bool rests;
};

class PuppetSettleTest : public PuppetTest, public ::testing::WithParamInterface<Stir> {};

TEST_P(PuppetSettleTest, ALimpPuppetRestsThoughAHandTwitchesButNotWhileALimbSwingsOrTheBodySlides) {
    const Stir& stir = GetParam();
    puppet->SetLimp();
    StepSeconds(2.0f);
    const double start = Now();
    bool rested = false;
    while (Now() < start + 6.0 && !rested) {
        const bool there = std::fmod(Now() - start, stir.period) < 0.5 * stir.period;
        for (int i = stir.first; i <= stir.last; ++i) {
            RigidBody* body = puppet->GetMuscle(i).rigidbody.Get();
            body->SetVelocity({there ? stir.speed : -stir.speed, body->Velocity().y, 0});
        }
        Step();
        rested = puppet->IsResting();
    }
    EXPECT_EQ(rested, stir.rests);
}

INSTANTIATE_TEST_SUITE_P(
    Stirs, PuppetSettleTest,
    ::testing::Values(Stir{"HandTwitching", kHandLeft, kHandLeft, 0.4f, 0.4f, true},  // 8 cm to and fro
                      Stir{"FootTwitching", kFootRight, kFootRight, 0.4f, 0.4f, true},
                      Stir{"ArmSwinging", kUpperArmLeft, kHandLeft, 1.0f, 1.0f, false},  // 50 cm
                      Stir{"Sliding", 0, kHumanoidMuscleCount - 1, 0.2f, 100.0f, false}),  // one way, 20 cm a second
    [](const ::testing::TestParamInfo<Stir>& test) { return std::string(test.param.name); });

TEST_F(PuppetTest, TwoLimpPuppetsLyingOnEachOtherBothRestAndStayAtRest) {
    // The second falls across the first. Each rests when it has lain still
    // for a while; one that rests must not wake the other by its touch alone.
    Puppet* other = BuildHumanoidPuppet(world, {0.45f, 0, 0.1f}, AngleAxis(-35, vec::Up)).puppet;
    StepSeconds(0.2f);
    puppet->SetLimp();
    StepSeconds(0.4f);
    other->SetLimp();
    // How long the pile takes to settle depends on the last bits of the
    // arithmetic (the web build's differ); once both rest, they stay at rest.
    for (int second = 0; second < 30 && !(puppet->IsResting() && other->IsResting()); ++second) StepSeconds(1.0f);
    for (int second = 0; second < 4; ++second) {
        ASSERT_TRUE(puppet->IsResting() && other->IsResting()) << "second " << second;
        EXPECT_EQ(SleepingMuscles(*puppet) + SleepingMuscles(*other), 2 * kHumanoidMuscleCount);
        StepSeconds(1.0f);
    }

    // A push still wakes the one pushed.
    other->GetMuscle(kSpine).rigidbody->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    StepSeconds(0.05f);
    EXPECT_FALSE(other->IsResting());
}

TEST_F(PuppetTest, ALivePuppetNothingTouchesIsCarriedOnItsBonesUntilSomethingComesNear) {
    StepSeconds(1.0f);
    ASSERT_TRUE(puppet->IsCarried()) << "standing undisturbed on its bones";
    EXPECT_TRUE(puppet->GetMuscle(kHandLeft).rigidbody->IsCarried());
    // Carried, each muscle sits exactly on its bone.
    const Transform& hand = puppet->GetMuscle(kHandLeft).target->GetTransform();
    EXPECT_LT(Distance(hand.Position(), At(kHandLeft)), 0.15f);
    EXPECT_NEAR(At(kHips).y, kStandingHips, 0.06f);

    // A box falling towards the head: the puppet is simulated before it lands, and the box knocks it.
    SceneObject* crate = MakeBox("Crate", At(kHead) + Vector3{0, 2.5f, 0}, {0.3f, 0.3f, 0.3f}, 2);
    StepSeconds(0.5f);
    EXPECT_FALSE(puppet->IsCarried());
    EXPECT_FALSE(puppet->GetMuscle(kHead).rigidbody->IsCarried());

    // Left alone again (a crate lying against it would keep it simulated), it
    // stands and is carried once more; a push lets it go at once.
    world.DestroyImmediate(crate);
    StepSeconds(4.0f);
    ASSERT_TRUE(puppet->IsCarried());
    puppet->GetMuscle(kSpine).rigidbody->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_FALSE(puppet->GetMuscle(kSpine).rigidbody->IsCarried()) << "the force reaches a simulated body";
    StepSeconds(0.02f);
    EXPECT_FALSE(puppet->IsCarried());
    EXPECT_GT(puppet->GetMuscle(kSpine).rigidbody->Velocity().z, 1.0f);

    // Going limp lets it go and it falls.
    StepSeconds(4.0f);
    ASSERT_TRUE(puppet->IsCarried());
    puppet->SetLimp();
    EXPECT_FALSE(puppet->IsCarried());
    StepSeconds(2.0f);
    EXPECT_LT(At(kHead).y, 0.6f);
}

TEST_F(PuppetTest, AKinematicBodyMovingTowardsACarriedPuppetLetsItGoAndPushesIt) {
    StepSeconds(1.0f);
    ASSERT_TRUE(puppet->IsCarried());
    RigidBody* sweeper = MakeBox("Sweeper", {-3, 0.8f, 0}, {0.4f, 1.6f, 2}, 10)->GetComponent<RigidBody>();
    sweeper->isKinematic = true;
    for (int frame = 0; frame < 90; ++frame) {
        sweeper->MovePosition({-3 + 0.05f * static_cast<float>(frame), 0.8f, 0});
        Step();
    }
    EXPECT_FALSE(puppet->IsCarried());
    EXPECT_GT(At(kHips).x, 0.3f) << "pushed along, not passed through";
}

TEST_F(PuppetTest, AKinematicBodyLeftLyingOnARagdollDoesNotKeepItAwake) {
    // Like armour on a corpse: a kinematic piece that touches the puppet but does not move.
    puppet->SetLimp();
    StepSeconds(3.0f);
    // Just clear of the spine, its box overlapping the spine's.
    RigidBody* plate = MakeBox("Plate", At(kSpine) + Vector3{0, 0.4f, 0}, {0.5f, 0.5f, 0.5f}, 1)->GetComponent<RigidBody>();
    plate->isKinematic = true;
    StepSeconds(6.0f);
    ASSERT_TRUE(puppet->IsResting());
    for (int second = 0; second < 3; ++second) {
        StepSeconds(1.0f);
        EXPECT_TRUE(puppet->IsResting()) << "second " << second;
    }
    EXPECT_EQ(SleepingMuscles(*puppet), kHumanoidMuscleCount);

    // Put down a hair from where it was (its bone settling with the ragdoll), it still wakes nothing.
    plate->GetTransform().SetPosition(plate->Position() + Vector3{0, 0.0005f, 0});
    StepSeconds(0.5f);
    EXPECT_TRUE(puppet->IsResting());
    EXPECT_EQ(SleepingMuscles(*puppet), kHumanoidMuscleCount);

    // Moved, it wakes what it touches.
    plate->MovePosition(plate->Position() + Vector3{0, 0.05f, 0});
    StepSeconds(0.1f);
    EXPECT_LT(SleepingMuscles(*puppet), kHumanoidMuscleCount);
}

struct Pose {
    const char* bone;       ///< path below the skeleton
    Vector3 degrees;        ///< the bone's turn, local Euler angles
    Vector3 handAt;         ///< where the left hand's muscle should end up
};

class PuppetPoseTest : public PuppetTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(PuppetPoseTest, MusclesFollowTheAnimatedBonesAndTheBonesShowTheMuscles) {
    const Pose& pose = GetParam();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "pose";
    clip->length = 0.5f;
    clip->tracks = {{pose.bone, Interpolation::Slerp, {{0.0f, kIdentity}, {0.5f, Euler(pose.degrees)}}, {}}};
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "pose";
    AnimatorState hold;
    hold.name = "Hold";
    hold.clip = clip;
    controller->states = {hold};
    humanoid.skeleton->AddComponent<Animator>()->SetController(controller);

    StepSeconds(1.5f);
    Vector3 hand = At(kHandLeft);

    EXPECT_LT(Distance(hand, pose.handAt), 0.1f) << hand.x << " " << hand.y << " " << hand.z;
    EXPECT_NEAR(At(kHandRight).y, 0.82f, 0.1f);
    EXPECT_NEAR(At(kHips).y, kStandingHips, 0.06f);
    // Between frames the bones sit on their muscles.
    EXPECT_LT(Distance(puppet->GetMuscle(kHandLeft).target->GetTransform().Position(), hand + Vector3{0, 0.08f, 0}), 0.15f);
}

// The arm hangs from the shoulder at (-0.27, 1.44, 0); the hand's centre is 0.62 below it, 0.34 below the elbow.
INSTANTIATE_TEST_SUITE_P(
    Poses, PuppetPoseTest,
    ::testing::Values(Pose{"Hips/Spine/UpperArm.L/Forearm.L", {-90, 0, 0}, {-0.27f, 1.16f, 0.34f}},  // elbow bent forwards
                      Pose{"Hips/Spine/UpperArm.L", {0, 0, -60}, {-0.27f - 0.62f * 0.866f, 1.44f - 0.62f * 0.5f, 0}},  // arm raised sideways
                      Pose{"Hips/Spine/UpperArm.L", {-60, 0, 0}, {-0.27f, 1.44f - 0.31f, 0.62f * 0.866f}}));  // arm swung forwards

}  // namespace

namespace {

class HumanoidTemplateTest : public PuppetTest {
protected:
    HumanoidTemplateTest() {
        ComponentRegistry::Instance().RegisterAll(
            {RegisterContentTypes, RegisterPhysicsTypes, RegisterAnimationTypes, RegisterRagdollTypes, RegisterRenderTypes});
    }
    ContentLibrary library{TETHRIX_CONTENT_DIR};
    std::vector<ContentError> errors;
};

TEST_F(HumanoidTemplateTest, TheContentTemplateBuildsTheSameBodyAndItStands) {
    TemplateRef ref = library.LoadTemplate("templates/humanoid_puppet.json", errors);
    ASSERT_TRUE(ref) << (errors.empty() ? "" : errors.front().ToString());
    const Vector3 offset{3, 0, 0};
    SceneObject* root = Instantiate(ref, offset, kIdentity);
    auto* loaded = root->GetComponent<Puppet>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->MuscleCount(), puppet->MuscleCount());
    for (int i = 0; i < puppet->MuscleCount(); ++i) {
        const Muscle& a = puppet->GetMuscle(i);
        const Muscle& b = loaded->GetMuscle(i);
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.joint, b.joint);
        if (i > 0) {
            EXPECT_EQ(a.limits.low, b.limits.low);
            EXPECT_EQ(a.limits.high, b.limits.high);
        }
        EXPECT_FLOAT_EQ(a.rigidbody->mass, b.rigidbody->mass);
        EXPECT_NEAR(a.rigidbody->angularDrag, b.rigidbody->angularDrag, 1e-4f);
        auto* ca = a.rigidbody->GetComponent<CapsuleCollider>();
        auto* cb = b.rigidbody->GetComponent<CapsuleCollider>();
        ASSERT_NE(cb, nullptr);
        EXPECT_FLOAT_EQ(ca->radius, cb->radius);
        EXPECT_FLOAT_EQ(ca->height, cb->height);
        EXPECT_EQ(ca->direction, cb->direction);
        EXPECT_LT(Distance(a.rigidbody->GetTransform().Position() + offset, b.rigidbody->GetTransform().Position()), 1e-4f);
        EXPECT_LT(Distance(a.target->GetTransform().Position() + offset, b.target->GetTransform().Position()), 1e-4f);
        auto* relay = b.rigidbody->GetComponent<MuscleRelay>();
        ASSERT_NE(relay, nullptr);
        EXPECT_EQ(relay->puppet.Get(), loaded);
        EXPECT_EQ(relay->muscleIndex, i);
    }
    StepSeconds(2.0f);
    EXPECT_NEAR(loaded->GetMuscle(kHips).rigidbody->Position().y, kStandingHips, 0.06f);
    EXPECT_GT(loaded->GetMuscle(kHead).rigidbody->Position().y, 1.55f);
}

}  // namespace
