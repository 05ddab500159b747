/*
 * Exercises single tweens from start to end: delay, loops, completion, kill, pause, backward play,
 * time scale, and targets or linked owners destroyed on the way. The tests start a tween, step the
 * world by whole frames of 1/60 s, and compare the value, the handle's state and the callback
 * counts. A handle remains usable after its tween has ended, and several tests rely on that. The
 * final test uses a bare world to show the tween system being created in the middle of a frame.
 */
#include "TweenFixture.h"
#include "platform/scene/Time.h"

using namespace tethrix::platform;

namespace tethrix::testing {
namespace {

using Tween = TweenFixture;

TEST_F(Tween, DelayHoldsTheStartThenPlaysTheFullDuration) {
    value = 2;
    int completions = 0;
    TweenValue(12.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completions; });
    value = 4;  // the start value is read when the delay has passed
    Step(30);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(30);
    // Half of the tween's own second has passed, and halfway from 4 to 12 is 8. Reading the start
    // at creation, when it was 2, would give 7.
    EXPECT_NEAR(value, 8.0f, 1e-3f);
    // Stops at frame 89 of 90, the sum of the 0.5 s delay and the 1 s tween.
    Step(29);
    EXPECT_EQ(completions, 0);
    Step(1);
    EXPECT_FLOAT_EQ(value, 12.0f);
    EXPECT_EQ(completions, 1);
}

// The completedLoops field is compared only in rows where the tween is still active.
struct LoopCase {
    int loops;
    LoopType type;
    int frames;
    float expected;  ///< linear tween 0 -> 1 over 1 s
    bool active;
    int completedLoops;
};

TEST_F(Tween, LoopsRestartYoyoAndForever) {
    // At 75 frames, 1.25 s, the second loop is a quarter in: Restart gives 0.25, Yoyo runs back to
    // 0.75. At 630 frames ten loops are done, so Yoyo is on an outward loop again and both types
    // give 0.5. At 660 the eleventh outward loop has just ended at 1.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 75, 0.25f, true, 1}, {3, LoopType::Restart, 180, 1.0f, false, 0},
        {3, LoopType::Yoyo, 75, 0.75f, true, 1},    {2, LoopType::Yoyo, 120, 0.0f, false, 0},
        {3, LoopType::Yoyo, 150, 0.5f, true, 2},    {-1, LoopType::Restart, 630, 0.5f, true, 10},
        {-1, LoopType::Yoyo, 630, 0.5f, true, 10},  {-1, LoopType::Yoyo, 660, 1.0f, true, 11},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.loops << " loops, type " << int(c.type) << ", " << c.frames << " frames");
        value = 0;
        int completions = 0;
        TweenHandle h =
            TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Step(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(h.IsActive(), c.active);
        EXPECT_EQ(completions, c.active ? 0 : 1);
        if (c.active) {
            EXPECT_EQ(h.CompletedLoops(), c.completedLoops);
        }
        // The total covers all loops, is -1 for an endless tween, and reads 0 once the tween has
        // ended.
        EXPECT_FLOAT_EQ(h.Duration(), c.active ? (c.loops < 0 ? -1.0f : float(c.loops)) : 0.0f);
        // Endless tweens would otherwise keep writing the value during the next row.
        h.Kill();
    }
}

