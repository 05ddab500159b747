/*
 * Drives agents over small hand-made meshes and checks where they end up, how they get there and
 * what they report on the way. Each test builds its mesh first, then creates an agent, which takes
 * its place on the mesh as it is added, gives it a destination and steps the world frame by frame.
 * SetDestination only asks for a path; the path, the velocity and the transform follow in later
 * steps, so results are read after stepping. The fixture's world, navigation system and log are
 * shared by the agents and links of a test.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavTestGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>

namespace tethrix::platform {
namespace {

using testing::AddFloor;

class NavMeshAgentTest : public testing::TestWorld {
protected:
    // The base class and its world are complete before this initialiser runs, so the reference can
    // bind to the new subsystem.
    NavMeshAgentTest() : nav(world.AddSubsystem<NavigationSystem>(world)) {}

    NavMeshAgent* MakeAgent(const Vector3& at) {
        SceneObject* o = Make("Agent");
        // Placed before the component is added, because the agent looks for the mesh from where
        // its object stands at that moment.
        o->GetTransform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }

    /// Steps frames until `done` holds; false when it did not within `seconds`.
    bool StepUntil(const std::function<bool()>& done, float seconds = 15) {
        for (float t = 0; t < seconds; t += kFrame) {
            // Tested before the step, so a condition that already holds costs no frame. Some
            // callers also collect samples in `done`, which works because it runs once per frame.
            if (done()) return true;
            Step();
        }
        // The last step of the loop has not been looked at yet, so its result still counts.
        return done();
    }

    /// Platform A at y 0 (x -8..-1), platform B at y -1.5 (x 1..8), joined by an authored link.
    OffMeshLink* BuildTwoPlatforms() {
        SceneObject* o = Make("Gap");
        SceneObject* start = Make("Start", &o->GetTransform());
        SceneObject* end = Make("End", &o->GetTransform());
        // Both markers stand only 0.2 from their platform's edge, closer than the agent's radius,
        // so the link ends have to be snapped inwards onto the mesh.
        start->GetTransform().SetPosition({-1.2f, 0, 0});
        end->GetTransform().SetPosition({1.2f, -1.5f, 0});
        auto* link = o->AddComponent<OffMeshLink>();
        link->startTransform = start;
        link->endTransform = end;
        NavMeshInput floor;
        AddFloor(floor, -8, -4, -1, 4, 0);
        AddFloor(floor, 1, -4, 8, 4, -1.5f);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. The link must be set up before this call to become part of the mesh.
        EXPECT_TRUE(nav.Rebuild(floor));
        return link;
    }

    void BuildPlane() {
        NavMeshInput floor;
        AddFloor(floor, -10, -10, 10, 10, 0);
        // A failure here only leaves this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(nav.Rebuild(floor));
    }

    NavigationSystem& nav;
};

TEST_F(NavMeshAgentTest, WalksToItsDestinationAndArrives) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->IsOnNavMesh());

    ASSERT_TRUE(agent->SetDestination({5, 0, 3}));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath() || agent->PathPending());
    // Because a pending path reads as far away, a wait for a small remaining distance cannot end
    // before the path is there.
    EXPECT_GT(agent->RemainingDistance(), 100.0f) << "unknown while the path is pending";

    StepSeconds(1);
    EXPECT_FALSE(agent->PathPending());
    // Distance walked plus distance left must add up to the straight line, sqrt(10 * 10 + 3 * 3),
    // about 10.44, which rules out a detour on the open plane.
    EXPECT_NEAR(agent->RemainingDistance() + Distance(agent->GetTransform().Position(), {-5, 0, 0}),
                Distance(Vector3{-5, 0, 0}, Vector3{5, 0, 3}), 0.3f);
    EXPECT_NEAR(Length(agent->Velocity()), agent->speed, 0.5f);
    // A dot product above 0.9 means the agent faces within about 26 degrees of its course.
    EXPECT_GT(Dot(agent->GetTransform().Forward(), Normalize(Vector3{10, 0, 3})), 0.9f) << "turned along its way";

    ASSERT_TRUE(StepUntil([&] { return agent->RemainingDistance() < 0.02f; }, 6));
    const Vector3 p = agent->GetTransform().Position();
    EXPECT_NEAR(p.x, 5, 0.05f);
    EXPECT_NEAR(p.z, 3, 0.05f);
    // Height gets a wider tolerance than x and z, since the mesh surface lies up to about a cell
    // above the floor it was built from.
    EXPECT_NEAR(p.y, 0, 0.25f);
    EXPECT_EQ(agent->Velocity(), vec::Zero);
    for (int frame = 0; frame < 30; ++frame) {
        // Asking again for the same goal, as a chasing walker does every frame, keeps the path.
        EXPECT_TRUE(agent->SetDestination({5, 0, 3}));
        EXPECT_FALSE(agent->PathPending());
        Step();
    }
    // Compared exactly: an agent that has arrived must not drift or jitter, even when asked again
    // each frame.
    EXPECT_EQ(agent->GetTransform().Position(), p) << "stays on its goal";
    EXPECT_LT(agent->RemainingDistance(), 0.02f);
}

// The goals are each other's starting points, so the straight paths lie on the same line and meet
// head on.
TEST_F(NavMeshAgentTest, AgentsWalkingTowardsEachOtherPassAndBothArrive) {
    BuildPlane();
    NavMeshAgent* a = MakeAgent({-6, 0, 0});
    NavMeshAgent* b = MakeAgent({6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
    // Larger than the 12 units they start apart, so the first sample replaces it.
    float closest = 100;
    ASSERT_TRUE(StepUntil([&] {
        closest = std::min(closest, Distance(a->GetTransform().Position(), b->GetTransform().Position()));
        return a->RemainingDistance() < 0.02f && b->RemainingDistance() < 0.02f;
    }));
    // Two discs touch when their centres are the sum of the radii apart; the 0.1 allows for a
    // slight overlap while they squeeze past.
    EXPECT_GT(closest, a->radius + b->radius - 0.1f) << "they step aside rather than walk through each other";
}

TEST_F(NavMeshAgentTest, WithoutUpdatesTheAgentLeavesItsTransformAlone) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    // With both switches off the agent still walks in its own simulation, and its owner is
    // expected to move the object. Velocity and remaining distance therefore change below while
    // the transform must stay exactly as it was.
    agent->updatePosition = false;
    agent->updateRotation = false;
    const Vector3 start = agent->GetTransform().Position();
    const Quaternion facing = agent->GetTransform().Rotation();
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    StepSeconds(1);
    EXPECT_GT(Length(agent->Velocity()), 1.0f);
    EXPECT_LT(agent->RemainingDistance(), Distance(start, {5, 0, 5}) - 1.0f);
    EXPECT_EQ(agent->GetTransform().Position(), start);
    EXPECT_EQ(agent->GetTransform().Rotation(), facing);
}

TEST_F(NavMeshAgentTest, BrakesToStandWithinTheStoppingDistance) {
    BuildPlane();
    for (float stopping : {1.0f, 3.0f}) {
        NavMeshAgent* agent = MakeAgent({-8, 0, 0});
        agent->stoppingDistance = stopping;
        ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
        // The velocity is also zero before the path arrives, so without the pending check the wait
        // would end before the agent has moved.
        ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && Length(agent->Velocity()) < 0.01f; }));
        const float left = Distance(agent->GetTransform().Position(), {6, 0, 0});
        EXPECT_LE(left, stopping + 0.05f);
        // For a stopping distance of 3 the agent must stand more than 2.5 and at most 3.05 from
        // the goal, which catches both stopping early and running on.
        EXPECT_GT(left, stopping - 0.5f) << "brakes close to the stopping distance, not at the goal";
        EXPECT_LE(agent->RemainingDistance() - agent->stoppingDistance, 0.2f);
        // The next round uses the same start and goal, and a leftover agent standing near that
        // goal would make the new one steer around it.
        world.DestroyImmediate(&agent->Object());
    }
}

TEST_F(NavMeshAgentTest, StopKeepsThePathAndResumeWalksOn) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    StepSeconds(1);
    agent->SetStopped(true);
    EXPECT_TRUE(agent->IsStopped());
    // Stopping brakes the agent rather than freezing it, so it gets time to come to rest before
    // its position is recorded.
    StepSeconds(1.5f);
    const Vector3 held = agent->GetTransform().Position();
    EXPECT_LT(Length(agent->Velocity()), 0.01f);
    StepSeconds(0.5f);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_TRUE(agent->HasPath());
    // The path runs straight along x to 8, so what is left is simply the difference in x.
    EXPECT_NEAR(agent->RemainingDistance(), 8 - held.x, 0.1f);

    agent->SetStopped(false);
    ASSERT_TRUE(StepUntil([&] { return agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 8, 0.05f);
}

TEST_F(NavMeshAgentTest, IsOffTheMeshWhenPlacedAwayFromIt) {
    BuildPlane();
    // The plane ends at 10 in x and z, so this is 30 units outside it in both directions.
    NavMeshAgent* far = MakeAgent({40, 0, 40});
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_FALSE(far->SetDestination({0, 0, 0}));

    NavMeshAgent* agent = MakeAgent({0, 0.5f, 0});
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, 0, 0.25f) << "snapped onto the mesh";
    EXPECT_FALSE(agent->SetDestination({0, 0, 40})) << "no mesh near the destination";

    // A failed warp does not leave the agent where it was: it is off the mesh afterwards, until a
    // later warp succeeds.
    EXPECT_FALSE(agent->Warp({0, 0, 40}));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->Warp({2, 0, 2}));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheMeshAndForgetsItsPath) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(0.5f);
    // Disabling removes the agent from the mesh at once, without a step in between, and a
    // destination is refused until it is enabled again.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    const Vector3 left = agent->GetTransform().Position();
    StepSeconds(0.5f);
    EXPECT_EQ(agent->GetTransform().Position(), left);

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The goal from before is not taken up again; a caller that wants the walk to go on must set
    // it anew.
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(agent->GetTransform().Position().y, 1, 0.25f) << "base offset above the mesh";
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenOthersMoveIt) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(0.5f);
    // Moved from outside in the middle of the walk. The agent has to carry on from the new place
    // to the same goal, rather than pull the object back to its old path.
    agent->GetTransform().SetPosition({0, 0, 6});
    ASSERT_TRUE(StepUntil([&] { return agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 5, 0.05f);
    EXPECT_NEAR(agent->GetTransform().Position().z, 0, 0.05f);
}

// Switched on off the mesh (up on a ledge), the agent says so, once however
// often it is switched on there, refuses destinations, and is on the mesh
// again at the first step after its object is brought back near it.
TEST_F(NavMeshAgentTest, SwitchedOnOffTheMeshItSaysSoAndIsBackOnOnceItsObjectIs) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    // The second round repeats the failure, so that the count of one below shows the message is
    // not logged again.
    for (int round = 0; round < 2; ++round) {
        agent->SetEnabled(false);
        // Four units above the plane, too far for the agent to snap down when it is enabled.
        agent->GetTransform().SetPosition({2, 4, 1});
        agent->SetEnabled(true);
        EXPECT_FALSE(agent->IsOnNavMesh());
        EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
        StepSeconds(0.2f);
        EXPECT_EQ(agent->GetTransform().Position(), (Vector3{2, 4, 1})) << "it stands still";
    }
    EXPECT_EQ(log.Count("NavMeshAgent on 'Agent': not close enough to the navigation mesh; it stands still until its "
                        "object is back near the mesh"),
              1);

    // Only the object is moved here, with no Warp or SetEnabled; the agent has to notice by itself
    // while stepping.
    agent->GetTransform().SetPosition({1, 0, 1});
    StepSeconds(0.05f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 5, 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutAutomaticCrossingWaitsOnTheLinkUntilCompleted) {
    OffMeshLink* link = BuildTwoPlatforms();
    NavMeshAgent* agent = MakeAgent({-6, 0, 1});
    agent->autoTraverseOffMeshLink = false;
    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, -1}));

    ASSERT_TRUE(StepUntil([&] { return agent->IsOnOffMeshLink(); }));
    // Taken before the crossing is completed, because afterwards the agent reports invalid data;
    // the end position is still needed below.
    OffMeshLinkData data = agent->CurrentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.offMeshLink, link);
    // The platform ends at x -1 and the mesh stops short of that by the agent's radius, which
    // moves the start from the authored -1.2 to about -1.4.
    EXPECT_NEAR(data.startPos.x, -1.4f, 0.25f);
    EXPECT_NEAR(data.startPos.y, 0, 0.25f);
    EXPECT_NEAR(data.endPos.x, 1.4f, 0.25f);
    EXPECT_NEAR(data.endPos.y, -1.5f, 0.25f);
    EXPECT_NEAR(Distance(agent->GetTransform().Position(), data.startPos), 0, 1e-4f) << "walked up to the link";
    // The walk after the link, from x 1.4 to 6 and one unit in z, is only about 4.7, so a value
    // above 7 must take in more than that.
    EXPECT_GT(agent->RemainingDistance(), 7.0f);

    StepSeconds(1);
    EXPECT_TRUE(agent->IsOnOffMeshLink()) << "waits for its owner";
    EXPECT_EQ(agent->Velocity(), vec::Zero);
    // Whoever crosses the link moves the object; the agent leaves it alone.
    agent->GetTransform().SetPosition({0, 1, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(agent->GetTransform().Position(), (Vector3{0, 1, 0}));

    // Completing puts the object at the link's far end, wherever its owner had left it, here in
    // mid-air over the gap. From there the agent walks the rest of the path without a new
    // destination.
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    EXPECT_FALSE(agent->CurrentOffMeshLinkData().valid);
    EXPECT_NEAR(Distance(agent->GetTransform().Position(), data.endPos), 0, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    const Vector3 p = agent->GetTransform().Position();
    EXPECT_NEAR(p.x, 6, 0.05f);
    EXPECT_NEAR(p.z, -1, 0.05f);
    EXPECT_NEAR(p.y, -1.5f, 0.25f);
}

TEST_F(NavMeshAgentTest, WithAutomaticCrossingCrossesTheLinkByItself) {
    BuildTwoPlatforms();
    NavMeshAgent* agent = MakeAgent({-6, 0, 0});
    agent->baseOffset = 0.5f;
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0}));
    bool sawLink = false;
    // Below the lower platform at -1.5, so the first sample taken on the link replaces it.
    float highest = -10;
    ASSERT_TRUE(StepUntil([&] {
        sawLink = sawLink || agent->IsOnOffMeshLink();
        if (agent->IsOnOffMeshLink()) highest = std::max(highest, agent->GetTransform().Position().y);
        return !agent->PathPending() && agent->RemainingDistance() < 0.02f;
    }));
    EXPECT_TRUE(sawLink);
    // The crossing starts at the base offset of 0.5 above the upper platform, so going higher than
    // 0.75 would mean a jump instead of a slide.
    EXPECT_LE(highest, 0.5f + 0.25f) << "a straight slide down the link";
    EXPECT_NEAR(agent->GetTransform().Position().x, 6, 0.05f);
    // The lower platform at -1.5 plus the base offset of 0.5.
    EXPECT_NEAR(agent->GetTransform().Position().y, -1.0f, 0.25f);
}

TEST_F(NavMeshAgentTest, LinkSwitchedOffIsNotTaken) {
    OffMeshLink* link = BuildTwoPlatforms();
    // Changed after the mesh was built and without a rebuild, so the switch has to be picked up
    // when a path is searched.
    link->activated = false;
    NavMeshAgent* agent = MakeAgent({-6, 0, 0});
    // The goal cannot be reached, yet the call succeeds: the agent gets a partial path, and its
    // remaining distance runs out at the end of that path.
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0}));
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_LT(agent->GetTransform().Position().x, -1) << "stopped at the edge nearest the goal";
    EXPECT_FALSE(agent->IsOnOffMeshLink());

    link->activated = true;
    // Slightly off the earlier goal on purpose. Asking again for the same goal keeps the current
    // path, which ends at the gap.
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0.5f}));
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6, 0.05f);
}

TEST_F(NavMeshAgentTest, LinkThatMissesTheMeshIsReportedAndLeavesTheOthersAlone) {
    // Has to exist before the platforms are built, since that rebuild is what collects the links
    // and reports this one.
    SceneObject* stray = Make("Stray");
    stray->GetTransform().SetPosition({0, 30, 0});
    OffMeshLink* strayLink = stray->AddComponent<OffMeshLink>();
    BuildTwoPlatforms();
    EXPECT_TRUE(log.Contains("navigation mesh: the off-mesh link on 'Stray' does not reach the mesh at both ends"));

    // Switching off the unconnected link must not touch the working one, so the agent still has to
    // get across.
    strayLink->activated = false;
    NavMeshAgent* agent = MakeAgent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0}));
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6, 0.05f);
}

TEST_F(NavMeshAgentTest, PathStartingNextToALinkIsStillTakenOver) {
    BuildTwoPlatforms();
    // Only about 0.2 from where the link starts on the mesh, so there is hardly any walk before
    // the link takes over.
    NavMeshAgent* agent = MakeAgent({-1.6f, 0, 0});
    agent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0}));
    ASSERT_TRUE(StepUntil([&] { return agent->IsOnOffMeshLink(); }, 2));
    agent->CompleteOffMeshLink();
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6, 0.05f);
}

TEST_F(NavMeshAgentTest, RebuildPutsAgentsBackOnTheNewMesh) {
    BuildPlane();
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(0.5f);
    // Replaces the mesh under a walking agent. It must be on the new one straight away, without a
    // step, and then reach its old goal without being told again.
    BuildPlane();
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(StepUntil([&] { return !agent->PathPending() && agent->RemainingDistance() < 0.02f; }));
    EXPECT_NEAR(agent->GetTransform().Position().x, 5, 0.05f);
}

}  // namespace
}  // namespace tethrix::platform
