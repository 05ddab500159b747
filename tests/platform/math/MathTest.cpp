/*
 * Pins down the conventions of the math library: angles in degrees, the left-handed turning
 * direction, the order of Euler rotations and the clamping of interpolation. Results are compared
 * with tolerances because they pass through float trigonometry.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

using namespace tethrix::platform;

namespace {
// Compares per component, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerTurnsForwardTheLeftHandedWay) {
    ExpectNear(Euler(0, 90, 0) * vec::Forward, vec::Right);  // yaw right
    ExpectNear(Euler(90, 0, 0) * vec::Forward, vec::Down);   // pitch down
    ExpectNear(Euler(0, 0, 90) * vec::Right, vec::Up);       // roll
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quaternion q = Euler(30, 40, 50);
    // The rightmost factor acts on a vector first: 50 degrees about Forward, then 30 about Right,
    // then 40 about Up.
    Quaternion expected = AngleAxis(40, vec::Up) * AngleAxis(30, vec::Right) * AngleAxis(50, vec::Forward);
    EXPECT_LT(Angle(q, expected), 1e-3f);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 in, out; };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    // Negative angles come back with 360 added, so -10 reads as 350, and 370 wraps to 10. The
    // tolerance is looser because the values make a round trip through a quaternion.
    for (const Case& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out, 1e-2f);
}

TEST(Math, LookRotationFacesTheDirectionWithUpKept) {
    // The direction has length sqrt(2), so the input need not be normalized. The rotated Forward
    // is compared with its unit version.
    Quaternion q = LookRotation({1, 0, 1});
    ExpectNear(q * vec::Forward, Normalize(Vector3{1, 0, 1}));
    ExpectNear(q * vec::Up, vec::Up);
    ExpectNear(LookRotation(vec::Up) * vec::Forward, vec::Up);  // degenerate up still looks the right way
}

TEST(Math, LerpAndSlerpClampT) {
    // t = 2 is treated as 1 and t = -1 as 0, so the result never overshoots either end.
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_LT(Angle(Slerp(kIdentity, Euler(0, 90, 0), 3.0f), Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(Angle(Slerp(kIdentity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(Lerp(kIdentity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0.0f, 1e-2f);
    // A quaternion and its negation are the same rotation, so reaching the negated target must
    // give the same 90 degree turn.
    EXPECT_LT(Angle(Lerp(kIdentity, -Euler(0, 90, 0), 1.0f), Euler(0, 90, 0)), 1e-3f);  // the shorter way
}

TEST(Math, AnglesAndHelpers) {
    EXPECT_NEAR(Angle(vec::Forward, vec::Right), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(vec::Forward, vec::Right, vec::Up), 90.0f, 1e-4f);
    // 10 - 350 is -340, and adding a full turn gives the short way round, 20.
    EXPECT_NEAR(DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Repeat360(-90), 270.0f);
    ExpectNear(MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), {3, 0, 0});
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8 + 3/8 =
    // 0.75.
    ExpectNear(Bezier({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 0.5f), {0.5f, 0.75f, 0});
}
