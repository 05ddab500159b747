/*
 * Puts a ragdoll enemy through damage, limb loss, falls and waves, and checks what each does to
 * the actor and to its body. MakeEnemy returns the actor and leaves the body it built last in
 * humanoid, so the tests read both sides. Deaths are counted by a listener on OnDead, which has to
 * be added before the blow. Hits and forced deaths are judged at once, without a step in between,
 * while delays, falls and physics need Step or StepSeconds. Tests with a wave set the parent links
 * before EndConstruction.
 */
#include "EnemyFixture.h"

#include "enemies/Actor.h"
#include "route/AgressorWave.h"

#include <functional>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

class ActorTest : public testing::EnemyFixture {};

TEST_F(ActorTest, HitsKillOnlyBelowTheThresholdAndOnlyOnce) {
    struct Case {
        float start;
        std::vector<float> hits;
        float health;
        bool dead;
    };
    // The third row hits a dead actor again: 200 is gone after two hits of 100, and the third must
    // neither raise OnDead nor push health below 0. In the last row 0.02f is exactly twice 0.01f
    // in binary, so the subtraction leaves 0.01f without a rounding error and really tests the
    // edge.
    const std::vector<Case> cases{
        {200, {100}, 100, false},
        {200, {100, 100}, 0, true},
        {200, {100, 100, 100}, 0, true},
        {0.015f, {0.01f}, 0, true},    // 0.005 left counts as none and is set to 0
        {0.02f, {0.01f}, 0.01f, false},  // exactly 0.01 is still alive
    };
    for (const Case& c : cases) {
        auto* actor = MakeEnemy<Actor>();
        actor->SetHealth(c.start);
        Step();
        int deaths = 0;
        actor->OnDead().Add([&] { ++deaths; });
        for (float hit : c.hits) actor->Hit(hit);
        EXPECT_NEAR(actor->Health(), c.health, 1e-6f) << c.start;
        EXPECT_EQ(deaths, c.dead ? 1 : 0) << c.start;
        EXPECT_EQ(actor->IsActorDead(), c.dead) << c.start;
        EXPECT_EQ(humanoid.puppet->IsAlive(), !c.dead) << "a dead actor is a limp ragdoll";
    }
}

TEST_F(ActorTest, EveryWayOfDyingRaisesOnDeadOnceWithOneHaptic) {
    // The limb pairs mix both kinds of loss, a hand with a leg and then both hands, since it is
    // the second lost limb that kills, whichever it is. After the first call of each pair the
    // actor is still alive.
    const std::vector<std::pair<std::string, std::function<void(Actor&)>>> ways{
        {"health spent", [](Actor& a) { a.Hit(9999); }},
        {"forced", [](Actor& a) { a.ForceDead(); }},
        {"off camera", [](Actor& a) { a.OverCamActivate(); }},
        {"two limbs", [](Actor& a) { a.HandDisconnect(false); a.LegDisconnect(); }},
        {"two hands", [](Actor& a) { a.HandDisconnect(true); a.HandDisconnect(false); }},
    };
    for (const auto& [name, kill] : ways) {
        auto* actor = MakeEnemy<Actor>();
        Step();
        // The haptics record keeps growing from one pass of the loop to the next, so each pass
        // counts from where the last one ended.
        const auto hapticsBefore = haptics.Entries().size();
        int deaths = 0;
        actor->OnDead().Add([&] { ++deaths; });
        kill(*actor);
        // Once dead, the actor is sent through three of the ways again. None may raise OnDead or
        // play a haptic a second time, even when it differs from the way that killed.
        actor->ForceDead();
        actor->OverCamActivate();
        actor->Hit(50);
        EXPECT_EQ(deaths, 1) << name;
        EXPECT_EQ(haptics.Entries().size() - hapticsBefore, 1u) << name;
        EXPECT_EQ(actor->Health(), 0) << name;
        EXPECT_FALSE(humanoid.puppet->IsAlive()) << name;
    }
}

