#include "RenderScenes.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

namespace tethrix::testing {
namespace {

using namespace platform;

class CameraTest : public TestWorld {
protected:
    Camera& MainCamera() { return *MakeCamera(world)->GetComponent<Camera>(); }
};

TEST_F(CameraTest, WorldToScreenAndBackThroughTheRay) {
    world.AddSubsystem<RenderSystem>(world, 540, 960);
    Camera& cam = MainCamera();
    ASSERT_EQ(Camera::Main(), &cam);
    const Vector3 points[] = {{0, 0.5f, 0}, {2, 1, 3}, {-3, -1, 10}, {1.5f, 4, -2}};
    for (const Vector3& p : points) {
        const Vector3 screen = cam.WorldToScreenPoint(p);
        // Back along the same screen point at the same depth lands on the point.
        const Vector3 back = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR(Distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
        // The ray through the screen point passes through the point.
        const Ray ray = cam.ScreenPointToRay(screen);
        const float along = Dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR(Distance(ray.GetPoint(along), p), 0, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointsCountFromTheBottomLeftAndViewportIsZeroToOne) {
    world.AddSubsystem<RenderSystem>(world, 540, 960);
    Camera& cam = MainCamera();
    // The point looked at is the centre of the screen.
    const Vector3 centre = cam.WorldToScreenPoint({0, 0.5f, 0});
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    EXPECT_NEAR(centre.z, Distance(cam.GetTransform().Position(), {0, 0.5f, 0}), 1e-3f);
    // Higher in the world is higher on screen (y up); right is right.
    EXPECT_GT(cam.WorldToScreenPoint({0, 1.5f, 0}).y, centre.y);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0.5f, 0}).x, centre.x);
    // The corners of the viewport at any depth.
    for (const Vector3& v : {Vector3{0, 0, 5}, Vector3{1, 1, 5}, Vector3{1, 0, 12}, Vector3{0.25f, 0.75f, 2}}) {
        const Vector3 world_ = cam.ViewportToWorldPoint(v);
        const Vector3 again = cam.WorldToViewportPoint(world_);
        EXPECT_NEAR(again.x, v.x, 1e-4f);
        EXPECT_NEAR(again.y, v.y, 1e-4f);
        EXPECT_NEAR(again.z, v.z, 1e-3f);
    }
    // A point on screen is inside 0..1; one far to the side is outside.
    const Vector3 inside = cam.WorldToViewportPoint({1, 1, 2});
    EXPECT_TRUE(inside.x > 0 && inside.x < 1 && inside.y > 0 && inside.y < 1);
    EXPECT_GT(cam.WorldToViewportPoint({30, 0.5f, 0}).x, 1);
    // A pointer position counts from the top: the same ray as the screen point counted from the bottom.
    const Ray fromPointer = cam.PointerToRay({100, 200});
    const Ray fromScreen = cam.ScreenPointToRay(Vector2{100, 760});
    EXPECT_NEAR(Distance(fromPointer.direction, fromScreen.direction), 0, 1e-6f);
}

TEST_F(CameraTest, HeadlessAndWindowedGiveTheSameNumbers) {
    auto& headless = world.AddSubsystem<RenderSystem>(world, 540, 960);
    Camera& cam = MainCamera();
    const Vector3 p{2, 1, 3};
    const Vector3 headlessScreen = cam.WorldToScreenPoint(p);
    const Ray headlessRay = cam.ScreenPointToRay(Vector2{100, 700});

    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    auto window = Window::Open(options);
    ASSERT_TRUE(window) << "no offscreen GL context";
    World windowed(1);
    windowed.AddSubsystem<RenderSystem>(windowed, *window);
    ASSERT_EQ(windowed.GetSubsystem<RenderSystem>()->Width(), headless.Width());
    ASSERT_EQ(windowed.GetSubsystem<RenderSystem>()->Height(), headless.Height());
    Camera& cam2 = *MakeCamera(windowed)->GetComponent<Camera>();
    EXPECT_EQ(cam2.WorldToScreenPoint(p), headlessScreen);
    const Ray ray = cam2.ScreenPointToRay(Vector2{100, 700});
    EXPECT_EQ(ray.origin, headlessRay.origin);
    EXPECT_EQ(ray.direction, headlessRay.direction);
}

}  // namespace
}  // namespace tethrix::testing
