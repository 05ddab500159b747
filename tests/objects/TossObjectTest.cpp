/*
 * Follows thrown crates from the pool through flight, pull or breakage and back into the pool.
 * GetTossObject hands one out and Fly starts it; Magnetic replaces the flight with a pull, and
 * EndToss breaks the object wherever it is. However a throw ends, IsInPlay turns false, and that
 * is what the tests wait for. The boss flag of Fly selects the behaviour, and a boss throw keeps
 * flying when it is hooked and can carry the player. The idle count of the pool shows whether
 * objects came back exactly once.
 */
#include "objects/DefaultTossBehaviour.h"
#include "objects/LinkTossBehaviour.h"
#include "objects/TossObject.h"
#include "objects/TossPresenterFixture.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "player/Player.h"
#include "rope/RopeController.h"
#include "route/LinkPoint.h"
#include "route/WaveController.h"

#include <functional>

namespace tethrix {
namespace {

using platform::Vector3;

class TossObjectTest : public testing::PhysicsTestWorld {
protected:
    TossObjectTest() : content(GAME_CONTENT_DIR) {
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        player = Make("Player")->AddComponent<Player>();
        player->health = 100;
        player->GetTransform().SetPosition({0, 1, 0});
        presenter = testing::MakeCratePresenter(world, content);
    }

    /// A crate from the pool thrown from 5 units ahead so that it lands `miss` units beside the player.
    TossObject* Throw(float miss, bool boss = false) {
        TossObject* object = presenter->GetTossObject();
        // Adds a handler on each call and removes none. Tests that read `returns` throw an object
        // only once, so one return counts as one.
        object->OnReturnedToPool.Add([this] { ++returns; });
        Step();
        object->Fly({miss, 1, 5}, {miss, 1, -1}, boss);
        return object;
    }

    int Idle() const { return presenter->Pool()->IdleCount(); }

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so nothing is stepped if it already holds. The
        // call after the loop gives the result when time runs out.
        for (float t = 0; t < seconds && !done(); t += kFrame) Step();
        return done();
    }

    platform::ContentLibrary content;
    Player* player = nullptr;
    TossObjectPresenter* presenter = nullptr;
    int returns = 0;
};

TEST_F(TossObjectTest, ALandingNearerThanThreeUnitsHurtsByItsDamageAndOnlyBeforeTheNextWave) {
    struct Case {
        float miss;
        bool nextWave;
        float health;
    };
    // 2.9 and 3.0 stand on either side of the limit, which is itself harmless. A hit costs 35, so
    // 100 drops to 65. The last case is near enough to hurt but lands after the wave has changed.
    for (const Case c : {Case{2.9f, false, 65}, Case{3.0f, false, 100}, Case{1.0f, true, 100}}) {
        player->health = 100;
        TossObject* object = Throw(c.miss);
        // Raised while the crate is in the air: it still ends its flight and returns to the pool,
        // but does no damage.
        if (c.nextWave) WaveController::Instance().OnNextWave.Raise();
        ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 10)) << c.miss;
        EXPECT_FLOAT_EQ(player->Health(), c.health) << c.miss << " " << c.nextWave;
        EXPECT_FALSE(object->Object().ActiveSelf());
    }
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
}

TEST_F(TossObjectTest, TheObjectEntersItsPoolOncePerHandOut) {
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    // A miss of 5 is outside the 3 units that hurt, so only the pool is at stake here.
    TossObject* object = Throw(5);
    StepSeconds(1);
    // Broken in flight by another pulled object, then ended again by the second of two contacts.
    object->EndToss();
    object->EndToss();
    // If the second call returned the object again, the pool would hold it twice and could hand it
    // to two throws at once.
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    StepSeconds(8);  // the flight would have landed by now
    EXPECT_EQ(returns, 1) << "a broken object's flight ran its landing";
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    EXPECT_NE(object->LastShards(), nullptr);
}

TEST_F(TossObjectTest, AnEmptyPoolGrowsByFive) {
    for (int i = 0; i < TossObjectPresenter::kPrewarmCount; ++i) ASSERT_NE(presenter->GetTossObject(), nullptr);
    EXPECT_EQ(Idle(), 0);
    EXPECT_NE(presenter->GetTossObject(), nullptr);
    // The pool was empty, so it made five and handed out one: 5 - 1 = 4.
    EXPECT_EQ(Idle(), 4);
}

