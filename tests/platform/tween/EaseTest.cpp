/*
 * Checks the ease curves against a table of known values, first by calling Evaluate directly and
 * then by stepping real tweens frame by frame. The table is shared, so its rows at t = 0.5 also
 * give the halfway values expected of a running tween. The last test covers the ease used when
 * none is set and a caller's own function in its place.
 */
#include "TweenFixture.h"
#include "platform/tween/Ease.h"

using namespace tethrix::platform;

namespace tethrix::testing {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and OutCirc at 0.2 is sqrt(1 - 0.8 * 0.8) = 0.6.
// The OutBack rows exceed 1 because that curve overshoots its end before settling.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},      {Ease::Linear, 0.5f, 0.5f},        {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 0.8f, 1.0464506f},
    {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutCirc, 0.2f, 0.6f},       {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.5f, 0.5f},
};

TEST(Ease, KnownValuesAndFixedEnds) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "ease " << int(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

using EasedTween = TweenFixture;

TEST_F(EasedTween, ValueFollowsTheEaseAtFrameTimes) {
    // Half a second into a one-second tween from 0 to 10, after 30 frames.
    for (const EaseCase& c : kCases) {
        if (c.t != 0.5f) continue;
        SCOPED_TRACE(::testing::Message() << "ease " << int(c.ease));
        // The previous row left the value at 10, and a tween starts from what its getter returns.
        value = 0;
        TweenValue(10.0f, 1.0f).SetEase(c.ease);
        Step(30);
        EXPECT_NEAR(value, 10.0f * c.expected, 1e-3f);
        Step(30);
        EXPECT_NEAR(value, 10.0f, 1e-5f);
    }
}

TEST_F(EasedTween, DefaultEaseIsOutQuadAndACurveCanReplaceIt) {
    TweenValue(10.0f, 1.0f);
    float curved = 0;
    tweens
        .To<float>(
            holder->GetAnchor(), [&] { return curved; }, [&](const float& v) { curved = v; }, 10.0f, 1.0f)
        .SetEase([](float t) { return t * t; });
    // 15 frames are a quarter of the second: OutQuad gives 4.375, the squared curve 0.625.
    Step(15);
    EXPECT_NEAR(value, 10.0f * Evaluate(Ease::OutQuad, 0.25f), 1e-3f);
    EXPECT_NEAR(curved, 10.0f * 0.0625f, 1e-3f);
}

}  // namespace
}  // namespace tethrix::testing
