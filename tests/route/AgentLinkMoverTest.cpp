/*
 * Drives a NavMeshAgent across an off-mesh link between two platforms and checks how
 * AgentLinkMover carries it over: timing, arc height, turning, events and interruption. BuildGap
 * has to run before MakeJumper, because it sets linkEnd, from which the stand point is placed.
 * MakeJumper then subscribes to the mover's events and sends the agent off, and the tests step the
 * world, reading the recorded events and times. Looping tests destroy the objects and clear the
 * records they read before building the next gap.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/navigation/NavTestGeometry.h"
#include "route/AgentLinkMover.h"
#include "route/RouteFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::NavMeshAgent;
using platform::SceneObject;
using platform::Vector3;

// Holds the scene pointers and the event log. The three time lists match the mover's events:
// starts for OnStartJump, landings for OnEndJump and ends for OnFullEndJump.
class AgentLinkMoverTest : public testing::RouteFixture {
protected:
    /// Platform A at y 0 (x -12..-1), platform B at y 0 beyond a gap of `gap` (x 1+gap.. ), joined by a link.
    void BuildGap(float far) {
        SceneObject* o = Make("Gap");
        SceneObject* start = Make("Start", &o->GetTransform());
        SceneObject* end = Make("End", &o->GetTransform());
        // Both link ends sit 0.2 inside their platform's edge, so they rest on floor. With far = 6
        // the link runs from x -1.2 to 6.2, a crossing of 7.4 units.
        start->GetTransform().SetPosition({-1.2f, 0, 0});
        end->GetTransform().SetPosition({far + 0.2f, 0, 0});
        auto* link = o->AddComponent<platform::OffMeshLink>();
        link->startTransform = start;
        link->endTransform = end;
        platform::NavMeshInput floor;
        testing::AddFloor(floor, -12, -4, -1, 4, 0);
        testing::AddFloor(floor, far, -4, far + 10, 4, 0);
        // A failed assertion returns from this helper alone, not from the calling test.
        ASSERT_TRUE(nav.Rebuild(floor));
        linkEnd = {far + 0.2f, 0, 0};
    }

    /// The jumper beside its agent, heading for a stand point across the gap.
    void MakeJumper(OffMeshLinkMoveMethod method) {
        SceneObject* o = Make("Player");
        o->GetTransform().SetPosition({-8, 0, 0});
        agent = o->AddComponent<NavMeshAgent>();
        mover = o->AddComponent<AgentLinkMover>();
        mover->method = method;
        stand = Make("Stand");
        // Five units past the link's end, so the agent still has to walk after landing and the
        // jump's end can be told from arrival.
        stand->GetTransform().SetPosition(linkEnd + Vector3{5, 0, 0});
        // The player faces along the stand point's negative up axis: here +x.
        stand->GetTransform().SetRotation(platform::Euler(0, 0, 90));
        mover->SetTarget(stand);
        mover->OnStartJump.Add([this] { events.push_back("start@" + std::to_string(Now())); starts.push_back(Now()); });
        mover->OnEndJump.Add([this] { events.push_back("end"); landings.push_back(Now()); });
        mover->OnFullEndJump.Add([this] { events.push_back("full"); ends.push_back(Now()); });
        Step();
        ASSERT_TRUE(agent->SetDestination(stand->GetTransform().Position()));
    }

    bool Arrived() const {
        // The distance counts only once the path is ready, and an agent still on the link has not
        // arrived however short the rest is.
        return !agent->PathPending() && agent->RemainingDistance() < 0.05f && !agent->IsOnOffMeshLink();
    }

    NavMeshAgent* agent = nullptr;
    AgentLinkMover* mover = nullptr;
    SceneObject* stand = nullptr;
    Vector3 linkEnd;
    std::vector<std::string> events;
    std::vector<float> starts, landings, ends;
};

TEST_F(AgentLinkMoverTest, JumpTakesOnePointFourSecondsWhateverTheGapAndRaisesItsEventsInOrder) {
    // Link lengths of 3.4 and 15.4 units must take the same time, so speed has to scale with the
    // gap.
    for (float far : {2.0f, 14.0f}) {
        SCOPED_TRACE(far);
        BuildGap(far);
        MakeJumper(OffMeshLinkMoveMethod::Parabola);
        EXPECT_FALSE(agent->autoTraverseOffMeshLink);
        EXPECT_FALSE(agent->updateRotation);
        bool sawJumped = false;
        ASSERT_TRUE(StepUntil([&] {
            // Sampled in the wait, since the flag is down again by the time the jump has fully
            // ended.
            sawJumped = sawJumped || mover->IsJumped();
            return !ends.empty();
        }));
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(landings.size(), 1u);
        EXPECT_TRUE(sawJumped);
        EXPECT_FALSE(mover->IsJumped());
        EXPECT_EQ(events.back(), "full");
        // With one start and one landing, end in second place and full in last fix the order as
        // start, end, full. The start entry carries its time, so it is not compared as text.
        EXPECT_EQ(events[1], "end");
        // Landing is announced at 70% of the jump: 0.7 * 1.4 = 0.98 seconds. Events fall on
        // frames, hence the tolerance of a frame and a half.
        EXPECT_NEAR(landings[0] - starts[0], 0.7f * 1.4f, 1.5f * kFrame);
        EXPECT_NEAR(ends[0] - starts[0], 1.4f, 1.5f * kFrame);
        ASSERT_TRUE(StepUntil([&] { return Arrived(); }));
        EXPECT_EQ(starts.size(), 1u) << "one link, one jump";
        EXPECT_NEAR(agent->GetTransform().Position().x, stand->GetTransform().Position().x, 0.1f);
        // Fresh world state for the next gap.
        world.DestroyImmediate(&agent->Object());
        world.DestroyImmediate(stand);
        world.DestroyImmediate(world.FindObject("Gap"));
        events.clear();
        starts.clear();
        landings.clear();
        ends.clear();
    }
}

TEST_F(AgentLinkMoverTest, ArcPeaksAtItsHeightTimesTheHeightCurve) {
    struct Case {
        float curve;
        float peak;
    };
    for (const Case c : {Case{1.0f, 5.6f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.curve);
        BuildGap(6);
        MakeJumper(OffMeshLinkMoveMethod::Parabola);
        // A constant curve scales the arc evenly: 1 keeps the full 5.6 units, and 0 leaves a
        // straight line between the ends.
        mover->_yOffsetAnimationCurve = platform::AnimationCurve::Linear(0, c.curve, 1, c.curve);
        float highest = -100, startY = 0, endY = 0;
        bool jumping = false;
        ASSERT_TRUE(StepUntil([&] {
            if (mover->IsJumped()) {
                const float y = agent->GetTransform().Position().y;
                // Taken once, on the first frame seen in the jump, while the agent still has
                // current link data. baseOffset lifts the link's end to the height of the agent's
                // own position.
                if (!jumping) {
                    startY = y;
                    endY = agent->CurrentOffMeshLinkData().endPos.y + agent->baseOffset;
                }
                jumping = true;
                highest = std::max(highest, y);
            }
            return !ends.empty();
        }));
        // The arc is added to the line between both ends, so its peak is measured from their mean
        // height.
        EXPECT_NEAR(highest - (startY + endY) / 2, c.peak, 0.05f);
        world.DestroyImmediate(&agent->Object());
        world.DestroyImmediate(stand);
        world.DestroyImmediate(world.FindObject("Gap"));
        // The wait stops when ends has an entry; a leftover one would stop the second case before
        // its jump.
        ends.clear();
    }
}

TEST_F(AgentLinkMoverTest, JumperTurnsTowardsThePointBehindTheNextStandPointAndTipsForward) {
    BuildGap(6);
    MakeJumper(OffMeshLinkMoveMethod::Parabola);
    // Tilted so that its up axis lies flat: the look point is 10 units to its side.
    stand->GetTransform().SetRotation(platform::Euler(90, 0, 0));
    // Held at 1 so that the forward tip is at full strength when the jump ends.
    mover->_rorateDownCurve = platform::AnimationCurve::Linear(0, 1, 1, 1);
    float lastPitch = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Keeps the last pitch seen during the jump, as the flag has dropped by the time the wait
        // returns.
        if (mover->IsJumped()) lastPitch = agent->GetTransform().EulerAngles().x;
        return !ends.empty();
    }));
    EXPECT_NEAR(lastPitch, 14.0f, 0.01f);
    const platform::Transform& target = stand->GetTransform();
    // The tilt points the stand's up axis along +z, so the look point is (11.2, 0, -10). Seen from
    // the landing at x 6.2, the direction is (5, 0, -10), about (0.45, 0, -0.89) once normalised.
    const Vector3 look = target.Position() - target.Up() * 10.0f;
    const Vector3 p = agent->GetTransform().Position();
    const Vector3 expected = platform::Normalize(Vector3{look.x - p.x, 0, look.z - p.z});
    const Vector3 f = agent->GetTransform().Forward();
    // Height is dropped because the pitch is checked apart; 0.99 allows about 8 degrees of heading
    // error.
    EXPECT_GT(platform::Dot(platform::Normalize(Vector3{f.x, 0, f.z}), expected), 0.99f);
    EXPECT_GT(std::abs(expected.z), 0.5f) << "the look point is off to the side, not straight ahead";
}

TEST_F(AgentLinkMoverTest, TeleportAndNormalSpeedCrossWithoutJumpEvents) {
    struct Case {
        OffMeshLinkMoveMethod method;
        bool inOneFrame;
    };
    for (const Case c : {Case{OffMeshLinkMoveMethod::Teleport, true}, Case{OffMeshLinkMoveMethod::NormalSpeed, false}}) {
        SCOPED_TRACE(static_cast<int>(c.method));
        BuildGap(6);
        MakeJumper(c.method);
        // Over the gap (x -1.2 .. 6.2) the biggest step in one frame, and how long the crossing took.
        float biggestStep = 0, leftStart = -1, reachedEnd = -1, lastX = agent->GetTransform().Position().x;
        ASSERT_TRUE(StepUntil([&] {
            const float x = agent->GetTransform().Position().x;
            // The window starts just past the near edge and ends just past the link, leaving out
            // the walks before and after.
            if (x > -1.0f && x < linkEnd.x + 0.5f) biggestStep = std::max(biggestStep, x - lastX);
            if (leftStart < 0 && x > -1.0f) leftStart = Now();
            if (reachedEnd < 0 && x >= linkEnd.x - 0.05f) reachedEnd = Now();
            lastX = x;
            return Arrived();
        }));
        if (c.inOneFrame) {
            // Nearly the whole 7.4 units must fall in one frame's step.
            EXPECT_GT(biggestStep, 6.0f);
            EXPECT_LE(reachedEnd - leftStart, kFrame * 1.5f);
        } else {
            EXPECT_LE(biggestStep, agent->speed * kFrame + 1e-3f);
            // Timed from x -1 to the link's end at 6.2, so 7.2 units at the agent's own speed.
            EXPECT_NEAR(reachedEnd - leftStart, (linkEnd.x + 1.0f) / agent->speed, 0.2f);
        }
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(mover->IsJumped());
        world.DestroyImmediate(&agent->Object());
        world.DestroyImmediate(stand);
        world.DestroyImmediate(world.FindObject("Gap"));
    }
}

}  // namespace
}  // namespace tethrix

namespace tethrix {
namespace {

// A hop to a route point during the jump switches the agent off: the jump
// stops moving the player at once and ends with no landing and no end of its
// own (the hop's stand for them).
TEST_F(AgentLinkMoverTest, AJumpWhoseAgentIsSwitchedOffEndsWhereItIsWithoutItsLanding) {
    BuildGap(6);
    MakeJumper(OffMeshLinkMoveMethod::Parabola);
    ASSERT_TRUE(StepUntil([&] { return mover->IsJumped(); }));
    // Well short of the landing at 0.98 seconds, so neither landing nor end has been raised yet.
    StepSeconds(0.3f);
    agent->SetEnabled(false);
    Step();
    EXPECT_FALSE(mover->IsJumped());
    const Vector3 left = agent->GetTransform().Position();
    // Longer than what was left of the jump, so a jump still running would move the player or
    // raise its events in this time.
    StepSeconds(1.5f);
    EXPECT_EQ(agent->GetTransform().Position(), left);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_TRUE(landings.empty());
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace tethrix
