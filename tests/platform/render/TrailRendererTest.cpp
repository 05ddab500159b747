/*
 * Drives a moving object frame by frame to check when its trail gains points, when they expire and
 * that clearing empties it.
 */
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace tethrix::testing {
namespace {

using namespace platform;

class TrailRendererTest : public TestWorld {};

TEST_F(TrailRendererTest, PointsFollowTheObjectAndFadeAfterTheirTime) {
    SceneObject* rope = Make("Rope head");
    auto* trail = rope->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Each 0.5 move exceeds the 0.1 minimum, giving one point per frame, and ten frames are too
    // short for the 0.5 s lifetime to drop one.
    for (int i = 0; i < 10; ++i) {
        rope->GetTransform().Translate({0.5f, 0, 0});
        Step(1);
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    Step(1);  // standing still lays down nothing new
    EXPECT_EQ(trail->PositionCount(), 10);

    trail->emitting = false;
    StepSeconds(0.6f);
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->emitting = true;
    rope->GetTransform().Translate({1, 0, 0});
    Step(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

}  // namespace
}  // namespace tethrix::testing
