/*
 * Flies helicopters in a physics world and checks how they end. A player's helicopter is hooked
 * through its part and pulled at an enemy, where it strikes and breaks, or paired with a limb,
 * which it tears off and carries away. The boss tests run a squadron through its stages of hidden,
 * flying in, waiting, diving and crashing, and count the wins that follow. Each scene is built
 * between BeginConstruction and EndConstruction, then stepped, and the tests poll state with a
 * time limit.
 */
#include "bodyparts/BodyPartFixture.h"  // the enemy fixture of the body-part tests

#include "bodyparts/HipBodyPart.h"
#include "bodyparts/RootHand.h"
#include "fx/Rotator.h"
#include "fx/ThemeChanger.h"
#include "fx/ThemeDatas.h"
#include "helicopter/BossHelicopter.h"
#include "helicopter/Helicopter.h"
#include "helicopter/HelicopterKillBehaviour.h"
#include "helicopter/HelicopterPart.h"
#include "objects/ObjectsTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/shatter/ShatterTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tethrix::testing {
namespace {

using namespace platform;  // the humanoid's muscle names

class HelicopterTest : public BodyPartFixture {
protected:
    HelicopterTest() {
        // The types are registered before the wreck template is loaded, because a template can
        // name just those component types the registry knows.
        platform::ComponentRegistry::Instance().RegisterAll({platform::RegisterShatterTypes, RegisterObjectsTypes});
        wreck = level.LoadTemplate("templates/helicopter_broken.json");
        // The wreck's pieces ask the fog for its height, and the fog follows the themes.
        Make("Themes")->AddComponent<ThemeChanger>()->_themeDatas = level.Load<ThemeDatas>("config/themes.json");
    }

    /// A hovering helicopter at `position`, facing +Z, with a rotor and one hookable part.
    Helicopter* MakeHelicopter(const Vector3& position, Quaternion rotation = kIdentity) {
        // The references to the hull and the wreck are set after AddComponent, so construction is
        // held open until they are in place; the Step then runs the first frame.
        world.BeginConstruction();
        SceneObject* root = Make("Helicopter");
        root->GetTransform().SetPositionAndRotation(position, rotation);
        auto* body = root->AddComponent<RigidBody>();
        // Gravity does not move a kinematic body, so the helicopter hovers until it is pulled or
        // let go.
        body->isKinematic = true;
        body->mass = 5;
        SceneObject* hull = Make("Body", &root->GetTransform());
        hull->AddComponent<BoxCollider>()->size = {1.2f, 1.0f, 2.4f};
        hull->AddComponent<HelicopterPart>();
        Make("Rotor", &hull->GetTransform())->AddComponent<Rotator>()->angle = {0, 720, 0};
        auto* helicopter = root->AddComponent<Helicopter>();
        helicopter->helicopterBody = hull;
        helicopter->tossShardLogicPrefab = wreck;
        world.EndConstruction();
        Step();
        return helicopter;
    }

    // Dereferences the result unchecked, so it suits helicopters that carry a HelicopterPart, as
    // those from MakeHelicopter do.
    static HelicopterPart& PartOf(Helicopter& helicopter) {
        return *helicopter.GetComponentInChildren<HelicopterPart>();
    }

    /// The "Magnetic Point" a rope that landed on the collider at `hit` leaves there.
    Transform& MarkerOn(Transform& hit) {
        // Parented to the hit collider, so the marker follows it as it moves, and placed at its
        // centre in world space.
        SceneObject* point = Make("Magnetic Point", &hit);
        point->GetTransform().SetPosition(hit.Position());
        return point->GetTransform();
    }

    /// Hooks the helicopter's part and pulls it toward what `data` describes, as a rope pair does.
    static void Pull(Helicopter& helicopter, const MagneticData& data) {
        HelicopterPart& part = PartOf(helicopter);
        // The part is hooked first, at its own origin, and then pulled, in the order the game's
        // rope would do it.
        part.InitMagnetic(MagneticPointData(part.GetTransform(), {0, 0, 0}));
        part.Magnetic(data);
    }

