/*
 * Pulls, hits and blasts single parts of a simulated enemy and checks the effect on its health,
 * its stance, the rope view and the handle's events. A pull needs a fixed order: build the enemy,
 * make a target point and a rope view, hook the part, then call Magnetic with the data that ties
 * them together. Effects due at once are checked straight after that call, and the outcome after
 * the world has been stepped. Events go into one shared list, so their order can be compared as
 * well as their number.
 */
#include "BodyPartFixture.h"

#include "bodyparts/Armor.h"
#include "bodyparts/BodyPart.h"
#include "bodyparts/HeadPart.h"
#include "bodyparts/HipBodyPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tethrix::testing {
namespace {

using platform::kHead;
using platform::kHips;
using platform::kSpine;

class BodyPartTest : public BodyPartFixture {
protected:
    // The parts are created inside the callback that MakeEnemy runs, so the three part pointers
    // are null until this has been called. The listeners then write to one list, which is how a
    // test can tell that a hit fell between a start and an end.
    void MakeStandardEnemy(float health) {
        MakeEnemy(health, [this] {
            hipPart = AddPart<HipBodyPart>(kHips);
            head = AddPart<HeadPart>(kHead);
            chest = AddPart<BodyPart>(kSpine);
        });
        actor->OnGetDamage.Add([this] { order.push_back("hit"); });
        handle->OnStartMove.Add([this] { order.push_back("start"); });
        handle->OnEndMove.Add([this] { order.push_back("end"); });
    }

    int Count(const std::string& what) const { return static_cast<int>(std::count(order.begin(), order.end(), what)); }

    HipBodyPart* hipPart = nullptr;
    HeadPart* head = nullptr;
    BodyPart* chest = nullptr;
    // Never cleared here, so a comparison covers everything since the enemy was made.
    std::vector<std::string> order;
};

// Health of 200 leaves 100 after the one hit, so the enemy survives and can be seen standing up
// again.
TEST_F(BodyPartTest, AHipPullDragsTheEnemyLimpThenHurtsItAndStandsItUp) {
    MakeStandardEnemy(200);
    platform::Transform& wall = MakeTarget({0, 1, 12});
    RopeView* view = MakeView(wall);
    Hook(*hipPart);
    hipPart->Magnetic(DataTo(wall, nullptr, view));
    EXPECT_FALSE(humanoid.puppet->IsAlive()) << "the enemy goes limp at once";

    // A negative value means no hit yet, since a real distance cannot be below zero.
    float distanceAtHit = -1;
    // The distance is sampled inside the damage event because the body goes on moving afterwards.
    // The value must lie between 4 and 5: below 5 means the hook point had arrived, above 4 means
    // the pull ended promptly and did not run on to the wall.
    actor->OnGetDamage.Add([&] { distanceAtHit = platform::Distance(hipPart->HookPoint(), wall.Position()); });
    ASSERT_TRUE(StepUntil([&] { return distanceAtHit >= 0; }, 5.0f));
    EXPECT_LT(distanceAtHit, 5.0f);
    EXPECT_GT(distanceAtHit, 4.0f) << "the drag ends as soon as the hook point is within ropeDistance";
    // A hook point within 5 of a target at z 12 is past z 7, so 6 leaves a unit of slack for the
    // centre of the hips.
    EXPECT_GT(Body(kHips)->Position().z, 6.0f) << "the whole body was dragged along";
    EXPECT_FLOAT_EQ(actor->Health(), 100);
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "stands up again";
    EXPECT_FALSE(view->Enabled()) << "the rope is hidden on arrival";
    // A further second of stepping would expose a second hit from a pull that had not really
    // ended.
    StepSeconds(1);
    EXPECT_EQ(Count("hit"), 1);
}

// With 250 health the 100 damage is not fatal, which selects the tug instead of the limp drag.
TEST_F(BodyPartTest, AHeadTugMovesItAUnitAndBackThenHurtsBeforeTheHandleReportsTheEnd) {
    MakeStandardEnemy(250);
    // Gives the enemy time to settle, so that the start position read below is a resting one.
    StepSeconds(0.5f);
    platform::Transform& wall = MakeTarget({0, 1.6f, 12});
    RopeView* view = MakeView(wall);
    const platform::Vector3 start = Body(kHead)->Position();
    Hook(*head);
    const float tugAt = Now();
    head->Magnetic(DataTo(wall, nullptr, view));
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "a tug keeps the enemy on its feet";
    EXPECT_TRUE(handle->IsMoving());

    float farthest = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The head returns before the end event, so its furthest reach has to be collected on
            // each step.
            farthest = std::max(farthest, Body(kHead)->Position().z - start.z);
            return Count("end") > 0;
        },
        2.0f));
    // The tug lasts 0.8 seconds, with two and a half frames of a sixtieth of a second, about 0.04
    // seconds, as tolerance.
    EXPECT_NEAR(Now() - tugAt, 0.8f, 2.5f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "hit", "end"}));
    EXPECT_FLOAT_EQ(actor->Health(), 150);
    EXPECT_GT(farthest, 0.5f) << "the head went toward the rope";
    EXPECT_LT(farthest, 1.3f);
    EXPECT_EQ(joint->ConnectedBody(), nullptr) << "the handle lets go";
    EXPECT_FALSE(view->Enabled());
}