TEST_F(Tween, CompletionRunsOnceAfterTheLastLoopAndTheTweenEnds) {
    int completions = 0;
    TweenHandle h = TweenValue(1.0f, 0.5f).SetLoops(2, LoopType::Restart).OnComplete([&] { ++completions; });
    // Two loops of 0.5 s take 60 frames, so frame 59 is the last one before completion.
    Step(59);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsPlaying());
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    Step(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tween, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    // 15 frames at 10 units a second reach 2.5, where a plain kill leaves the value; a completing
    // kill moves it to 10 and runs the callback once.
    for (Case c : {Case{false, 2.5f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        value = 0;
        int completions = 0;
        TweenHandle h = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Step(15);
        h.Kill(c.complete);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_FALSE(h.IsActive());
        Step(30);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        h.Kill(true);  // an ended tween: nothing happens
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(Tween, KillCompletingEndsWhereTheLoopsEnd) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;  ///< a flash from 1 to 0.5 over 0.2 s
    };
    const Case cases[] = {
        {2, LoopType::Yoyo, 3, 1.0f},       // out and back: ends at the start value
        {-1, LoopType::Restart, 15, 0.5f},  // for ever: the current loop plays out
        {-1, LoopType::Yoyo, 15, 1.0f},     // ... which, on the way back, is the start value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loops << " loops, type " << int(c.type));
        value = 1;
        TweenHandle h = TweenValue(0.5f, 0.2f).SetLoops(c.loops, c.type);
        // A loop lasts 12 frames: frame 3 is still on the way out, and frame 15 lies in the second
        // loop.
        Step(c.frames);
        h.Kill(true);
        EXPECT_FLOAT_EQ(value, c.expected);
    }
}

TEST_F(Tween, TargetDestroyedMidTweenEndsQuietly) {
    struct Case {
        bool immediate;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.immediate);
        SceneObject* target = Make("target");
        Transform* t = &target->GetTransform();
        int completions = 0, updates = 0;
        TweenHandle h =
            tween::Move(*t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
        Step(10);
        if (c.immediate)
            world.DestroyImmediate(target);
        else
            world.Destroy(target);
        // Taken after the destroy call and before the next step, so any later update shows up as a
        // difference.
        int updatesBefore = updates;
        Step(60);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(updates, updatesBefore + (c.immediate ? 0 : 1));  // a deferred destroy lets the frame finish
        // Asking an ended tween to complete must not bring its completion callback back.
        h.Kill(true);
        EXPECT_EQ(completions, 0);
    }
    // Losing a target is an ordinary way to end and must not be logged as a problem.
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(Tween, LinkedOwnerDestroyedEndsTheTweenQuietly) {
    SceneObject* owner = Make("owner");
    int completions = 0;
    // The tween's target is still the holder, which survives; the link alone ties the tween to the
    // owner.
    TweenHandle h = TweenValue(1.0f, 1.0f).SetLink(owner).OnComplete([&] { ++completions; });
    Step(10);
    world.DestroyImmediate(owner);
    Step(60);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(Tween, PauseHoldsAndPlayResumes) {
    TweenHandle h = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
    Step(30);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // Half a second passes while paused, yet neither the value nor the elapsed time may move.
    Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-3f);
    h.Play();
    Step(15);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(Tween, KeptTweenReplaysBackwardWithoutCompletingAndForwardAgain) {
    int completions = 0;
    TweenHandle h = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
    Step(60);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.PlayBackward();
    // Backward from 1 s, 15 frames lead to 0.75 s; the 45 after that reach the start, where the
    // tween stops but stays alive.
    Step(15);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    Step(45);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 1);
    h.PlayForward();
    Step(60);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Arriving at the forward end counts as a completion again, unlike arriving at the start.
    EXPECT_EQ(completions, 2);
}

TEST_F(Tween, UnscaledTweensRunWhileGameTimeStandsStill) {
    float unscaled = 0;
    TweenHandle scaledTween = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens
        .To<float>(
            holder->GetAnchor(), [&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaledTime();
    // With a scale of 0 game time stops, so the first tween holds at 0 while the unscaled one
    // covers half its second.
    world.GetClock().timeScale = 0;
    Step(30);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    world.GetClock().timeScale = 2;
    // 15 frames at double speed are 0.5 s of game time.
    Step(15);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_TRUE(scaledTween.IsPlaying());
}

TEST_F(Tween, CompletionCanStartTheNextTween) {
    value = 0;
    // The follow-up starts from inside the completion callback, while the system is still
    // processing that frame.
    TweenValue(1.0f, 0.2f).OnComplete([&] { TweenValue(0.0f, 0.2f); });
    Step(12);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // The finished tween is already gone, so the one counted is its successor.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(11);  // the second tween first moved in the frame after the first ended
    EXPECT_NEAR(value, 1.0f - Evaluate(Ease::OutQuad, 11.0f / 12.0f), 1e-3f);
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tween, RotationsTurnTheShortWayAndColoursBlend) {
    Quaternion q = kIdentity;
    Color c = Color::Black();
    tweens
        .To<Quaternion>(
            holder->GetAnchor(), [&] { return q; }, [&](const Quaternion& v) { q = v; }, AngleAxis(270, vec::Up), 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<Color>(
            holder->GetAnchor(), [&] { return c; }, [&](const Color& v) { c = v; }, Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    Step(30);
    // 270 degrees about Up equals -90 the short way, so halfway is -45; the long way would be at
    // 135.
    EXPECT_NEAR(Angle(q, AngleAxis(-45, vec::Up)), 0.0f, 0.1f);
    // Alpha falls from black's 1 to clear's 0.
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace tethrix::testing

namespace tethrix::testing {
namespace {

// The first tween of a world may come from inside another subsystem's hook
// (a button press dispatched by input): the tween system then joins the frame.
class PressDispatch : public Subsystem {
public:
    explicit PressDispatch(Transform& target) : target_(&target) {}
    void Input() override {
        // Runs in every frame's input stage, so the flag keeps a second tween from being started.
        if (!pressed_) tween::Scale(*target_, 2.0f, 0.5f).SetEase(Ease::Linear);
        pressed_ = true;
    }

private:
    Transform* target_;
    bool pressed_ = false;
};

TEST(TweenSystemInstall, FirstTweenFromInsideASubsystemHook) {
    // The fixture is not used here because it fetches the tween system before a test body runs,
    // and this test needs a world without one.
    World world;
    SceneObject* button = world.CreateObject("button");
    world.AddSubsystem<PressDispatch>(button->GetTransform());
    for (int i = 0; i < 15; ++i) world.Step(1.0f / 60.0f);
    ASSERT_NE(world.GetSubsystem<TweenSystem>(), nullptr);
    // 15 frames are half of the 0.5 s tween, so the scale is halfway from 1 to 2. The tolerance is
    // smaller than one frame's progress, so the tween must already advance in the frame that
    // started it.
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace tethrix::testing
