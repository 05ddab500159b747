/*
 * Builds sequences out of child tweens, intervals and callbacks, and checks what happens at which
 * time on their shared timeline. Children are created like ordinary tweens and then handed to a
 * sequence, which drives them from then on. Later tests cover loops and easing of the whole
 * sequence, killing it with and without completion, playing it backward, and losing a child's
 * target midway.
 */
#include "TweenFixture.h"

using namespace tethrix::platform;

namespace tethrix::testing {
namespace {

// Two separate floats let a test see which child has moved. Both helpers use a linear ease, so a
// value rising from 0 to 1 reads directly as the child's progress.
class Sequence : public TweenFixture {
protected:
    float a = 0, b = 0;

    TweenHandle TweenA(float to, float duration) {
        return tweens
            .To<float>(
                holder->GetAnchor(), [this] { return a; }, [this](const float& v) { a = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    TweenHandle TweenB(float to, float duration) {
        return tweens
            .To<float>(
                holder->GetAnchor(), [this] { return b; }, [this](const float& v) { b = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(Sequence, AppendPlaysAfterAndJoinPlaysAlongside) {
    // The frames count from the start of the sequence, not from the previous sample.
    struct Sample {
        int frames;
        float a, b;
    };
    struct Case {
        bool join;
        Sample samples[3];
        float duration;
    };
    // A: 0 -> 1 over 1 s; B: 0 -> 1 over 0.5 s, appended (from 1 s) or joined (from 0 s).
    const Case cases[] = {
        {false, {{30, 0.5f, 0.0f}, {75, 1.0f, 0.5f}, {90, 1.0f, 1.0f}}, 1.5f},
        {true, {{15, 0.25f, 0.5f}, {30, 0.5f, 1.0f}, {60, 1.0f, 1.0f}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.join ? "join" : "append");
        // The children read their start values when they begin, so the first case's end values
        // must be cleared.
        a = b = 0;
        int completions = 0;
        SequenceHandle s = tween::NewSequence(world).Append(TweenA(1, 1.0f));
        if (c.join)
            s.Join(TweenB(1, 0.5f));
        else
            s.Append(TweenB(1, 0.5f));
        s.OnComplete([&] { ++completions; });
        // Appending adds the spans, 1 + 0.5 = 1.5 s; joining takes the longer one, 1 s.
        EXPECT_FLOAT_EQ(s.Duration(), c.duration);
        int stepped = 0;
        for (const Sample& sample : c.samples) {
            // Converts the absolute sample time to a difference: samples at 30, 75 and 90 step 30,
            // 45 and 15 frames.
            Step(sample.frames - stepped);
            stepped = sample.frames;
            EXPECT_NEAR(a, sample.a, 1e-3f) << sample.frames;
            EXPECT_NEAR(b, sample.b, 1e-3f) << sample.frames;
        }
        // Steps past the end to show that completion is not reported again.
        Step(30);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(Sequence, IntervalsCallbacksAndInsertsKeepTheirTimes) {
    std::vector<std::pair<const char*, float>> calls;
    // The timeline is: "start" at 0, a wait until 0.5 s, "half" at 0.5 s, A from 0.5 to 1 s and
    // "end" at 1 s. The inserted B runs from 0.25 to 0.5 s inside the wait and does not move the
    // point where the next append goes.
    tween::NewSequence(world)
        .AppendCallback([&] {
            calls.push_back({"start", Now()});
        })
        .AppendInterval(0.5f)
        .AppendCallback([&] {
            calls.push_back({"half", Now()});
        })
        .Append(TweenA(1, 0.5f))
        .Insert(0.25f, TweenB(1, 0.25f))
        .AppendCallback([&] {
            calls.push_back({"end", Now()});
        });
    Step(15);
    // Frame 15 is 0.25 s, exactly where B begins, so it has not moved yet.
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(15);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Step(60);
    ASSERT_EQ(calls.size(), 3u);
    // A callback at time 0 runs during the first step, when the clock already shows one frame.
    EXPECT_NEAR(calls[0].second, 1 / 60.0f, 1e-4f);
    EXPECT_NEAR(calls[1].second, 0.5f, 1e-4f);
    EXPECT_NEAR(calls[2].second, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(Sequence, EasedAsAWholeAndLoopingForEverAsAYoyo) {
    // A hovering bob: one linear rise over 3 s, the sequence eased in and out, yoyo for ever.
    SequenceHandle s = tween::NewSequence(world).Append(TweenA(2, 3.0f));
    // The ease reshapes the time of the whole sequence while the child stays linear. At 0.75 s, a
    // quarter of the way, the value is 2 * 0.1464 = 0.293.
    s.SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    struct Sample {
        float seconds, a;
    };
    // At 3.75 s the second loop has run back by a quarter, which mirrors to position 0.75. At 7.5
    // s the third loop is halfway up again, after two completed loops.
    const Sample samples[] = {{0.75f, 2 * Evaluate(Ease::InOutSine, 0.25f)}, {1.5f, 1.0f}, {3.0f, 2.0f},
                              {3.75f, 2 * Evaluate(Ease::InOutSine, 0.75f)}, {6.0f, 0.0f}, {7.5f, 1.0f}};
    for (const Sample& sample : samples) {
        // The sample times are absolute, so only the time still missing is stepped.
        StepSeconds(sample.seconds - Now());
        EXPECT_NEAR(a, sample.a, 2e-3f) << sample.seconds;
    }
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.CompletedLoops(), 2);
}

TEST_F(Sequence, RestartLoopsReplayChildrenAndCallbacks) {
    int calls = 0;
    SequenceHandle s = tween::NewSequence(world)
                           .Append(TweenA(1, 0.5f))
                           .AppendCallback([&] { ++calls; })
                           .SetLoops(3, LoopType::Restart);
    Step(45);
    // Frame 45 is 0.75 s: one loop of 0.5 s is done and its callback has run once, while the
    // second loop is halfway.
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 1);
    Step(45);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequence, ChildLoopsCountTowardItsSpan) {
    // A pulse: a scale out and back (two yoyo loops of 0.5 s) beside a 1 s turn.
    SequenceHandle s = tween::NewSequence(world)
                           .Append(TweenA(1, 1.0f))
                           .Join(TweenB(1.5f, 0.5f).SetLoops(2, LoopType::Yoyo))
                           .SetLoops(-1, LoopType::Restart);
    // With endless loops, passing false yields the length of a single loop. B's two loops of 0.5 s
    // fill the same second as A, so joining B does not lengthen it.
    EXPECT_FLOAT_EQ(s.Duration(false), 1.0f);
    Step(30);
    EXPECT_NEAR(b, 1.5f, 1e-3f);
    Step(15);
    // At 0.75 s B is halfway back from 1.5 to 0.
    EXPECT_NEAR(b, 0.75f, 1e-3f);
    Step(45);  // the second loop replays both from their starts
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 1.5f, 1e-3f);
}

TEST_F(Sequence, KillEndsTheChildrenToo) {
    TweenHandle child = TweenA(1, 1.0f);
    SequenceHandle s = tween::NewSequence(world).Append(child).SetLoops(-1, LoopType::Yoyo);
    Step(30);
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    float held = a;
    Step(30);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FLOAT_EQ(a, held);
    // Neither the sequence nor its child may remain in the system's count.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Sequence, KillCompletingRunsTheChildrenToTheirEnds) {
    int completions = 0;
    SequenceHandle s = tween::NewSequence(world).Append(TweenA(1, 1.0f)).Append(TweenB(1, 1.0f));
    s.OnComplete([&] { ++completions; });
    Step(10);
    // Only 10 frames have passed, so A is a sixth of the way and B has not begun. Completing must
    // still bring both to their ends.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Sequence, AChildWhoseTargetIsDestroyedEndsTheSequenceQuietly) {
    // Also after the child's own span: the callback after it must not run.
    for (int destroyAfter : {10, 70}) {
        SCOPED_TRACE(destroyAfter);
        SceneObject* body = Make("body");
        // Counts the sequence's inner callback and its completion together; neither may run.
        int calls = 0;
        SequenceHandle s = tween::NewSequence(world)
                               .Append(tween::MoveY(body->GetTransform(), 2, 1.0f))
                               .AppendInterval(1.0f)
                               .AppendCallback([&] { ++calls; });
        s.OnComplete([&] { ++calls; });
        Step(destroyAfter);
        world.DestroyImmediate(body);
        // The full span is 2 s, so 120 more frames pass its end whether the body went in mid-move
        // (10) or during the interval (70).
        Step(120);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(Sequence, AKeptSequencePlaysBackToItsStart) {
    int calls = 0;
    SequenceHandle s = tween::NewSequence(world)
                           .Append(TweenA(1, 0.5f))
                           .AppendCallback([&] { ++calls; })
                           .Append(TweenB(1, 0.5f))
                           .SetAutoKill(false);
    // Auto-kill is off, so the finished sequence stays available for playing backward.
    Step(60);
    EXPECT_EQ(calls, 1);
    s.PlayBackward();
    // 45 frames back from 1 s leaves 0.25 s: B is undone, A is at half, and the callback at 0.5 s
    // has been crossed.
    Step(45);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 2);  // passed again on the way back
    Step(30);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsActive());
}

TEST_F(Sequence, ChildrenCannotBeControlledOnTheirOwn) {
    TweenHandle child = TweenA(1, 1.0f);
    tween::NewSequence(world).Append(child);
    // The kill is refused with one logged problem, and the child still runs to its end under the
    // sequence.
    child.Kill();
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(log.Problems().size(), 1u);
    Step(60);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

}  // namespace
}  // namespace tethrix::testing
