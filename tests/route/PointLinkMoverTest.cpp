/*
 * Runs the mover frame by frame and checks its hops between link points: event order, timing,
 * flight path, and which point counts as held before, during and after. Listen() ties the mover's
 * four events to shared members, so a test calls Move(), steps frames and then compares what the
 * handlers stored. Those members and the subscriptions outlast a loop pass, so a test that hops
 * repeatedly has to reset them itself. The fixture supplies the mover, the player object and the
 * world.
 */
#include "fx/SpeedParticle.h"
#include "platform/render/ParticleSystem.h"
#include "route/LinkPointFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::Handle;
using platform::Vector3;

class PointLinkMoverTest : public testing::LinkPointFixture {
protected:
    // Each call adds another set of handlers. Calling it again without clearing the events first
    // would record every name twice.
    void Listen() {
        mover->OnStartMagnetic.Add([this] { events.push_back("start"); startTime = Now(); });
        mover->OnPreEndMagnetic.Add([this](Handle<LinkPoint> p) { events.push_back("pre"); preTarget = p; });
        mover->OnEndMagnetic.Add([this](Handle<LinkPoint> p) {
            events.push_back("end");
            endTarget = p;
            // Time and progress are taken inside the handler because the flight goes on after this
            // event, and a later reading would be past the landing.
            landTime = Now();
            landProgress = mover->ProgressMove();
        });
        mover->OnFullEndMagnetic.Add([this] { events.push_back("full"); fullTime = Now(); });
    }

    std::vector<std::string> events;
    Handle<LinkPoint> preTarget, endTarget;
    float startTime = -1, landTime = -1, fullTime = -1, landProgress = 0;
};

TEST_F(PointLinkMoverTest, HopTakesTwoSecondsAndLandsInTheFirstFramePastSeventyPercent) {
    // Two lengths show that the time does not depend on the distance: both the 1 unit hop and the
    // 30 unit hop must take two seconds.
    for (float distance : {1.0f, 30.0f}) {
        SCOPED_TRACE(distance);
        playerObject->GetTransform().SetPosition({0, 0, 0});
        LinkPoint* point = MakePoint("Ledge" + std::to_string(distance), {0, 0, distance});
        int endLinks = 0;
        point->OnEndLink.Add([&] { ++endLinks; });
        events.clear();
        Listen();
        Step();

        mover->Move(point);
        EXPECT_TRUE(mover->IsMove());
        EXPECT_EQ(mover->CurrentLinkPoint(), point);
        float previousProgress = 0, progressBeforeLanding = 0, highest = 0;
        // The three-second limit ends the loop when the full end never comes, so a stuck hop shows
        // up as failed expectations and not as a hang.
        while (fullTime < 0 && Now() < startTime + 3) {
            // No longer updated once landTime is set, so it keeps a progress read before the
            // landing frame.
            if (landTime < 0) progressBeforeLanding = previousProgress;
            previousProgress = mover->ProgressMove();
            highest = std::max(highest, playerObject->GetTransform().Position().y);
            if (landTime < 0) {
                EXPECT_TRUE(mover->IsMove());
            }
            Step();
        }
        EXPECT_EQ(events, (std::vector<std::string>{"start", "pre", "end", "full"}));
        EXPECT_EQ(preTarget, point);
        EXPECT_EQ(endTarget, point);
        EXPECT_EQ(endLinks, 1);
        EXPECT_GT(landProgress, 0.7f);
        EXPECT_LE(progressBeforeLanding, 0.7f);
        // Landing at 70 percent of a two-second hop gives 0.7 * 2 = 1.4 s. The margin of one and a
        // half frames is there because the event can come only on a frame.
        EXPECT_NEAR(landTime - startTime, 1.4f, 1.5f * kFrame);
        EXPECT_NEAR(fullTime - startTime, 2.0f, 1.5f * kFrame);
        EXPECT_NEAR(highest, 3.0f, 0.01f) << "the parabola's top, over a level line";
        EXPECT_FALSE(mover->IsMove());
        EXPECT_EQ(mover->ProgressMove(), 0.0f);
        // Not snapped: the last position is that of the last frame before t reached 1.
        const float z = playerObject->GetTransform().Position().z;
        // The hop covers distance / 2 units per second, so the margin is two and a half frames of
        // travel. For distance 30 that is 15 * 2.5 * kFrame.
        EXPECT_NEAR(z, distance, distance * 2.5f * kFrame / 2 + 1e-4f);
        // The loop above runs only while fullTime is negative, so without this reset the second
        // distance would not be stepped at all.
        fullTime = landTime = startTime = -1;
        // The next pass calls Listen() again, so the old handlers must go first.
        mover->OnStartMagnetic.Clear();
        mover->OnPreEndMagnetic.Clear();
        mover->OnEndMagnetic.Clear();
        mover->OnFullEndMagnetic.Clear();
    }
}

