/*
 * Checks how arms and legs come off an enemy, and what their loss costs it. A pull, blast or
 * thrown object on a forearm, hand, shin or foot is passed to the root part it is linked to, which
 * takes the whole limb off. AliveBodyPart then counts the loss and raises its events, and the
 * actor reacts to those, dying at the second lost limb. Several tests compare one recorded event
 * list, because the order of loss, damage and death is part of the behaviour. The last test runs
 * the counter alone, without a world.
 */
#include "BodyPartFixture.h"

#include "bodyparts/AliveBodyPart.h"
#include "bodyparts/FootPart.h"
#include "bodyparts/HandPart.h"
#include "bodyparts/RootFoot.h"
#include "bodyparts/RootHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tethrix::testing {
namespace {

using namespace platform;  // the humanoid's muscle names

// HandPart and FootPart link to their root as a template would.
class LinkedHand : public HandPart {
public:
    void Link(RootHand* root) { _rootHand = root; }
};
// Exposes the link to the root, which the tests have to set by hand.
class LinkedFoot : public FootPart {
public:
    void Link(RootFoot* root) { _rootFoot = root; }
};
// The side has to be settable, because it decides which hand event a lost arm raises.
class SidedHand : public RootHand {
public:
    void SetLeft(bool left) { isLeft = left; }
};
class SidedFoot : public RootFoot {
public:
    void SetLeft(bool left) { isLeft = left; }
};

// The left leg is not given any limb parts, so leg tests use the right one.
class LimbTest : public BodyPartFixture {
protected:
    /// An enemy with both arms and both legs as limbs; `table` tunes its damage table before creation.
    template <class Table>
    void MakeLimbedEnemy(float health, Table&& table) {
        // The table is adjusted before the first limb part is added, so the parts never see the
        // untuned values.
        MakeEnemy(health, [&] {
            table(actor->Table());
            rightArm = AddPart<SidedHand>(kUpperArmRight);
            leftArm = AddPart<SidedHand>(kUpperArmLeft);
            leftArm->SetLeft(true);
            rightLeg = AddPart<SidedFoot>(kThighRight);
            rightForearm = AddPart<LinkedHand>(kForearmRight);
            // Forearm and hand share one root, so a pull on either counts toward the same arm.
            rightForearm->Link(rightArm);
            rightHand = AddPart<LinkedHand>(kHandRight);
            rightHand->Link(rightArm);
            rightShin = AddPart<LinkedFoot>(kShinRight);
            rightShin->Link(rightLeg);
            rightFoot = AddPart<LinkedFoot>(kFootRight);
            rightFoot->Link(rightLeg);
        });
        AliveBodyPart& limbs = actor->Limbs();
        limbs.OnRightHandDisconnected.Add([this] { events.push_back("right hand off"); });
        limbs.OnLeftHandDisconnected.Add([this] { events.push_back("left hand off"); });
        limbs.OnDisconnecedLeg.Add([this] { events.push_back("leg off"); });
        limbs.OnFootHit.Add([this](bool left) { events.push_back(left ? "left foot hit" : "right foot hit"); });
        limbs.OnDisconnectedTwoPart.Add([this] { events.push_back("two parts"); });
        // Registered after the actor was built, so the actor's own listeners run before these. The
        // expected event orders rely on that.
        actor->OnGetDamage.Add([this] { events.push_back("hit"); });
        actor->OnDead().Add([this] { events.push_back("dead"); });
        StepSeconds(0.3f);
    }

    /// Pulls `part` toward a wall point far in front, as the second rope of a pair does.
    void Pull(BodyPart& part) {
        // Created on first use and kept, so repeated pulls in a test go toward the same point.
        if (!wall) wall = &MakeTarget({0, 1, 12});
        Hook(part);
        part.Magnetic(DataTo(*wall));
    }

    SidedHand* rightArm = nullptr;
    SidedHand* leftArm = nullptr;
    SidedFoot* rightLeg = nullptr;
    LinkedHand* rightForearm = nullptr;
    LinkedHand* rightHand = nullptr;
    LinkedFoot* rightShin = nullptr;
    LinkedFoot* rightFoot = nullptr;
    Transform* wall = nullptr;
    std::vector<std::string> events;
};

// The arm costs 100 of 200 health. The leg is the second lost limb and kills the enemy through the
// count, so no hit is recorded for it.
TEST_F(LimbTest, TheSecondLostLimbKillsBeforeTheLegsDamageLands) {
    MakeLimbedEnemy(200, [](DamageData&) {});
    Pull(*rightForearm);
    EXPECT_TRUE(rightArm->IsLimbDisconnected());
    EXPECT_TRUE(humanoid.puppet->IsSevered(kHandRight));
    EXPECT_FLOAT_EQ(actor->Health(), 100);
    EXPECT_FALSE(actor->GetAliveBodyPart().IsRightHandAlive());
    EXPECT_EQ(actor->GetAliveBodyPart().handCount, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"right hand off", "hit"}));
    EXPECT_FALSE(actor->CheckContainsBodyPart(*rightHand)) << "the arm's parts left the actor";

    // Cleared so that the next comparison holds the leg's events alone.
    events.clear();
    Pull(*rightShin);
    EXPECT_TRUE(rightLeg->IsLimbDisconnected());
    EXPECT_TRUE(actor->IsActorDead());
    // The actor listens first and dies; the leg's 9999 then reaches a dead enemy and is ignored.
    EXPECT_EQ(events, (std::vector<std::string>{"leg off", "dead", "two parts"}));

    // A third limb still comes off the dead enemy and is counted, but the event for two parts must
    // not repeat.
    Pull(*leftArm);
    EXPECT_EQ(actor->GetAliveBodyPart().DisconnectPartCount(), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "two parts"), 1);
}

