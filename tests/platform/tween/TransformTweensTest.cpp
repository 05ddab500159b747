/*
 * Runs the Transform tween helpers on a child of a moved and turned parent, so that mixing up
 * local and world space would show. A table pairs the call that starts a tween with a function
 * measuring how far the pose is from the expected one after a number of frames. A separate test
 * checks which way round Euler tweens go.
 */
#include "TweenFixture.h"

#include <functional>

using namespace tethrix::platform;

namespace tethrix::testing {
namespace {

class TransformTweens : public TweenFixture {
protected:
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", &parent->GetTransform());
    Transform& t = child->GetTransform();

    TransformTweens() {
        // The child's local origin is world (10, 0, 0), and the quarter turn maps local +Z to
        // world +X. A local move to (0, 0, 2) thus ends at world (12, 0, 0).
        parent->GetTransform().SetPosition({10, 0, 0});
        parent->GetTransform().SetRotation(Euler(0, 90, 0));
    }
};

TEST_F(TransformTweens, EachHelperReachesItsEndAndIsHalfwayAtHalfTime) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> start;
        std::function<float(const Transform&)> error;  ///< distance from the expected pose at the sample
        int frames;
    };
    const Case cases[] = {
        {"move halfway",
         [](Transform& x) {
             return tween::Move(x, {10, 4, 0}, 1);
         },
         [](const Transform& x) {
             return Distance(x.Position(), {10, 2, 0});
         },
         30},
        {"local move",
         [](Transform& x) {
             return tween::LocalMove(x, {0, 0, 2}, 1);
         },
         [](const Transform& x) {
             return Distance(x.Position(), {12, 0, 0});
         },
         60},
        {"move y keeps x and z", [](Transform& x) { return tween::MoveY(x, 3, 1); },
         [](const Transform& x) {
             return Distance(x.Position(), {10, 3, 0});
         },
         60},
        {"euler half turn goes the written way",
         [](Transform& x) {
             // A half turn has two equally short ways; the sign as written decides, so the halfway
             // pose must be -90 and not +90 degrees.
             return tween::Rotate(x, Vector3{0, 0, -180}, 1);
         },
         [](const Transform& x) { return Angle(x.Rotation(), Euler(0, 0, -90)); }, 30},
        {"local euler",
         [](Transform& x) {
             return tween::LocalRotate(x, Vector3{-45, 0, 0}, 1);
         },
         [](const Transform& x) { return Angle(x.LocalRotation(), Euler(-45, 0, 0)); }, 60},
        {"rotate to a rotation", [](Transform& x) { return tween::Rotate(x, AngleAxis(-90, vec::Right), 1); },
         [](const Transform& x) { return Angle(x.Rotation(), AngleAxis(-45, vec::Right)); }, 30},
        {"local rotate to a rotation", [](Transform& x) { return tween::LocalRotate(x, AngleAxis(30, vec::Up), 1); },
         [](const Transform& x) { return Angle(x.LocalRotation(), AngleAxis(30, vec::Up)); }, 60},
        {"scale", [](Transform& x) { return tween::Scale(x, 3.0f, 1); },
         [](const Transform& x) {
             // Halfway from scale 1 to 3.
             return Distance(x.LocalScale(), {2, 2, 2});
         },
         30},
        {"look at",
         [](Transform& x) {
             // Seen from (10, 0, 0) the point lies along (0, 5, 5), the direction (0, 1, 1)
             // expected below.
             return tween::LookAt(x, {10, 5, 5}, 1);
         },
         [](const Transform& x) {
             return Angle(x.Forward(), Vector3{0, 1, 1});
         },
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalPosition(vec::Zero);
        // Sets the world rotation, which cancels the parent's turn for the child.
        t.SetRotation(kIdentity);
        t.SetLocalScale(vec::One);
        c.start(t).SetEase(Ease::Linear);
        Step(c.frames);
        EXPECT_NEAR(c.error(t), 0.0f, 0.05f);
        // Lets the cases sampled at half time finish, so no tween runs on into the next case.
        Step(60);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TransformTweens, EulerTargetsTakeTheShorterWayRoundPerAxis) {
    t.SetLocalEulerAngles({0, 0, 53.5f});
    tween::LocalRotate(t, Vector3{0, 0, -53.5f}, 1).SetEase(Ease::Linear);
    Step(15);
    // The short way from 53.5 to -53.5 spans 107 degrees; a quarter of it leaves 53.5 - 26.75 =
    // 26.75.
    EXPECT_NEAR(Angle(t.LocalRotation(), Euler(0, 0, 26.75f)), 0.0f, 0.05f);
    // Completes the first tween's 60 frames before new angles are set, as it would otherwise
    // overwrite them.
    Step(45);
    t.SetLocalEulerAngles({0, 350, 0});
    tween::LocalRotate(t, Vector3{0, 10, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    // From 350 to 10 the short way is 20 degrees through 360, so halfway is 0; the long way would
    // pass 180.
    EXPECT_NEAR(Angle(t.LocalRotation(), Euler(0, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace tethrix::testing