TEST_F(PointLinkMoverTest, MoveHandsTheHighlightCheckFromTheNewPointToTheOldOne) {
    LinkPoint* first = MakePoint("First", {0, 0, 5});
    LinkPoint* second = MakePoint("Second", {5, 0, 5});
    Step();
    ASSERT_TRUE(first->IsChecking());
    mover->Move(first);
    EXPECT_FALSE(first->IsChecking());
    EXPECT_FALSE(first->IsActive);
    // Moving on releases the first point: its highlight check comes back without any separate call
    // to get off it.
    mover->Move(second);
    EXPECT_TRUE(first->IsChecking());
    EXPECT_FALSE(second->IsChecking());
    EXPECT_EQ(mover->CurrentLinkPoint(), second);
}

TEST_F(PointLinkMoverTest, CheckCoincidenceAndGettingOffAPoint) {
    LinkPoint* held = MakePoint("Held", {0, 0, 5});
    LinkPoint* other = MakePoint("Other", {5, 0, 5});
    int unlinks = 0;
    held->OnUnLink.Add([&] { ++unlinks; });
    // Filled with a point beforehand, so that the null found below proves the failed call
    // overwrote it.
    Handle<LinkPoint> out = other;
    EXPECT_FALSE(mover->TryGetOffLinkPoint(out)) << "nothing held";
    EXPECT_EQ(out, nullptr);

    mover->Move(held);
    EXPECT_TRUE(mover->CheckCoincidence(held));
    EXPECT_EQ(mover->CurrentLinkPoint(), held);
    EXPECT_EQ(unlinks, 0);
    // Not a plain query: asking about a point other than the held one lets go of the held one and
    // raises its OnUnLink.
    EXPECT_FALSE(mover->CheckCoincidence(other));
    EXPECT_EQ(mover->CurrentLinkPoint(), nullptr);
    EXPECT_EQ(unlinks, 1) << "un-linked although no move follows yet";

    mover->Move(held);
    EXPECT_TRUE(mover->TryGetOffLinkPoint(out));
    EXPECT_EQ(out, held);
    EXPECT_EQ(mover->CurrentLinkPoint(), nullptr);
    // One un-link from the failed coincidence check and one from getting off. Taking hold of the
    // point again in between adds none.
    EXPECT_EQ(unlinks, 2);
}

TEST_F(PointLinkMoverTest, LandingWithNoPointHeldStillLandsAndEnds) {
    LinkPoint* point = MakePoint("Ledge", {0, 0, 8});
    int endLinks = 0;
    point->OnEndLink.Add([&] { ++endLinks; });
    Listen();
    Step();
    mover->Move(point);
    // Half a second is well before the landing at 1.4 s, so the point is dropped in flight.
    StepSeconds(0.5f);
    Handle<LinkPoint> out;
    ASSERT_TRUE(mover->TryGetOffLinkPoint(out)) << "the player got off while airborne";
    StepSeconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "pre", "end", "full"}));
    // endTarget is null from the start as well, so it is the "end" entry in events that shows the
    // handler really ran with no point.
    EXPECT_EQ(endTarget, nullptr);
    EXPECT_EQ(endLinks, 0) << "the point left is not told of a landing";
    EXPECT_FALSE(mover->IsMove());
}

