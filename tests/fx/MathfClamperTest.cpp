#include "fx/MathfClamper.h"

#include <gtest/gtest.h>

using tethrix::MathfClamper;

namespace {

TEST(MathfClamper, GetNormalizeAngleReadsAnglesAbove270AsNegative) {
    const struct {
        float angle, expected;
    } cases[] = {
        {0, 0}, {45, 45}, {89.9f, 89.9f}, {90, 90}, {180, 180}, {200, 200}, {270, 270},
        {271, -89}, {300, -60}, {359, -1}, {-30, -30},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MathfClamper::GetNormalizeAngle(c.angle), c.expected) << c.angle;
}

TEST(MathfClamper, ClampAngleFoldsNearZeroClampsAndGivesBackZeroTo360) {
    const struct {
        float angle, min, max, expected;
    } cases[] = {
        {10, -30, 30, 10},      // inside
        {50, -30, 30, 30},      // above the limit
        {330, -30, 30, 330},    // -30: on the lower limit, given back in 0..360
        {300, -30, 30, 330},    // -60 clamped to -30
        {350, 330, 30, 350},    // a lower limit above 180 is read as -30
        {20, 330, 350, 350},    // both limits negative: 20 clamps to -10
        {100, 0, 80, 80},       // not near zero: nothing folded
        {200, 0, 300, 200},     // not near zero: a limit above 180 stays as it is
        {260, 270, 300, 270},   // below the lower limit
        {0, -10, 10, 0},
        {-20, -10, 10, 350},    // a negative angle is clamped as it is
        {300, -30, 300, 330},   // crossed limits (max folds to -60): below min gives min
        {80, 60, -70, 290},     // crossed limits, above both: max
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MathfClamper::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

}  // namespace