// The second pull comes 0.3 seconds into a tug of 0.8, so the first has not yet reached its
// damage.
TEST_F(BodyPartTest, ASecondHeadPullCutsTheFirstTugShortAndOnlyTheSecondHurts) {
    MakeStandardEnemy(250);
    platform::Transform& first = MakeTarget({0, 1.6f, 12});
    platform::Transform& second = MakeTarget({6, 1.6f, 0});
    RopeView* firstView = MakeView(first);
    RopeView* secondView = MakeView(second);
    Hook(*head);
    head->Magnetic(DataTo(first, nullptr, firstView));
    StepSeconds(0.3f);
    head->Magnetic(DataTo(second, nullptr, secondView));
    EXPECT_FALSE(firstView->Enabled()) << "the first rope is hidden at once";
    EXPECT_TRUE(secondView->Enabled());
    // The end without a hit before it shows that a tug cut short is closed properly but costs no
    // health. It must be reported before the new start, or listeners would see two tugs open at
    // once.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start"}));

    StepSeconds(1.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start", "hit", "end"}));
    // 250 less a single 100; a hit from the first tug as well would leave 50.
    EXPECT_FLOAT_EQ(actor->Health(), 150);
    EXPECT_FALSE(secondView->Enabled());
}

// Health equals the damage of the pull, 100, so this is the boundary case that already counts as
// fatal.
TEST_F(BodyPartTest, AHeadPullThatWouldKillDragsTheLimpEnemyAndKillsItOnArrival) {
    MakeStandardEnemy(100);
    platform::Transform& wall = MakeTarget({0, 1.6f, 12});
    RopeView* view = MakeView(wall);
    Hook(*head);
    head->Magnetic(DataTo(wall, nullptr, view));
    EXPECT_FALSE(humanoid.puppet->IsAlive());
    EXPECT_FALSE(handle->IsMoving()) << "no tug on the kill path";
    // The choice of path is made up front, but the damage waits for the arrival, so the enemy is
    // limp and still alive here.
    EXPECT_FALSE(actor->IsActorDead());

    ASSERT_TRUE(StepUntil([&] { return actor->IsActorDead(); }, 5.0f));
    EXPECT_LT(platform::Distance(head->HookPoint(), wall.Position()), 5.0f);
    EXPECT_GT(Body(kHead)->Position().z, 5.0f);
    EXPECT_EQ(Count("start"), 0);
    EXPECT_FALSE(view->Enabled());
}

// The pull ends once the distance falls below ropeDistance, and no distance is below -1. The enemy
// is therefore held at the point, with the rope shown and no damage done, for as long as the pull
// lasts.
TEST_F(BodyPartTest, APullGivenANegativeRopeDistanceNeverEndsByDistance) {
    MakeStandardEnemy(200);
    hipPart->ChangeDisconnectData(10, -1);
    platform::Transform& wall = MakeTarget({0, 1, 8});
    RopeView* view = MakeView(wall);
    Hook(*hipPart);
    hipPart->Magnetic(DataTo(wall, nullptr, view));
    StepSeconds(3);
    EXPECT_TRUE(view->Enabled());
    EXPECT_FLOAT_EQ(actor->Health(), 200);
    EXPECT_LT(platform::Distance(Body(kHips)->Position(), wall.Position()), 1.5f) << "held at the point";
}

// The hips stop short of z 4 while the point is at z 12, so more than 8 units remain and the
// ropeDistance of 5 is never reached. Something other than distance has to end the pull, or the
// enemy would stay limp.
TEST_F(BodyPartTest, APullCaughtOnAWallEndsWhereItStallsAndTheEnemyStandsUp) {
    MakeStandardEnemy(200);
    platform::Transform& point = MakeTarget({0, 1, 12});
    // A wall across the way, taller and wider than the enemy: it can get no closer.
    MakeBox("Barrier", {0, 1.5f, 4}, {6, 3, 0.4f}, 0);
    RopeView* view = MakeView(point);
    Hook(*hipPart);
    hipPart->Magnetic(DataTo(point, nullptr, view));
    ASSERT_TRUE(StepUntil([&] { return !view->Enabled(); }, 6.0f)) << "the pull never gave up";
    EXPECT_LT(Body(kHips)->Position().z, 4.0f) << "it stalled at the wall";
    EXPECT_FLOAT_EQ(actor->Health(), 100) << "hurt once, as on arrival";
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "the enemy is not left limp for good";
}

TEST_F(BodyPartTest, APullWhoseTargetIsDestroyedEndsThereAsAnArrivalWould) {
    MakeStandardEnemy(200);
    platform::Transform& point = MakeTarget({0, 1, 12});
    // The point is a child of the wall object and goes with it, so neither may be used after the
    // destruction below.
    platform::SceneObject* wall = &point.Parent()->Object();
    RopeView* view = MakeView(point);
    Hook(*hipPart);
    hipPart->Magnetic(DataTo(point, nullptr, view));
    StepSeconds(0.2f);
    world.DestroyImmediate(wall);
    // One step is enough for the pull to notice that its target is gone.
    Step();
    EXPECT_FALSE(view->Enabled());
    EXPECT_FLOAT_EQ(actor->Health(), 100);
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "the enemy is not left limp for good";
    // The hips may still slide or fall a little, so the check allows 2 units in a second instead
    // of demanding rest.
    const float z = Body(kHips)->Position().z;
    StepSeconds(1);
    EXPECT_LT(Body(kHips)->Position().z, z + 2) << "no longer driven";
}

struct RefusedPull {
    const char* name;
    bool toSelf;      ///< the other rope hooked this very part
    int targetLayer;  ///< layer of the collider the other rope hit
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const RefusedPull& param, std::ostream* os) { *os << param.name; }

class RefusedPullTest : public BodyPartTest, public ::testing::WithParamInterface<RefusedPull> {};

TEST_P(RefusedPullTest, IsRefusedAndHidesTheRopeWithoutTouchingTheEnemy) {
    MakeStandardEnemy(200);
    const RefusedPull& pull = GetParam();
    platform::Transform& target = MakeTarget({0, 1, 8}, pull.targetLayer);
    RopeView* view = MakeView(target);
    Hook(*hipPart);
    // The second argument is the body the other rope is hooked to. Passing the hips' own body puts
    // both ropes on one part.
    const MagneticData data = DataTo(target, pull.toSelf ? Body(kHips) : nullptr, view);
    // The query and the pull are checked separately: the first only answers, while the second must
    // also act on the refusal by hiding the rope.
    EXPECT_FALSE(hipPart->CheckMagneticBodyPart(data));
    hipPart->Magnetic(data);
    EXPECT_TRUE(humanoid.puppet->IsAlive());
    EXPECT_FALSE(view->Enabled());
    const platform::Vector3 before = Body(kHips)->Position();
    StepSeconds(1);
    // A standing enemy sways slightly, hence a small allowance and not an exact match.
    EXPECT_LT(platform::Distance(Body(kHips)->Position(), before), 0.2f);
    EXPECT_FLOAT_EQ(actor->Health(), 200);
}

// Each row triggers one reason for refusal and leaves the other out, so a failure points to the
// rule that broke. The names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pulls, RefusedPullTest,
                         ::testing::Values(RefusedPull{"BothRopesOnThePart", true, 0},
                                           RefusedPull{"TowardAThrowableObject", false, BodyPart::kTossObjectLayer}),
                         [](const auto& param) { return std::string(param.param.name); });