TEST_F(ActorTest, ItsWaveHearsOfItsDeathOnce) {
    world.BeginConstruction();
    SceneObject* waveObject = Make("Wave");
    auto* wave = waveObject->AddComponent<AgressorWave>();
    wave->wavePoint = Make("Stand");
    // A second member makes a double report visible: one death takes the count from 2 to 1, a
    // second one counted for the same actor would take it to 0.
    Make("Other", &waveObject->GetTransform())->AddComponent<Actor>();
    auto* actor = MakeEnemy<Actor>();
    // The actor has to hang below the wave before construction ends, or the wave would not count
    // it among its two members.
    humanoid.root->GetTransform().SetParent(&waveObject->GetTransform());
    world.EndConstruction();
    ASSERT_EQ(wave->GetAgressorCount(), 2);
    actor->ForceDead();
    actor->ForceDead();
    EXPECT_EQ(wave->GetAgressorCount(), 1);
}

// Waiting for its wave the actor costs the physics nothing: its puppet rests
// where it stands until the wave's activation makes it aggressive.
TEST_F(ActorTest, AnActorOfAWaveNotStartedRestsUntilItsWaveMakesItAggressive) {
    world.BeginConstruction();
    SceneObject* waveObject = Make("Wave");
    auto* wave = waveObject->AddComponent<AgressorWave>();
    auto* actor = MakeEnemy<Actor>();
    humanoid.root->GetTransform().SetParent(&waveObject->GetTransform());
    world.EndConstruction();
    StepSeconds(1);
    EXPECT_TRUE(humanoid.puppet->IsResting());
    EXPECT_TRUE(humanoid.puppet->GetMuscle(platform::kSpine).rigidbody->IsSleeping());

    // The puppet's rest is checked right after this call, with no step between, so activation
    // itself must end it. The rigidbody's sleep is checked a second later, once the physics has
    // had time to run.
    wave->ActiveWave();
    EXPECT_FALSE(humanoid.puppet->IsResting());
    StepSeconds(1);
    EXPECT_FALSE(humanoid.puppet->GetMuscle(platform::kSpine).rigidbody->IsSleeping());
    EXPECT_TRUE(humanoid.puppet->IsAlive());
    EXPECT_FALSE(actor->IsActorDead());
}

// Counterpart of the resting test: with no wave to wait for, the body must still be awake after
// the same second.
TEST_F(ActorTest, AnActorOutsideEveryWaveNeverRests) {
    MakeEnemy<Actor>();
    StepSeconds(1);
    EXPECT_FALSE(humanoid.puppet->IsResting());
    EXPECT_FALSE(humanoid.puppet->GetMuscle(platform::kSpine).rigidbody->IsSleeping());
}

TEST_F(ActorTest, OneLostLimbLeavesTheActorAlive) {
    auto* actor = MakeEnemy<Actor>();
    Step();
    actor->LegDisconnect();
    EXPECT_FALSE(actor->IsActorDead());
    // The animator holds the number of legs left, so it must agree with legCount below.
    EXPECT_FLOAT_EQ(actor->GetAnimator()->GetFloat("Legs"), 1) << "the animation switches to one leg";
    EXPECT_EQ(actor->GetAliveBodyPart().legCount, 1);
}

TEST_F(ActorTest, AHipMoreThanTwoUnitsBelowItsStartKillsInThatFrame) {
    struct Case {
        float drop;
        bool dead;
    };
    // The hip starts at height 3. A drop of 2 puts it at 1, exactly two units down, and the actor
    // lives; 2.01 puts it at 0.99 and kills.
    for (const Case c : {Case{1.0f, false}, Case{2.0f, false}, Case{2.01f, true}}) {
        // A hip moved by code gives exact heights; the ragdoll itself stays on the ground.
        SceneObject* hip = Make("Hip");
        hip->GetTransform().SetPosition({5, 3, 5});
        auto* body = hip->AddComponent<platform::RigidBody>();
        body->isKinematic = true;
        auto* actor = MakeEnemy<Actor>({0, 0, 8}, 180, kStomper, body);
        // One step with the hip still at 3 comes before the drop, so the fall is measured from
        // that height and not from the lowered one.
        Step();
        EXPECT_FALSE(actor->IsActorDead()) << c.drop;
        hip->GetTransform().SetPosition({5, 3 - c.drop, 5});
        Step();
        EXPECT_EQ(actor->IsActorDead(), c.dead) << c.drop;
        // Half a second more shows that the verdict holds: a drop of exactly two units does not
        // kill later either.
        StepSeconds(0.5f);
        EXPECT_EQ(actor->IsActorDead(), c.dead) << c.drop;
    }
}

