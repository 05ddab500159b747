/*
 * Fires ropes through the fixture's level and checks how RopeController pairs them. A head rope
 * opens a view from its model to the hand, the next rope becomes its trail and takes over that
 * view's far end, and once both have landed the hooked things are pulled toward the other rope's
 * magnetic point. The tests differ mainly in the order of Fire, Land and Step, because the role
 * changes at firing while the connection waits for the landings. That role is static, so each test
 * relies on the fixture's constructor to reset it to head.
 */
#include "rope/RopeFixture.h"

#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::RopeFixture;
using tethrix::testing::TestPullable;

namespace {

using RopeController_ = RopeFixture;

TEST_F(RopeController_, ThreeRopesInARowAreHeadTrailHead) {
    TestPullable* slow = level.MakePullable("Slow", {-2, 1.4f, 8});
    slow->speed = 0.5f;  // still on its way when the third rope flies
    level.MakeWall("Wall", {2, 1.4f, 8});

    Rope* first = Fire({-2, 1.4f, 8});
    ASSERT_NE(first, nullptr);
    // The rope's IsHead is its own role; the controller's static IsHead is the role of the next
    // rope, and it flips on firing, before anything has landed.
    EXPECT_TRUE(first->IsHead());
    EXPECT_FALSE(RopeController::IsHead());
    EXPECT_TRUE(Controller().IsTrailRopeInHand());
    RopeView* firstView = RopeController::CurrentRopeView();
    ASSERT_NE(firstView, nullptr);
    EXPECT_EQ(firstView->From(), first->AmmoMeshLocal());
    EXPECT_EQ(firstView->To(), &level.hand->GetTransform());
    ASSERT_TRUE(Land(first));
    EXPECT_FALSE(Controller().IsTrailRopeInHand());  // the head landed
    StepSeconds(0.5f);

    Rope* second = Fire({2, 1.4f, 8});
    EXPECT_FALSE(second->IsHead());
    EXPECT_TRUE(RopeController::IsHead());
    // The trail gets no view of its own: the first view's far end moves from the hand to the
    // second rope's model.
    EXPECT_TRUE(firstView->ChangedParent());
    EXPECT_EQ(firstView->To(), second->AmmoMeshLocal());
    ASSERT_TRUE(Land(second));
    ASSERT_EQ(slow->pulls.size(), 1u);
    StepSeconds(0.5f);

    Rope* third = Fire({0, 3, 8});
    EXPECT_TRUE(third->IsHead());
    EXPECT_EQ(Controller().headRope.Get(), third);
    EXPECT_NE(RopeController::CurrentRopeView(), firstView);
    // Three ropes use two views, one for the finished pair and one for the new head rope.
    EXPECT_EQ(Controller().AllRopeViews().size(), 2u);
    Step(3);
    // The first pair's view still draws its straight line between the two heads.
    EXPECT_FALSE(Hidden(firstView));
    // A straight tube has just two rings of _sides vertices, one at either end.
    EXPECT_EQ(firstView->tubeRenderer->TubeMesh()->Data().vertices.size(),
              static_cast<std::size_t>(2 * firstView->tubeRenderer->_sides));
}

// What a connected pair pulls, by what each rope hooked.
struct PairCase {
    const char* name;
    bool headOnThing;
    // Read only when sameThing is false; otherwise the trail rope goes into the head's box and
    // neither B nor WallB is made.
    bool trailOnThing;
    bool sameThing;  ///< both ropes into the head's thing
};

class RopePairing : public RopeFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RopePairing, EachHookedThingIsPulledTowardTheOtherRopesPoint) {
    const PairCase c = GetParam();
    const Vector3 headTarget{-2, 1.4f, 7};
    // The pullable box is 0.8 high and centred at y 1.4, so it spans 1.0 to 1.8 and a second rope
    // aimed at 1.6 still hits it.
    const Vector3 trailTarget = c.sameThing ? Vector3{-2, 1.6f, 7} : Vector3{2, 1.4f, 7};
    TestPullable* headThing = c.headOnThing ? level.MakePullable("A", headTarget) : nullptr;
    if (!c.headOnThing) level.MakeWall("WallA", headTarget);
    TestPullable* trailThing = nullptr;
    if (!c.sameThing) {
        if (c.trailOnThing)
            trailThing = level.MakePullable("B", trailTarget);
        else
            level.MakeWall("WallB", trailTarget);
    }