// Unlike the hips in the refusal cases above, the head leaves the view enabled when it refuses.
// The pull is delivered twice to show that repeating it changes nothing.
TEST_F(BodyPartTest, BothRopesOnOneHeadLeaveTheRopeShownAndTheEnemyUntouched) {
    MakeStandardEnemy(200);
    platform::Transform& point = MakeTarget({0, 1.6f, 0.3f});
    RopeView* view = MakeView(point);
    Hook(*head);
    head->Magnetic(DataTo(point, Body(kHead), view));
    head->Magnetic(DataTo(point, Body(kHead), view));
    EXPECT_TRUE(view->Enabled()) << "a big part's refusal leaves the rope to the other end";
    EXPECT_FALSE(handle->IsMoving());
    StepSeconds(1);
    EXPECT_FLOAT_EQ(actor->Health(), 200);
}

// The pull is still announced through OnMagnetic, exactly once, although neither the drag nor the
// damage follows.
TEST_F(BodyPartTest, OnABossTheHipPullOnlyHidesTheRopeAndTheBossStaysUp) {
    MakeStandardEnemy(200);
    actor->SetBoss(true);
    platform::Transform& wall = MakeTarget({0, 1, 12});
    RopeView* view = MakeView(wall);
    int magnetic = 0;
    // The comparison adds one only if the event carries this very part.
    hipPart->OnMagnetic.Add([&](BodyPart* part) { magnetic += part == hipPart; });
    Hook(*hipPart);
    hipPart->Magnetic(DataTo(wall, nullptr, view));
    EXPECT_EQ(magnetic, 1);
    EXPECT_TRUE(humanoid.puppet->IsAlive()) << "a limp boss would stop fighting for good";
    EXPECT_FALSE(view->Enabled());
    StepSeconds(2);
    EXPECT_LT(Body(kHips)->Position().z, 2.0f);
    EXPECT_FLOAT_EQ(actor->Health(), 200);
}

