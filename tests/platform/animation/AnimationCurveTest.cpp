/*
 * Checks a curve that runs through timed keys and leaves and reaches them along set tangents. A
 * shared three-key curve serves the tests of shape, with slopes measured numerically. The others
 * cover values outside the keys, ready-made curves, and adding and validating keys.
 */
#include "platform/animation/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace tethrix::platform;

namespace {

// A key is time, value, in tangent, out tangent. The key at time 1 is given last on purpose, to
// show that the curve sorts them.
const AnimationCurve kCurve({{0.0f, 1.0f, 0.0f, 2.0f}, {2.0f, 3.0f, -1.0f, 4.0f}, {1.0f, 0.0f, 0.5f, 0.5f}});

float Slope(const AnimationCurve& c, float t) {
    const float h = 1e-3f;
    // A central difference. Samples lie 0.001 to either side, so `t` must be further than that
    // from a key to measure one segment only.
    return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2 * h);
}

TEST(AnimationCurve, PassesThroughEveryKeyWhateverOrderTheyCameIn) {
    ASSERT_TRUE(kCurve.Validate().empty());
    for (const Keyframe& k : kCurve.keys) EXPECT_FLOAT_EQ(kCurve.Evaluate(k.time), k.value) << k.time;
}

TEST(AnimationCurve, LeavesAndReachesKeysAlongTheirTangents) {
    // Just inside each segment the slope is the key's out tangent (after it) or in tangent (before it).
    EXPECT_NEAR(Slope(kCurve, 0.002f), 2.0f, 0.05f);
    EXPECT_NEAR(Slope(kCurve, 0.998f), 0.5f, 0.05f);
    EXPECT_NEAR(Slope(kCurve, 1.002f), 0.5f, 0.05f);
    EXPECT_NEAR(Slope(kCurve, 1.998f), -1.0f, 0.05f);
}

TEST(AnimationCurve, EvaluatesTheHermiteSegmentBetweenKeys) {
    // Halfway the basis weights are 1/2, 1/8, 1/2, -1/8: (1 + 0)/2 + 1·(2 - 0.5)/8.
    EXPECT_FLOAT_EQ(kCurve.Evaluate(0.5f), 0.5f + (2.0f - 0.5f) / 8.0f);
    // The span scales the tangents: a 2-second copy of a segment rises twice as far off the chord.
    AnimationCurve wide({{0, 0, 1, 1}, {2, 0, 1, 1}});
    AnimationCurve narrow({{0, 0, 1, 1}, {1, 0, 1, 1}});
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 2.0f * narrow.Evaluate(0.25f));
}

TEST(AnimationCurve, HoldsItsEndValuesOutsideItsKeys) {
    EXPECT_FLOAT_EQ(kCurve.Evaluate(-5.0f), 1.0f);
    EXPECT_FLOAT_EQ(kCurve.Evaluate(7.0f), 3.0f);
    // A curve without keys gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{1.0f, 4.0f}}).Evaluate(0.0f), 4.0f);
}

TEST(AnimationCurve, MadeCurvesAreStraightOrEasedAndKeysAddInOrder) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t : {0.3f, 1.0f, 1.7f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(Slope(ease, 0.001f), 0.0f, 0.01f);
    // An eased start lags behind the straight line: 3·0.25² - 2·0.25³ = 0.156.
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);

    line.AddKey({1.0f, 10.0f, 0, 0});
    ASSERT_EQ(line.keys.size(), 3u);
    EXPECT_FLOAT_EQ(line.keys[1].time, 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 10.0f);
    EXPECT_TRUE(line.Validate().empty());
    // Moves the first key behind the others by hand, which breaks the time order that AddKey keeps
    // and Validate reports.
    line.keys[0].time = 5.0f;
    EXPECT_FALSE(line.Validate().empty());
}

}  // namespace