struct LimbCount {
    const char* name;
    std::int32_t hands;
    std::int32_t feet;
    // Selects both the part that is pulled and the root that is examined.
    bool leg;                              ///< pull the shin rather than the forearm
    std::vector<std::string> firstPulls;  ///< events of every pull before the one that takes the limb off
    int pullsToTakeOff;
};
void PrintTo(const LimbCount& param, std::ostream* os) { *os << param.name; }

class LimbCountTest : public LimbTest, public ::testing::WithParamInterface<LimbCount> {};

// With a count of 3, pulls one and two merely hurt and the third removes the arm. With a count of
// 1 the loop is skipped and the first pull removes the limb. The huge health keeps the enemy alive
// through all of it, including the 9999 a leg costs.
TEST_P(LimbCountTest, TheLimbStaysOnForItsTableCountLessOneThenComesOff) {
    const LimbCount& limb = GetParam();
    MakeLimbedEnemy(100000, [&](DamageData& table) {
        table.HandAmountMagneticBeforeDicsonnect = limb.hands;
        table.FootAmountMagneticBeforeDicsonnect = limb.feet;
    });
    // The casts give both branches of the conditional a common base type; unrelated pointer
    // targets would not compile.
    BodyPart& part = limb.leg ? static_cast<BodyPart&>(*rightShin) : *rightForearm;
    RootLimbPart& root = limb.leg ? static_cast<RootLimbPart&>(*rightLeg) : *rightArm;
    for (int pull = 1; pull < limb.pullsToTakeOff; ++pull) {
        events.clear();
        Pull(part);
        EXPECT_EQ(events, limb.firstPulls) << "pull " << pull;
        EXPECT_FALSE(root.IsLimbDisconnected());
    }
    events.clear();
    Pull(part);
    EXPECT_TRUE(root.IsLimbDisconnected());
    EXPECT_EQ(events, (std::vector<std::string>{limb.leg ? "leg off" : "right hand off", "hit"}));
    const float healthAfter = actor->Health();
    // The limb is already gone, so this pull must find nothing left to charge for.
    Pull(part);
    EXPECT_FLOAT_EQ(actor->Health(), healthAfter) << "a limb comes off once";
}

// The expected events of the earlier pulls are empty for a count of 1 because there are none. A
// leg that stays on also reports a foot hit, after the damage.
INSTANTIATE_TEST_SUITE_P(
    Table, LimbCountTest,
    ::testing::Values(LimbCount{"DefaultArm", 1, 1, false, {}, 1}, LimbCount{"DefaultLeg", 1, 1, true, {}, 1},
                      LimbCount{"ArmOfThree", 3, 1, false, {"hit"}, 3},
                      LimbCount{"LegOfTwo", 1, 2, true, {"hit", "right foot hit"}, 2}),
    [](const auto& param) { return std::string(param.param.name); });

// Each pull costs 100, so the second brings 200 down to 0 before the third, which would remove the
// arm, can happen.
TEST_F(LimbTest, AnArmOfThreePullsKillsA200EnemyOnTheSecondPull) {
    MakeLimbedEnemy(200, [](DamageData& table) { table.HandAmountMagneticBeforeDicsonnect = 3; });
    Pull(*rightHand);
    EXPECT_FLOAT_EQ(actor->Health(), 100);
    Pull(*rightHand);
    EXPECT_TRUE(actor->IsActorDead());
    EXPECT_FALSE(rightArm->IsLimbDisconnected());
}