    platform::TemplateRef wreck;
};

TEST_F(HelicopterTest, PulledIntoAnEnemyItFliesThereStrikesAndBreaks) {
    HipBodyPart* hip = nullptr;
    // The callback adds the part while the enemy is being built, so hip is set once MakeEnemy
    // returns.
    MakeEnemy(2000, [&] { hip = AddPart<HipBodyPart>(kHips); });
    Helicopter* helicopter = MakeHelicopter({0, 3, 14});
    Pull(*helicopter, DataTo(MarkerOn(hip->GetTransform()), hip->Rigidbody()));

    StepSeconds(0.4f);
    EXPECT_TRUE(helicopter->Object().ActiveSelf()) << "still far from the enemy after the grace time";
    EXPECT_FALSE(helicopter->GetComponentInChildren<Rotator>()->Enabled()) << "the rotors stop";

    ASSERT_TRUE(StepUntil([&] { return !helicopter->Object().ActiveSelf(); }, 3.0f));
    // A deactivated object keeps its transform, so the position still tells where it broke. It set
    // out 14 units along Z, well outside the limit of 4.
    EXPECT_LT(Distance(helicopter->GetTransform().Position(), hip->Rigidbody()->Position()), 4.0f)
        << "it broke at the enemy, not where it started";
    // An upper bound, so further damage on top of the toss does not fail the test.
    EXPECT_LE(actor->Health(), 2000 - actor->Table().TossDamage) << "the enemy was struck";
}

TEST_F(HelicopterTest, APulledHelicopterBreaksOnAnythingButLayerEight) {
    struct Case {
        int layer;
        bool breaks;
    };
    for (const Case c : {Case{0, true}, Case{8, false}}) {
        SceneObject* roof = MakeBox("Roof", {0, 1, 30}, {4, 0.4f, 4}, 0, c.layer);
        // The hull is 1 unit high, so its underside starts at 2.0 and has a short fall to the
        // roof, well within the second that follows.
        Helicopter* helicopter = MakeHelicopter({0, 2.5f, 30});
        helicopter->PrepareToMagnetic();  // falls onto the roof below it
        StepSeconds(1.0f);
        EXPECT_EQ(!helicopter->Object().ActiveSelf(), c.breaks) << "layer " << c.layer;
        world.Destroy(roof);
        world.Destroy(&helicopter->Object());
        // Lets the removals take effect before the next case builds its roof and helicopter in the
        // same place.
        Step();
    }
}

TEST_F(HelicopterTest, PairedWithALimbItTearsItOffAndFliesAwayStillBobbing) {
    RootHand* arm = nullptr;
    MakeEnemy(2000, [&] { arm = AddPart<RootHand>(kUpperArmRight); });
    int handsOff = 0;
    actor->Limbs().OnRightHandDisconnected.Add([&] { ++handsOff; });
    // Turned away from the enemy's axis, so flying ahead shows as a change in x and cannot be
    // mistaken for a pull along Z.
    Helicopter* helicopter = MakeHelicopter({0, 4, 8}, Euler(0, 90, 0));  // facing +X
    Transform& heliMarker = MarkerOn(PartOf(*helicopter).GetTransform());
    Hook(*arm);
    // Both sides of the pair are given their target: the arm the helicopter's marker, then the
    // helicopter the arm's. It is this pairing with a limb that makes it fly off instead of
    // striking.
    arm->Magnetic(DataTo(heliMarker, helicopter->GetComponent<RigidBody>()));  // the head rope's thing first
    Pull(*helicopter, DataTo(MarkerOn(arm->GetTransform()), arm->Rigidbody()));

    EXPECT_EQ(handsOff, 1) << "an upper arm comes off at once";
    const float x0 = helicopter->GetTransform().Position().x;
    StepSeconds(1.0f);
    EXPECT_NEAR(helicopter->GetTransform().Position().x - x0, 10.0f, 0.5f) << "10 units a second ahead";
    EXPECT_TRUE(helicopter->GetComponentInChildren<Rotator>()->Enabled());
    // With collision checks off, it does not break on what it touches while carrying the limb.
    EXPECT_FALSE(helicopter->CanCheckCollision());

    // Far off, it breaks apart and lets the limb go: nothing is dragged away for good.
    ASSERT_TRUE(StepUntil([&] { return !helicopter->Object().ActiveSelf(); }, Helicopter::kFlyAwaySeconds));
    // Taken at the moment of the break, so a lower value half a second later shows that nothing
    // holds the limb any more.
    const float y = arm->Rigidbody()->Position().y;
    StepSeconds(0.5f);
    EXPECT_LT(arm->Rigidbody()->Position().y, y) << "the limb falls once the helicopter is gone";
}

class BossHelicopterTest : public HelicopterTest {
protected:
    /// A squadron of `count` boss helicopters 20 units behind the enemy, aimed at `targets`.
    HelicopterKillBehaviour* MakeSquadron(int count, std::vector<RigidBody*> targets) {
        world.BeginConstruction();
        SceneObject* root = Make("Kill");
        std::vector<Handle<BossHelicopter>> helicopters;
        for (int i = 0; i < count; ++i) {
            // Three helicopters stand at x = -4, 0 and 4, so they start side by side without
            // overlapping.
            SceneObject* h = MakeBox("BossHelicopter", {-4.0f + 4.0f * i, 8, -20}, {1, 1, 2}, 5);
            helicopters.emplace_back(h->AddComponent<BossHelicopter>());
            helicopters.back()->tossShardLogicPrefab = wreck;
        }
        auto* kill = root->AddComponent<HelicopterKillBehaviour>();
        kill->_helicopters = helicopters;
        // The list may be shorter than the squadron: the first test below gives three helicopters
        // one target.
        for (RigidBody* t : targets) kill->helicopterTargets.emplace_back(t);
        world.EndConstruction();
        Step();
        return kill;
    }

