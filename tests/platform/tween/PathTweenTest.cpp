/*
 * Tweens an object along cubic Bezier paths given as a flat point list and a speed, so the
 * duration follows from the path's length. The tests step the world at 60 frames a second and
 * compare positions, durations and completion counts with figures worked out by hand or measured
 * by the helper below. They also cover backward play, orientation along the path and a start point
 * that moves during the delay.
 */
#include "TweenFixture.h"

using namespace tethrix::platform;

namespace tethrix::testing {
namespace {

class PathTweenTest : public TweenFixture {
protected:
    SceneObject* flyer = Make("flyer");
    Transform& t = flyer->GetTransform();

    /// A thrown object's arc from S to E: up over the midpoint, down onto E,
    /// as two segments in the path's point order.
    static std::vector<Vector3> Arc(const Vector3& s, const Vector3& e) {
        // The midpoint is raised by 0.8: from (0, 1, 0) to (4, 0, 3) it is (2, 1.3, 1.5).
        Vector3 m = (s + e) * 0.5f + 0.8f * vec::Up;
        // Points from E back to S, so m + n controls the arrival at the apex and m - n the
        // departure. The two lie opposite each other at equal distance, which keeps the direction
        // continuous where the segments meet.
        Vector3 n = Normalize(s - e);
        return {m, s + 0.8f * vec::Up, m + n, e, m - n, e};
    }

    /// The arc's length, measured finely.
    static float MeasuredLength(const Vector3& s, const std::vector<Vector3>& w) {
        float length = 0;
        Vector3 p0 = s;
        for (std::size_t seg = 0; seg < w.size(); seg += 3) {
            Vector3 prev = p0;
            for (int i = 1; i <= 10000; ++i) {
                // A segment is stored as end point, first control, second control, so its end is
                // w[seg] and not w[seg + 2]. Its start is the end of the segment before, or S for
                // the first.
                Vector3 p = Bezier(p0, w[seg + 1], w[seg + 2], w[seg], i / 10000.0f);
                length += Distance(prev, p);
                prev = p;
            }
            p0 = w[seg];
        }
        return length;
    }
};

TEST_F(PathTweenTest, StraightPathEndsAtLengthOverSpeed) {
    int completions = 0;
    // The controls sit at thirds of a straight line, 6 units long at 2 units a second: 3 s, or 180
    // frames. Completion is therefore expected on frame 180 and not on frame 179.
    TweenHandle h = tween::Path(t, {{6, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 2.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    EXPECT_FLOAT_EQ(h.Duration(), 3.0f);
    Step(90);
    EXPECT_NEAR(t.Position().x, 3.0f, 1e-3f);
    Step(89);
    EXPECT_EQ(completions, 0);
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Distance(t.Position(), {6, 0, 0}), 0.0f, 1e-5f);
}

TEST_F(PathTweenTest, CurvedPathMovesAtConstantSpeedThroughItsPoints) {
    const Vector3 s{0, 1, 0}, e{4, 0, 3};
    t.SetPosition(s);
    auto arc = Arc(s, e);
    const float speed = 1.5f;
    TweenHandle h = tween::Path(t, arc, speed).SetEase(Ease::Linear);
    const float length = MeasuredLength(s, arc);
    EXPECT_NEAR(h.Duration(), length / speed, 0.01f * length / speed);

    // The small subtraction keeps a rounding error from adding a frame when the duration is almost
    // a whole number of frames.
    const int frames = static_cast<int>(std::ceil(h.Duration() * 60.0f - 1e-3f));
    Vector3 previous = s;
    float slowest = 1e9f, fastest = 0;
    // Stops one frame short of the end, because the last step may cover less than a full frame's
    // distance and would spoil the slowest reading.
    for (int i = 1; i < frames; ++i) {
        Step();
        float moved = Distance(previous, t.Position());
        slowest = std::min(slowest, moved);
        fastest = std::max(fastest, moved);
        previous = t.Position();
        if (i == frames / 2) {
            EXPECT_LT(Distance(t.Position(), arc[0]), 0.05f);  // the apex, halfway
        }
    }
    // At 1.5 units a second a frame covers 0.025 units; 3 per cent either way is allowed.
    EXPECT_NEAR(slowest, speed / 60.0f, 0.03f * speed / 60.0f);
    EXPECT_NEAR(fastest, speed / 60.0f, 0.03f * speed / 60.0f);
    Step();
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(Distance(t.Position(), e), 0.0f, 1e-4f);
}

TEST_F(PathTweenTest, PlaysBackwardToItsStartWithoutCompleting) {
    const Vector3 s{1, 0, 0};
    t.SetPosition(s);
    int completions = 0;
    TweenHandle h = tween::Path(t, Arc(s, {5, 0, 0}), 2.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(60);
    Vector3 atOneSecond = t.Position();
    Step(30);
    h.PlayBackward();
    // 1.5 s forward and 0.5 s back lands on the position recorded at 1 s.
    Step(30);
    EXPECT_LT(Distance(t.Position(), atOneSecond), 1e-3f);
    Step(60);
    EXPECT_LT(Distance(t.Position(), s), 1e-4f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.PlayForward();
    Step(static_cast<int>(std::ceil(h.Duration() * 60.0f)));
    EXPECT_EQ(completions, 1);
}

TEST_F(PathTweenTest, OrientsAlongThePathWhenAsked) {
    tween::Path(t, {{0, 0, 6}, {0, 0, 2}, {0, 3, 4}}, 3.0f, true).SetEase(Ease::Linear);
    Step(19);
    Vector3 before = t.Position();
    Step(1);
    Vector3 heading = Normalize(t.Position() - before);
    // The heading is the chord between two frames, so it only approximates the tangent; hence a
    // dot product just below 1.
    EXPECT_GT(Dot(t.Forward(), heading), 0.98f);
    // The path climbs here, so the object must pitch up as well as turn.
    EXPECT_GT(t.Forward().y, 0.1f);
}

TEST_F(PathTweenTest, StartsFromWhereTheTargetIsWhenItStarts) {
    TweenHandle h = tween::Path(t, {{6, 0, 0}, {4, 0, 0}, {5, 0, 0}}, 2.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    EXPECT_NEAR(h.Duration(), 3.0f, 1e-3f);  // measured from where it is now
    Step(15);
    t.SetPosition({3, 0, 0});
    Step(15);
    // The delay ended on frame 30 with the object at x = 3, leaving 3 units at speed 2, or 1.5 s.
    EXPECT_NEAR(h.Duration(), 1.5f, 1e-3f);
    Step(90);
    EXPECT_NEAR(Distance(t.Position(), {6, 0, 0}), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tethrix::testing