TEST_F(ActorTest, ARagdollFallingOffTheWorldDies) {
    auto* actor = MakeEnemy<Actor>({40, 0.5f, 40});  // beyond the ground
    actor->LoseControl();  // alive, the pin would hold the hips to the skeleton
    int deaths = 0;
    actor->OnDead().Add([&] { ++deaths; });
    const float start = humanoid.puppet->GetMuscle(platform::kHips).rigidbody->Position().y;
    for (int frame = 0; frame < 240 && deaths == 0; ++frame) {
        Step();
        const float hipY = humanoid.puppet->GetMuscle(platform::kHips).rigidbody->Position().y;
        // Compares both facts in every frame, so a death one frame early fails as much as one that
        // comes late. The loop ends with the first death.
        EXPECT_EQ(deaths == 1, hipY < start - 2) << "frame " << frame << " hip " << hipY;
    }
    // Needed besides the check in the loop, which would also pass if the hip had never fallen far
    // enough in 240 frames.
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActorTest, StandUpFollowsItsDelayUnlessTheActorDiesDuringTheWait) {
    // The wait is 2 s. The checks come at 1.9 s, when the actor must still be down, and at 2.1 s,
    // when it must be up unless it died at 1 s.
    for (bool dies : {false, true}) {
        auto* actor = MakeEnemy<Actor>();
        Step();
        actor->LoseControl();
        EXPECT_FALSE(humanoid.puppet->IsAlive());
        actor->StandUp(2);
        StepSeconds(1);
        if (dies) actor->ForceDead();
        StepSeconds(0.9f);
        EXPECT_FALSE(humanoid.puppet->IsAlive()) << "still waiting";
        StepSeconds(0.2f);
        EXPECT_EQ(humanoid.puppet->IsAlive(), !dies) << dies;
        // Without a delay the call acts at once. It leaves the actor that already stands as it is
        // and must not revive the dead one.
        actor->StandUp();
        EXPECT_EQ(humanoid.puppet->IsAlive(), !dies) << "a dead actor never stands up";
    }
}

TEST_F(ActorTest, ShedLimbSeversItsMuscleAndTheMusclesBelowAndDropsTheirBodyParts) {
    auto* actor = MakeEnemy<Actor>();
    Step();
    // Every part must be present first, otherwise a part missing after the cut would prove
    // nothing.
    for (int muscle = 0; muscle < platform::kHumanoidMuscleCount; ++muscle)
        ASSERT_TRUE(actor->CheckContainsBodyPart(MusclePart(muscle))) << muscle;
    actor->DisconnectMuscle(platform::kUpperArmRight);
    for (int muscle = 0; muscle < platform::kHumanoidMuscleCount; ++muscle) {
        const bool arm = muscle == platform::kUpperArmRight || muscle == platform::kForearmRight ||
                         muscle == platform::kHandRight;
        EXPECT_EQ(humanoid.puppet->IsSevered(muscle), arm) << muscle;
        EXPECT_EQ(actor->CheckContainsBodyPart(MusclePart(muscle)), !arm) << muscle;
    }
    // Read after the cut and before SetDrag, so the hand's drag can be shown unchanged while the
    // head's becomes 3.
    const float shedDrag = MuscleBody(platform::kHandRight).drag;
    actor->SetDrag(3);
    EXPECT_FLOAT_EQ(MuscleBody(platform::kHead).drag, 3);
    EXPECT_FLOAT_EQ(MuscleBody(platform::kHandRight).drag, shedDrag) << "a shed part is no longer the actor's";
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "the rest of the body goes on following the animation";
}

TEST_F(ActorTest, ATugOfTheHandleStopsTheAttackAndAsksForItWhenTheHandleIsBack) {
    auto* actor = MakeEnemy<Actor>();
    Step();
    std::vector<std::string> calls;
    actor->OnStopAttack.Add([&] { calls.push_back("stop"); });
    // The callback and the OnStopAttack listener write to one list, which shows the order as well
    // as the number of calls: the stop comes inside this call, the callback within the next
    // second.
    actor->ConfigurableAddForce({0, 0, -1}, MuscleBody(platform::kHead), 1, [&] { calls.push_back("back"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
    StepSeconds(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "back"}));
}

TEST_F(ActorTest, AnActorStaysWhereItFellWhenLaterWavesClearLeftovers) {
    // Asks the actor for its answer alone; no wave runs here.
    EXPECT_FALSE(MakeEnemy<Actor>()->IsPlainItem());
}

}  // namespace
}  // namespace tethrix