// The same pair of parts is tried in both directions. The hand knows its root and refuses a rope
// that ends on it, while the root accepts a rope that ends on its own hand and loses the arm.
TEST_F(LimbTest, AHandRefusesAPullTowardItsOwnArmButTheUpperArmHasNoSuchVeto) {
    MakeLimbedEnemy(1000, [](DamageData&) {});
    Transform& onUpperArm = Make("Magnetic Point", &Body(kUpperArmRight)->GetTransform())->GetTransform();
    RopeView* view = MakeView(onUpperArm);
    Hook(*rightHand);
    rightHand->Magnetic(DataTo(onUpperArm, Body(kUpperArmRight), view));
    EXPECT_FALSE(rightArm->IsLimbDisconnected());
    EXPECT_FALSE(view->Enabled()) << "refused: the rope is hidden";
    EXPECT_FLOAT_EQ(actor->Health(), 1000);

    Transform& onHand = Make("Magnetic Point", &Body(kHandRight)->GetTransform())->GetTransform();
    Hook(*rightArm);
    rightArm->Magnetic(DataTo(onHand, Body(kHandRight)));
    EXPECT_TRUE(rightArm->IsLimbDisconnected());
}

// The shin is hit first and takes the leg off through the root. The root's own turn then adds
// nothing, and the foot still raises its request, which makes three in total.
TEST_F(LimbTest, AnExplosionOverThreePartsOfALegTakesItOffOnce) {
    MakeLimbedEnemy(100000, [](DamageData&) {});
    int requests = 0;
    for (DisconnectedPart* part : std::vector<DisconnectedPart*>{rightLeg, rightShin, rightFoot})
        part->OnDisconnect.Add([&] { ++requests; });
    // Centred one unit behind the shin and well inside the blast's reach, so that all three parts
    // are affected.
    const BlowUpData blast(Body(kShinRight)->Position() + Vector3{0, 0, -1}, 10, 4, 50);
    for (DisconnectedPart* part : std::vector<DisconnectedPart*>{rightShin, rightLeg, rightFoot}) part->BlowUp(blast);
    EXPECT_TRUE(rightLeg->IsLimbDisconnected());
    // The single hit is the price of the lost leg.
    EXPECT_EQ(events, (std::vector<std::string>{"leg off", "hit"})) << "no damage of the explosion's own";
    EXPECT_EQ(requests, 3) << "the shin's and the foot's own requests, and the root detaching once";
    EXPECT_EQ(actor->GetAliveBodyPart().LegCount(), 1);
    // A force shows in the velocity only after a physics step, so one is run before reading it.
    FixedSteps(1);
    EXPECT_GT(Body(kShinRight)->Velocity().y, 1.0f) << "the severed leg is thrown up by the blast";
}

// The cost of 9999 far exceeds 1000 health, and the result is clamped to 0 instead of going
// negative.
TEST_F(LimbTest, AThrownObjectOnALimbTakesItOffAndKnocksTheEnemyDown) {
    MakeLimbedEnemy(1000, [](DamageData&) {});
    rightFoot->TossDamage(TossDamageData({0, 0, 1}, {}, 100));
    EXPECT_TRUE(rightLeg->IsLimbDisconnected());
    EXPECT_FLOAT_EQ(actor->Health(), 0);
    EXPECT_TRUE(actor->IsActorDead()) << "a lost leg costs 9999";
}

// Both counts start at 2 and stop at 0, so the third hand and the third leg call are ignored and
// the total is 4. Losing the left side twice uses up the hand count while the right hand is still
// marked alive.
TEST(AliveBodyPart, CountsDownOnlyAndRaisesEachEventAfterTheCountsChanged) {
    AliveBodyPart limbs;
    std::vector<std::string> events;
    limbs.OnLeftHandDisconnected.Add([&] { events.push_back("left " + std::to_string(limbs.handCount)); });
    limbs.OnRightHandDisconnected.Add([&] { events.push_back("right " + std::to_string(limbs.handCount)); });
    limbs.OnAllHandDisconnected.Add([&] { events.push_back("all hands"); });
    limbs.OnAllLegDisconnected.Add([&] { events.push_back("all legs"); });
    limbs.OnDisconnecedLeg.Add([&] { events.push_back("leg " + std::to_string(limbs.LegCount())); });
    limbs.OnDisconnectedTwoPart.Add([&] { events.push_back("two"); });

    limbs.HandDisconnect(true);
    limbs.HandDisconnect(true);  // the same side again: counted, no side event
    limbs.HandDisconnect(false);  // no arm counted any more
    limbs.LegDisconnect();
    limbs.LegDisconnect();
    limbs.LegDisconnect();
    // The numbers are read inside the handlers, so "left 1" proves that the count had already
    // dropped from 2 when the event was raised.
    EXPECT_EQ(events, (std::vector<std::string>{"left 1", "all hands", "two", "leg 1", "leg 0", "all legs"}));
    EXPECT_EQ(limbs.DisconnectPartCount(), 4);
    EXPECT_FALSE(limbs.IsLeftHandAlive());
    EXPECT_TRUE(limbs.IsRightHandAlive());
}

}  // namespace
}  // namespace tethrix::testing