struct Blow {
    const char* name;
    float health;
    bool dies;
};
void PrintTo(const Blow& param, std::ostream* os) { *os << param.name; }

class BlowTest : public BodyPartTest, public ::testing::WithParamInterface<Blow> {};

// The blow takes 500 whatever the 50 handed in with it: 200 health is clamped to 0, and 1000
// leaves 500.
TEST_P(BlowTest, KnocksTheEnemyDownForTheTableDamageAndItStandsUpTwoSecondsLaterUnlessDead) {
    MakeStandardEnemy(GetParam().health);
    chest->TossDamage(TossDamageData({0, 0, 1}, {}, 50));
    EXPECT_FALSE(humanoid.puppet->IsAlive());
    EXPECT_FLOAT_EQ(actor->Health(), std::max(0.0f, GetParam().health - 500));
    EXPECT_EQ(actor->IsActorDead(), GetParam().dies);
    // The two waits bracket the two-second mark, at 1.9 and 2.1 seconds. A dead enemy must stay
    // down past both.
    StepSeconds(1.9f);
    EXPECT_FALSE(humanoid.puppet->IsAlive());
    StepSeconds(0.2f);
    EXPECT_EQ(humanoid.puppet->IsAlive(), !GetParam().dies);
}

INSTANTIATE_TEST_SUITE_P(Health, BlowTest,
                         ::testing::Values(Blow{"Default200", 200, true}, Blow{"Tough1000", 1000, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The helmet hangs under the head muscle's target, and pulling it must detach it from there. The
// enemy keeps all 200 health and its footing because only the armour is driven.
TEST_F(BodyPartTest, PulledArmourComesLooseAndFliesToTheOtherEndWithoutHurting) {
    Armor* armor = nullptr;
    MakeEnemy(200, [&] {
        platform::SceneObject* helmet = Make("Helmet", &humanoid.puppet->GetMuscle(kHead).target->GetTransform());
        helmet->GetTransform().SetPosition({0, 1.9f, 0});
        helmet->AddComponent<platform::SphereCollider>()->radius = 0.15f;
        auto* body = helmet->AddComponent<platform::RigidBody>();
        // Kinematic keeps physics from moving the helmet while it is worn. The pull has to clear
        // this, or the loose helmet could not fly.
        body->isKinematic = true;
        armor = helmet->AddComponent<Armor>();
    });
    platform::Transform& wall = MakeTarget({0, 1.9f, 10});
    RopeView* view = MakeView(wall);
    Hook(*armor);
    armor->Magnetic(DataTo(wall, nullptr, view));
    EXPECT_EQ(armor->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(armor->Rigidbody()->isKinematic);
    ASSERT_TRUE(StepUntil([&] { return !view->Enabled(); }, 3.0f));
    EXPECT_LT(platform::Distance(armor->HookPoint(), wall.Position()), 5.0f);
    EXPECT_FLOAT_EQ(actor->Health(), 200);
    EXPECT_TRUE(humanoid.puppet->IsAlive());
}

// The explosion's own 30 comes off directly, 200 to 170, and the enemy is not knocked down as it
// is by a thrown object.
TEST_F(BodyPartTest, HipsTakeAnExplosionsDamageOnlyAndAHeadNamesItsMesh) {
    MakeStandardEnemy(200);
    hipPart->BlowUp(BlowUpData({0, 0, 1}, 10, 5, 30));
    EXPECT_FLOAT_EQ(actor->Health(), 170);
    EXPECT_TRUE(humanoid.puppet->IsAlive());
    EXPECT_EQ(head->meshParent(), nullptr) << "not authored";
}

TEST_F(BodyPartTest, GetChildMuscleListsTheOwnMuscleThenThoseBelowIt) {
    MakeStandardEnemy(200);
    const auto muscles = chest->GetChildMuscle();
    // One entry for the spine itself plus one for each child index; the spine must come first.
    ASSERT_EQ(muscles.size(), 1 + humanoid.puppet->GetMuscle(kSpine).children.size());
    EXPECT_EQ(muscles[0]->rigidbody.Get(), Body(kSpine));
    EXPECT_EQ(muscles[1]->rigidbody.Get(), Body(kHead));
}

}  // namespace
}  // namespace tethrix::testing