    Rope* head = Fire(headTarget);
    ASSERT_TRUE(Land(head));
    Rope* trail = Fire(trailTarget);
    // Taken after the trail is fired but before it lands, because landing is what connects the
    // pair and may already hide the view.
    RopeView* view = RopeController::CurrentRopeView();
    ASSERT_TRUE(Land(trail));

    if (c.sameThing) {
        // Once with each rope's data: the trail's, then the head's.
        ASSERT_EQ(headThing->pulls.size(), 2u);
        EXPECT_EQ(headThing->pulls[0].to(), &trail->MagneticPoint()->GetTransform());
        EXPECT_EQ(headThing->pulls[1].to(), &head->MagneticPoint()->GetTransform());
        return;
    }
    if (headThing) {
        ASSERT_EQ(headThing->pulls.size(), 1u);
        // The target is the other rope's point, not the thing's own: the head's thing goes toward
        // the trail's point, and the trail's thing toward the head's.
        EXPECT_EQ(headThing->pulls[0].to(), &trail->MagneticPoint()->GetTransform());
        EXPECT_EQ(headThing->pulls[0].ropeView().Get(), view);
    }
    if (trailThing) {
        ASSERT_EQ(trailThing->pulls.size(), 1u);
        EXPECT_EQ(trailThing->pulls[0].to(), &head->MagneticPoint()->GetTransform());
    }
    if (!headThing && !trailThing) {
        EXPECT_TRUE(Hidden(view));  // nothing to pull: the controller hides the view
        return;
    }
    EXPECT_FALSE(Hidden(view));  // hiding is left to the things being pulled
    // The targets are 4 apart here, at x -2 and 2, so two pulled things must end less than 2
    // apart.
    const float startGap = Distance(headTarget, trailTarget);
    // A side that hooked scenery has no thing and counts as arrived, so the wait depends only on
    // what is really being pulled.
    ASSERT_TRUE(StepUntil([&] {
        return (!headThing || headThing->arrived) && (!trailThing || trailThing->arrived);
    }));
    EXPECT_TRUE(Hidden(view));
    if (headThing && trailThing) {
        EXPECT_LT(Distance(headThing->GetTransform().Position(), trailThing->GetTransform().Position()),
                  startGap / 2);
    } else if (headThing) {
        // Pulled to the wall rope's landing point; the wall stays.
        EXPECT_LT(Distance(headThing->GetTransform().Position(), trail->MagneticPoint()->GetTransform().Position()),
                  1.0f);
    } else {
        EXPECT_LT(Distance(trailThing->GetTransform().Position(), head->MagneticPoint()->GetTransform().Position()),
                  1.0f);
    }
}

// The case name becomes the suffix of the test's name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    ByWhatWasHooked, RopePairing,
    ::testing::Values(PairCase{"BothThings", true, true, false}, PairCase{"HeadThingTrailWall", true, false, false},
                      PairCase{"HeadWallTrailThing", false, true, false},
                      PairCase{"BothOnScenery", false, false, false}, PairCase{"BothOnOneThing", true, false, true}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

TEST_F(RopeController_, BothThingsAreToldTheHeadRopesThingFirst) {
    // Both things write to this one list, which is what makes the order between them visible;
    // their own calls lists show only the order within each.
    std::vector<std::string> journal;
    TestPullable* a = level.MakePullable("A", {-2, 1.4f, 7});
    TestPullable* b = level.MakePullable("B", {2, 1.4f, 7});
    a->journal = &journal;
    b->journal = &journal;
    ASSERT_TRUE(Land(Fire({-2, 1.4f, 7})));
    ASSERT_TRUE(Land(Fire({2, 1.4f, 7})));
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->calls, (std::vector<std::string>{"InitMagnetic", "Magnetic"}));
    EXPECT_EQ(b->calls, (std::vector<std::string>{"InitMagnetic", "Magnetic"}));
}

