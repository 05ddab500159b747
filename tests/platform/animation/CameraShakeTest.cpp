/*
 * Checks that a camera shake is a temporary offset laid over the camera's own transform. The
 * fixture places a camera at a known rest pose; tests start a shake, step frames and measure the
 * distance from rest. The offset has to fade out by the end, leave other movement intact and come
 * off at once when the component is disabled.
 */
#include "platform/animation/CameraShake.h"
#include "support/TestWorld.h"

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class CameraShakeTest : public TestWorld {
protected:
    CameraShakeTest() {
        camera = Make("Camera");
        camera->GetTransform().SetLocalPosition(rest);
        camera->GetTransform().SetLocalRotation(Euler(10, 0, 0));
        shake = camera->AddComponent<CameraShake>();
        shake->preset = {0.2f, 2.0f, 25.0f, 0.4f};
    }

    float Offset() const { return Distance(camera->GetTransform().LocalPosition(), rest); }

    const Vector3 rest{0, 3, -6};
    SceneObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesWithinItsAmplitudeThenFadesAndComesBackToRest) {
    shake->Shake();
    float early = 0, late = 0;
    float turned = 0;
    for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
        Step();
        float offset = Offset();
        // The amplitude of 0.2 applies to each axis separately, so the farthest possible point is
        // the corner of a cube, 0.2 * sqrt(3) or about 0.346 from rest.
        EXPECT_LE(offset, 0.2f * std::sqrt(3.0f) + 1e-5f);
        (frame < 8 ? early : late) = std::max(frame < 8 ? early : late, offset);
        turned = std::max(turned, Angle(camera->GetTransform().LocalRotation(), Euler(10, 0, 0)));
    }
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(late, early);
    EXPECT_GT(turned, 0.2f);
    Step();
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_LT(Offset(), 1e-5f);
    EXPECT_LT(Angle(camera->GetTransform().LocalRotation(), Euler(10, 0, 0)), 1e-3f);
}

TEST_F(CameraShakeTest, MovementMadeDuringAShakeIsKept) {
    shake->Shake();
    Step(5);
    camera->GetTransform().Translate({1, 0, 0});
    StepSeconds(0.5f);
    // Restoring a position saved at the start of the shake would lose the one unit moved midway,
    // so only the shake's own offset may be removed.
    EXPECT_LT(Distance(camera->GetTransform().LocalPosition(), rest + Vector3{1, 0, 0}), 1e-5f);
}

TEST_F(CameraShakeTest, DisablingMidShakeTakesTheOffsetOff) {
    shake->Shake();
    Step(3);
    ASSERT_GT(Offset(), 0.0f);
    shake->SetEnabled(false);
    EXPECT_LT(Offset(), 1e-5f);
}

}  // namespace