    void StartPlay() {
        GameLoop::Instance().StartGame();
        // The handler adds to a member of the fixture, so it can still run after StartPlay has
        // returned.
        GameLoop::Instance().OnWinGame.Add([this] { ++wins; });
    }

    int wins = 0;
};

TEST_F(BossHelicopterTest, TheSquadronFliesInHoversUntilAllArriveThenDivesAndTheFirstCrashWins) {
    HipBodyPart* hip = nullptr;
    MakeEnemy(100000, [&] { hip = AddPart<HipBodyPart>(kHips); });
    StartPlay();
    HelicopterKillBehaviour* kill = MakeSquadron(3, {hip->Rigidbody()});
    for (const Handle<BossHelicopter>& h : kill->_helicopters) EXPECT_FALSE(h->Object().ActiveSelf());

    kill->Kill();
    StepSeconds(1.1f);
    for (const Handle<BossHelicopter>& h : kill->_helicopters) EXPECT_TRUE(h->Object().ActiveSelf());
    EXPECT_EQ(kill->WaitingCount(), 0) << "20 units away, none has arrived yet";

    ASSERT_TRUE(StepUntil([&] { return kill->WaitingCount() == 3; }, 5.0f)) << "the squadron flies in";
    // The arrival of the last one is seen in one step and the dive begins by the next, hence the
    // extra step before the check.
    Step();
    for (const Handle<BossHelicopter>& h : kill->_helicopters) EXPECT_TRUE(h->IsDiving());

    ASSERT_TRUE(StepUntil([&] { return kill->HasBlownUp(); }, BossHelicopter::kDiveSeconds + 0.5f));
    EXPECT_EQ(wins, 0) << "the win comes a second after the first crash";
    StepSeconds(1.1f);
    EXPECT_EQ(wins, 1);
    // Gives the other two time to finish their dives, so a win raised per crash would show here as
    // 2 or 3.
    StepSeconds(BossHelicopter::kDiveSeconds);
    EXPECT_EQ(wins, 1) << "later crashes do not win again";
}

TEST_F(BossHelicopterTest, ADiveAtATargetThatTakesNoBlowStillEndsTheLevel) {
    StartPlay();
    // A crate high in the air: nothing to strike and nothing in the way of the dive.
    RigidBody* crate = MakeBox("Crate", {0, 30, 0}, {1, 1, 1}, 1)->GetComponent<RigidBody>();
    // Kinematic, so the target stays up at 30 instead of falling.
    crate->isKinematic = true;
    HelicopterKillBehaviour* kill = MakeSquadron(1, {crate});
    kill->Kill();
    // The limit has to cover the flight in, the whole dive and the second between the crash and
    // the win.
    ASSERT_TRUE(StepUntil([&] { return wins == 1; }, 12.0f));
    EXPECT_FALSE(kill->_helicopters[0]->Object().ActiveSelf()) << "it crashed";
}

}  // namespace
}  // namespace tethrix::testing