TEST_F(RopeController_, ALateHeadRopeIsConnectedWhenItLands) {
    TestPullable* far = level.MakePullable("Far", {0, 1.4f, 20});
    // The wall is at z 4 and the pullable at z 20, so the trail rope, though fired second, lands
    // first.
    level.MakeWall("Near", {3, 1.4f, 4});
    Rope* head = Fire({0, 1.4f, 20});
    Step();
    Rope* trail = Fire({3, 1.4f, 4});
    ASSERT_TRUE(Land(trail));
    // With the head still in flight the trail's landing pulls nothing; the connection waits in the
    // head's OnEndPath until it lands.
    EXPECT_FALSE(head->IsConnected());
    EXPECT_TRUE(far->pulls.empty());

    ASSERT_TRUE(Land(head));
    EXPECT_EQ(far->calls, (std::vector<std::string>{"InitMagnetic", "Magnetic"}));
    ASSERT_EQ(far->pulls.size(), 1u);
    EXPECT_EQ(far->pulls[0].to(), &trail->MagneticPoint()->GetTransform());
    EXPECT_TRUE(head->OnEndPath.Empty());  // the waiting connection was used up
    ASSERT_TRUE(StepUntil([&] { return far->arrived; }));
}

TEST_F(RopeController_, AThirdRopeFiredBeforeTheTrailLandsIsItsPartner) {
    TestPullable* first = level.MakePullable("First", {-3, 1.4f, 5});
    TestPullable* third = level.MakePullable("Third", {3, 1.4f, 5});
    // Far enough that the second rope is still flying when the third is fired and lands.
    level.MakeWall("FarWall", {0, 1.4f, 18});
    Rope* ropeOne = Fire({-3, 1.4f, 5});
    ASSERT_TRUE(Land(ropeOne));
    RopeView* firstView = RopeController::CurrentRopeView();

    Rope* ropeTwo = Fire({0, 1.4f, 18});
    Step(2);
    Rope* ropeThree = Fire({3, 1.4f, 5});
    EXPECT_TRUE(ropeThree->IsHead());
    RopeView* thirdView = RopeController::CurrentRopeView();
    ASSERT_NE(thirdView, firstView);
    ASSERT_TRUE(Land(ropeThree));
    ASSERT_TRUE(Land(ropeTwo));

    // The trail pairs with the head rope current at its landing, not the one it was fired after,
    // so the first thing is never pulled.
    EXPECT_TRUE(first->pulls.empty());
    ASSERT_EQ(third->pulls.size(), 1u);
    EXPECT_EQ(third->pulls[0].to(), &ropeTwo->MagneticPoint()->GetTransform());
    // The pull carries the view opened for the third rope, although the second rope was fired
    // while the first view was current.
    EXPECT_EQ(third->pulls[0].ropeView().Get(), thirdView);
    EXPECT_EQ(ropeThree->CurrentMagneticData().ropeView().Get(), thirdView);
    // The first pair's view keeps its straight line from the first head to the second.
    Step(3);
    EXPECT_FALSE(Hidden(firstView));
    EXPECT_EQ(firstView->From(), ropeOne->AmmoMeshLocal());
    EXPECT_EQ(firstView->To(), ropeTwo->AmmoMeshLocal());
}

TEST_F(RopeController_, AHeadRopesThingDeactivatedBeforeTheConnectionHidesTheViewInsteadOfPulling) {
    TestPullable* a = level.MakePullable("A", {-2, 1.4f, 7});
    level.MakeWall("Wall", {2, 1.4f, 7});
    ASSERT_TRUE(Land(Fire({-2, 1.4f, 7})));
    Rope* trail = Fire({2, 1.4f, 7});
    RopeView* view = RopeController::CurrentRopeView();
    // Done after the head landed and before the trail does, so the head rope is still held but its
    // thing is inactive when the pair connects.
    a->Object().SetActive(false);  // a thrown object gone back to its pool
    ASSERT_TRUE(Land(trail));
    EXPECT_TRUE(a->pulls.empty());
    EXPECT_TRUE(Hidden(view));
}

