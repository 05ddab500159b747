/*
 * Tests how route points take hold of the player, let go of it, place their markers and are
 * searched for the nearest one. A rope reaching a point calls InitMagnetic or TryLink; whether the
 * trail rope is still in hand decides the link, and the mover then carries the player to the
 * point's MovePoint over later frames. That rope state lives in the shared RopeController, so
 * tests set it just before linking.
 */
#include "route/EnviromentLinkPoint.h"
#include "route/FinishLinkPoint.h"
#include "route/LinkPointController.h"
#include "route/LinkPointFixture.h"
#include "route/TossLinkPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::Handle;
using platform::Vector3;

using LinkPointTest = testing::LinkPointFixture;

TEST_F(LinkPointTest, OnlyTheFirstRopeOfAPairLinksThePlayer) {
    struct Case {
        bool trailRopeInHand;
        bool links;
    };
    // The unlinked case runs first, and the player is put back at the origin after a case, so both
    // measure from the same start.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.trailRopeInHand);
        LinkPoint* point = MakePoint("Ledge", {0, 2, 6});
        int links = 0;
        point->OnLink.Add([&] { ++links; });
        Step();
        if (c.trailRopeInHand)
            RopeController::Instance().TrailRopeInHand();
        else
            RopeController::Instance().TrailRopeOutHand();

        point->InitMagnetic(MagneticPointData(point->GetTransform(), Vector3{0, 0, 0}));
        EXPECT_EQ(links, c.links ? 1 : 0);
        EXPECT_EQ(point->IsPlayerLinked(), c.links);
        EXPECT_EQ(mover->CurrentLinkPoint() == point, c.links);
        // Time enough for a hop to finish, so a player still far away was not moved at all.
        StepSeconds(2.1f);
        const float reached = platform::Distance(playerObject->GetTransform().Position(), point->MovePoint->GetTransform().Position());
        if (c.links) {
            EXPECT_LT(reached, 0.2f);
        } else {
            // From the origin to (0,2,6) is about 6.3 units, so more than 5 means the player
            // stayed put.
            EXPECT_GT(reached, 5.0f);
        }
        playerObject->GetTransform().SetPosition({0, 0, 0});
    }
}

TEST_F(LinkPointTest, AfterSettingOffForTheFinishPointNoPointMovesThePlayer) {
    auto* finish = MakePoint<FinishLinkPoint>("Finish", {0, 3, 10});
    LinkPoint* ledge = MakePoint("Ledge", {6, 2, 4});
    Step();
    RopeController::Instance().TrailRopeInHand();
    ASSERT_TRUE(finish->TryLink(0));
    EXPECT_TRUE(player->IsDisableLink());
    StepSeconds(2.1f);

    int links = 0;
    ledge->OnLink.Add([&] { ++links; });
    // In hand again, so the rope's state cannot be what keeps the player from moving.
    RopeController::Instance().TrailRopeInHand();
    EXPECT_TRUE(ledge->TryLink(0));
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(ledge->IsPlayerLinked());
    // The ledge still links and raises its event, but the mover keeps the finish point as its
    // target.
    EXPECT_EQ(mover->CurrentLinkPoint(), finish);
    StepSeconds(2.1f);
    EXPECT_LT(platform::Distance(playerObject->GetTransform().Position(), finish->MovePoint->GetTransform().Position()), 0.2f);
}

TEST_F(LinkPointTest, UnLinkFreesThePointAndReparentAnswersOnlyForItself) {
    LinkPoint* point = MakePoint("Ledge", {0, 2, 6});
    LinkPoint* other = MakePoint("Other", {4, 2, 6});
    Step();
    RopeController::Instance().TrailRopeInHand();
    ASSERT_TRUE(point->TryLink(0));
    mover->Move(point);  // the point's highlight check stops while it is held
    EXPECT_FALSE(point->IsChecking());

    int unlinks = 0;
    point->OnUnLink.Add([&] { ++unlinks; });
    // UnLink has to undo both effects of the hold: the linked flag and the stopped highlight
    // check.
    point->UnLink();
    EXPECT_FALSE(point->IsPlayerLinked());
    EXPECT_TRUE(point->IsChecking());
    EXPECT_EQ(unlinks, 1);

    player->SetParent(point->GetTransform());
    ASSERT_EQ(playerObject->GetTransform().Parent(), &point->GetTransform());
    // Naming another point must leave the player attached, since many points hear the same event
    // and just the one that was left may release it.
    point->Reparent(Handle<LinkPoint>(other));
    EXPECT_EQ(playerObject->GetTransform().Parent(), &point->GetTransform()) << "another point was left";
    // Every point hears the player leave one; the one left hands the player back.
    player->OnGetOffLinkPoint.Raise(Handle<LinkPoint>(point));
    EXPECT_EQ(playerObject->GetTransform().Parent(), nullptr) << "back under the parent it woke under";
}