TEST_F(PointLinkMoverTest, DestinationGoneMidHopIsFlownToWhereItWasLastSeen) {
    LinkPoint* point = MakePoint("Float", {0, 1, 10});
    Listen();
    Step();
    mover->Move(point);
    StepSeconds(0.5f);
    // The point dies 0.5 s into the flight. The 1.7 s after it bring the total to 2.2 s, past the
    // full end.
    world.Destroy(&point->Object());
    StepSeconds(1.7f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "pre", "end", "full"}));
    EXPECT_FALSE(mover->IsMove());
    EXPECT_LT(platform::Distance(playerObject->GetTransform().Position(), Vector3{0, 1, 10}), 0.2f);
}

TEST_F(PointLinkMoverTest, ReturnMoveHopsDownFromARaisedPointOnly) {
    struct Case {
        bool vertical;
        bool hops;
    };
    // The mover carries over between the cases, so the hop to the raised point starts with the
    // flat one still held.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.vertical);
        LinkPoint* point = MakePoint(c.vertical ? "Ledge" : "Ground", {0, 2, 6}, c.vertical);
        mover->Move(point);
        StepSeconds(2.1f);
        int starts = 0;
        // Subscribed after the first hop is over, so the count covers the return hop alone.
        mover->OnStartMagnetic.Add([&] { ++starts; });
        bool done = false;
        // TryReturnMove() has to be awaited, so a small component runs it as a task and sets the
        // flag when it returns.
        struct Runner : platform::Component {
            platform::FrameTask Run(PointLinkMover& m, bool& flag) {
                co_await m.TryReturnMove();
                flag = true;
            }
        };
        auto* runner = Make("Runner")->AddComponent<Runner>();
        runner->StartTask(runner->Run(*mover, done));
        if (!c.hops) {
            // No frame is stepped after StartTask(), so the task must have run to its end inside
            // that call.
            EXPECT_TRUE(done) << "ends at once";
            EXPECT_EQ(mover->CurrentLinkPoint(), point);
            EXPECT_EQ(starts, 0);
        } else {
            EXPECT_FALSE(done);
            StepSeconds(2.05f);
            EXPECT_TRUE(done);
            EXPECT_EQ(starts, 1);
            EXPECT_EQ(mover->CurrentLinkPoint(), point) << "held until the caller gets off it";
            EXPECT_LT(platform::Distance(playerObject->GetTransform().Position(), point->ReturnPoint->GetTransform().Position()),
                      0.1f);
        }
        // The handler refers to this pass's local counter, which is gone when the next pass moves
        // the player.
        mover->OnStartMagnetic.Clear();
    }
}

}  // namespace
}  // namespace tethrix

namespace tethrix {
namespace {

TEST_F(PointLinkMoverTest, SpeedLinesRunFromTheHopsStartToItsLanding) {
    // Construction is held open so that playOnAwake, looping and the mover reference are set
    // before the components come to life.
    world.BeginConstruction();
    platform::SceneObject* lines = Make("SpeedLines", &playerObject->GetTransform());
    auto* particles = lines->AddComponent<platform::ParticleSystem>();
    particles->playOnAwake = false;
    // A looping system does not run out by itself, so the stop checked below has to come from the
    // landing.
    particles->looping = true;
    lines->AddComponent<SpeedParticle>()->_pointLinkMover = mover;
    world.EndConstruction();
    LinkPoint* point = MakePoint("Ledge", {0, 2, 12});
    Step();
    ASSERT_FALSE(particles->IsEmitting());

    mover->Move(point);
    EXPECT_TRUE(particles->IsEmitting());
    ASSERT_TRUE(StepUntil([&] { return !mover->IsMove(); }, 3));
    EXPECT_FALSE(particles->IsEmitting()) << "off at the landing moment";
    // ProgressMove() returns to zero at the full end, so a value above 0.7 shows that the lines
    // stopped at the landing, before the hop was over.
    EXPECT_GT(mover->ProgressMove(), 0.7f);
}

}  // namespace
}  // namespace tethrix