TEST_F(TossObjectTest, APullWithNoHookOfThisFlightSteersByTheObjectsCentre) {
    struct Case {
        bool hooked;
        bool spins;
    };
    // Without InitMagnetic the pull acts at the centre and causes no spin. A hook at {0.4, 0.4, 0}
    // is off centre, so the same pull also turns the object.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        TossObject* object = Throw(8);
        Step();
        platform::SceneObject* target = Make("Magnetic Point");
        target->GetTransform().SetPosition(object->GetTransform().Position() + Vector3{0, 0, 10});
        if (c.hooked) object->InitMagnetic(MagneticPointData(object->GetTransform(), {0.4f, 0.4f, 0}));
        object->Magnetic(MagneticData(nullptr, target->GetTransform(), target->GetTransform(), {0, 0, 0}, {}));
        EXPECT_FALSE(object->IsFlying());
        // Read before any step, so Magnetic itself has to set the speed.
        EXPECT_NEAR(platform::Length(object->Body()->Velocity()), DefaultTossBehaviour::kPullSpeed, 0.5f);
        EXPECT_EQ(platform::Length(object->Body()->AngularVelocity()) > 0.1f, c.spins) << c.hooked;
        ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 3));
    }
}

TEST_F(TossObjectTest, ABossThrowThenAnOrdinaryOneSwapsTheBehaviour) {
    TossObject* object = Throw(8, true);
    EXPECT_NE(dynamic_cast<LinkTossBehaviour*>(object->Behaviour()), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 10));
    // The pool need not return the same object first, so they are drawn until it turns up. The
    // assertion above matters: if the object had not come back, the pool would keep growing and
    // the loop would not end.
    TossObject* again = presenter->GetTossObject();
    while (again != object) again = presenter->GetTossObject();
    Step();
    // The object still holds the behaviour of its boss throw, which Fly has to replace because the
    // flag is now false.
    object->Fly({8, 1, 5}, {8, 1, -1}, false);
    EXPECT_NE(dynamic_cast<DefaultTossBehaviour*>(object->Behaviour()), nullptr);
}

TEST_F(TossObjectTest, TwoPulledObjectsThatTouchBreakOnceEach) {
    TossObject* a = Throw(6);
    TossObject* b = Throw(-6);
    int brokeA = 0, brokeB = 0;
    a->OnEndToss.Add([&] { ++brokeA; });
    b->OnEndToss.Add([&] { ++brokeB; });
    platform::SceneObject* left = Make("Left");
    platform::SceneObject* right = Make("Right");
    left->GetTransform().SetPosition({-30, 3, 4});
    right->GetTransform().SetPosition({30, 3, 4});
    // Each is pulled at the other's side: they meet halfway.
    a->GetTransform().SetPosition({1, 3, 4});
    b->GetTransform().SetPosition({-1, 3, 4});
    a->Magnetic(MagneticData(nullptr, left->GetTransform(), left->GetTransform(), {0, 0, 0}, {}));
    b->Magnetic(MagneticData(nullptr, right->GetTransform(), right->GetTransform(), {0, 0, 0}, {}));
    ASSERT_TRUE(StepUntil([&] { return !a->IsInPlay() && !b->IsInPlay(); }, 2));
    // Both objects take part in the contact, so either could be ended twice. The counts of 1 show
    // that the second end does nothing.
    EXPECT_EQ(brokeA, 1);
    EXPECT_EQ(brokeB, 1);
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
}

// A boss's throw carries the player once the first rope of a pair hooks it and
// its 0.5 s turn is done; landing or breaking during the turn leaves the player
// under its own parent, never under an object back in the pool.
TEST_F(TossObjectTest, ABossThrowCarriesThePlayerOnlyIfItIsStillInPlayAfterItsTurn) {
    struct Case {
        bool firstRope;
        bool breaksDuringTurn;
        bool carried;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        // Starts each case with the player under its own parent, whatever the case before left
        // behind.
        player->Reparent();
        TossObject* object = presenter->GetTossObject();
        // Objects are reused, so one from the pool may still have the LinkPoint that an earlier
        // case added.
        if (!object->GetComponent<LinkPoint>()) object->Object().AddComponent<LinkPoint>();
        Step();
        // Thrown from 20 units ahead instead of 5, so that the flight outlasts the 0.7 s stepped
        // below.
        object->Fly({8, 1, 20}, {8, 1, -1}, true);
        if (c.firstRope)
            RopeController::Instance().TrailRopeInHand();
        else
            RopeController::Instance().TrailRopeOutHand();
        object->InitMagnetic(MagneticPointData(object->GetTransform(), {0, 0, 0}));
        // 0.2 s is inside the turn of 0.5 s, so a break here interrupts it. The second wait brings
        // the total to 0.7 s, after the turn would be done.
        StepSeconds(0.2f);
        if (c.breaksDuringTurn) object->EndToss();
        StepSeconds(0.5f);
        const platform::Transform* parent = player->GetTransform().Parent();
        EXPECT_EQ(parent == &object->GetTransform(), c.carried) << c.firstRope << c.breaksDuringTurn;
        EXPECT_EQ(object->IsFlying(), !c.breaksDuringTurn) << "a pull of a boss throw does not stop it";
        // Returns the crate if it is still flying. In the case that broke, this is a second call
        // and has no effect.
        object->EndToss();
    }
}

}  // namespace
}  // namespace tethrix