TEST_F(LinkPointTest, DisablingRaisesOnDisabledAndEnablingFreesThePoint) {
    LinkPoint* point = MakePoint("Ledge", {0, 2, 6});
    // The world's teardown disables the point too, after the fixture's own
    // members are gone: the count lives as long as the handler.
    auto disabled = std::make_shared<int>(0);
    point->OnDisabled.Add([disabled] { ++*disabled; });
    RopeController::Instance().TrailRopeInHand();
    // Linked first, so that the state cleared by enabling below is a real hold.
    ASSERT_TRUE(point->TryLink(0));
    point->SetEnabled(false);
    EXPECT_EQ(*disabled, 1);
    point->SetEnabled(true);
    EXPECT_FALSE(point->IsPlayerLinked());
}

TEST_F(LinkPointTest, CreatePointsMakesTheMarkersOfItsKind) {
    struct Case {
        bool vertical;
        std::vector<std::string> children;
    };
    for (const Case& c : {Case{true, {"Look At Target", "Move Point", "Return Point"}},
                          Case{false, {"Look At Target", "Move Point", "Raycast Point"}}}) {
        auto* point = Make("Point")->AddComponent<LinkPoint>();
        point->isVertical = c.vertical;
        point->CreatePoints();
        point->CreatePoints();  // nothing is made twice
        std::vector<std::string> names;
        for (platform::Transform* child : point->GetTransform().Children()) {
            names.push_back(child->Object().Name());
            // New markers start at the point's own position, ready to be moved by hand.
            EXPECT_EQ(child->LocalPosition(), (Vector3{0, 0, 0}));
        }
        EXPECT_EQ(names, c.children);
        EXPECT_EQ(point->LookAtTarget->Name(), "Look At Target");
        EXPECT_EQ(point->MovePoint->Name(), "Move Point");
        // The two kinds differ in one marker: a raised point gets a place to return to, a ground
        // point a place to cast its ray from.
        EXPECT_EQ(static_cast<bool>(point->ReturnPoint), c.vertical);
        EXPECT_EQ(static_cast<bool>(point->RaycastPoint), !c.vertical);
    }
}

TEST_F(LinkPointTest, PlacingAGroundPointDropsItsMovePointOntoLayerNineOnly) {
    // Centred at y -0.5 and 1 high, so its top is at y 0, where the move point should land.
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0, LinkPoint::kGroundLayer);
    MakeBox("Awning", {0, 3, 0}, {4, 0.2f, 4}, 0, 0);  // in the way, but not ground
    LinkPoint* ground = MakePoint("Spot", {0, 0, 0}, false);
    // The ray starts at y 6 right above the awning, whose top is at y 3.1; without the layer
    // filter the move point would stop there.
    ground->RaycastPoint->GetTransform().SetPosition({0.5f, 6, 0.5f});
    ground->MovePoint->GetTransform().SetPosition({0.5f, 6, 0.5f});
    LinkPoint* ledge = MakePoint("Ledge", {5, 4, 5});
    Step();
    ground->PlaceOnGround();
    ledge->PlaceOnGround();
    EXPECT_NEAR(platform::Distance(ground->MovePoint->GetTransform().Position(), Vector3{0.5f, 0, 0.5f}), 0, 1e-3f);
    EXPECT_EQ(ledge->MovePoint->GetTransform().Position(), (Vector3{5, 4, 5})) << "a raised point stays put";
}

TEST_F(LinkPointTest, NearestEnvironmentPointTiesGoToTheFirstAndInactiveOnesNeverCount) {
    auto* a = MakePoint<EnviromentLinkPoint>("A", {5, 0, 0});
    MakePoint<EnviromentLinkPoint>("B", {-5, 0, 0});
    auto* hidden = MakePoint<EnviromentLinkPoint>("Hidden", {1, 0, 0});
    // Off while the controller is created and on again afterwards, which shows that the controller
    // keeps the points it found at the start.
    hidden->Object().SetActive(false);
    MakePoint<TossLinkPoint>("Toss", {0.5f, 0, 0});  // not an environment point
    auto* finish = MakePoint<FinishLinkPoint>("Finish", {0, 0, 20});
    auto* controller = Make("Controller")->AddComponent<LinkPointController>();
    hidden->Object().SetActive(true);

    // A and B are both 5 units away, and the first one wins. The toss point is just 0.5 away but
    // is of another kind.
    EXPECT_EQ(controller->GetNearestEnviromentLinkPoint({0, 0, 0}), a);
    EXPECT_EQ(controller->GetNearestEnviromentLinkPoint({0, 0, 19}), finish) << "finish points count";
    // The query stands right on the hidden point; of those collected, A is 4 away and B is 6.
    EXPECT_EQ(controller->GetNearestEnviromentLinkPoint({1, 0, 0}), a) << "the hidden one was never collected";
}

TEST_F(LinkPointTest, NoEnvironmentPointsMeansNone) {
    // A plain LinkPoint is in reach but is not an environment point, so the search must come back
    // with null.
    MakePoint("Plain", {1, 0, 0});
    auto* controller = Make("Controller")->AddComponent<LinkPointController>();
    EXPECT_EQ(controller->GetNearestEnviromentLinkPoint({0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace tethrix