TEST_F(RopeController_, ATrailRopeWithoutAHeadRopeConnectsNothing) {
    TestPullable* a = level.MakePullable("A", {-2, 1.4f, 7});
    TestPullable* b = level.MakePullable("B", {2, 1.4f, 7});
    ASSERT_TRUE(Land(Fire({-2, 1.4f, 7})));
    Rope* trail = Fire({2, 1.4f, 7});
    Controller().headRope.Reset();  // the controller let go of the pair while the trail flew
    ASSERT_TRUE(Land(trail));
    EXPECT_TRUE(a->pulls.empty());
    EXPECT_TRUE(b->pulls.empty());
    // Hooking belongs to the rope's own landing and still happens; only the pull needs a head
    // rope.
    EXPECT_EQ(b->hooks.size(), 1u);
}

TEST_F(RopeController_, ClearingTheMainRopeHidesItsViewAndMakesTheNextRopeAHead) {
    level.MakeWall("Wall", {0, 1.4f, 8});
    Rope* head = Fire({0, 1.4f, 8});
    RopeView* view = RopeController::CurrentRopeView();
    Step(3);
    // The head is still flying here. Clearing takes it out of the pairing but does not stop it, so
    // it can still land below.
    Controller().ClearMainRope();  // the player landed from a hop
    EXPECT_TRUE(Hidden(view));
    EXPECT_TRUE(RopeController::IsHead());
    EXPECT_FALSE(Controller().headRope);
    ASSERT_TRUE(Land(head));
    StepSeconds(0.5f);
    Rope* next = Fire({0, 2, 8});
    EXPECT_TRUE(next->IsHead());
    EXPECT_NE(RopeController::CurrentRopeView(), view);
}

TEST_F(RopeController_, ClearAllRopesHidesEveryViewHandedOut) {
    level.MakeWall("Wall", {0, 1.4f, 8});
    // None of the three is waited for, so clearing has to reach views whether or not their ropes
    // have landed.
    Fire({-1, 1.4f, 8});
    Fire({1, 1.4f, 8});
    Fire({0, 2, 8});
    Step(2);
    ASSERT_EQ(Controller().AllRopeViews().size(), 2u);
    Controller().ClearAllRopes();
    for (const auto& view : Controller().AllRopeViews()) EXPECT_TRUE(Hidden(view.Get()));
}

TEST_F(RopeController_, TheTwentyFirstViewIsMadeOnDemand) {
    EXPECT_EQ(Controller().ReadyRopeViewCount(), RopeController::kPrewarmCount);
    // Takes all 20 prewarmed views, leaving the ready count at zero so that the next request has
    // to grow the pool.
    for (int i = 0; i < 20; ++i) ASSERT_NE(Controller().GetRope(), nullptr);
    EXPECT_EQ(Controller().ReadyRopeViewCount(), 0);
    RopeView* twentyFirst = Controller().GetRope();
    ASSERT_NE(twentyFirst, nullptr);
    EXPECT_TRUE(twentyFirst->Object().ActiveSelf());
    // Growth adds 10 views and hands one out at once, leaving 9 ready: 21 handed out plus 9 ready
    // gives the 30 found in the world.
    EXPECT_EQ(Controller().ReadyRopeViewCount(), RopeController::kGrowCount - 1);
    EXPECT_EQ(Controller().AllRopeViews().size(), 21u);
    EXPECT_EQ(world.FindAll<RopeView>(true).size(), 30u);
}

TEST_F(RopeController_, ARopeFiredAfterTheWinTakesNoPartInThePairing) {
    level.MakeWall("Wall", {0, 1.4f, 8});
    GameLoop::Instance().StartGame();
    GameLoop::Instance().WinGame();
    Rope* rope = Fire({0, 1.4f, 8});
    EXPECT_FALSE(rope->IsHead());
    // Before the win, a first rope would be a head and flip this to false; here firing leaves the
    // role untouched and opens no view.
    EXPECT_TRUE(RopeController::IsHead());
    EXPECT_EQ(RopeController::CurrentRopeView(), nullptr);
    EXPECT_TRUE(Controller().AllRopeViews().empty());
}

}  // namespace
