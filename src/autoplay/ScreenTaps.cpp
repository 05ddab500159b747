/*
 * Turns world positions into window pixels, tests what a press there would meet, and sends the
 * press. WindowPointOf does the projection and the edge test for one point, and PixelsOnBox builds
 * candidate pixels for a whole box on the same conversion. The functions keep no state, so each
 * answer holds for the camera and scene as they are at the call.
 */
#include "autoplay/ScreenTaps.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiSystem.h"
#include "player/ShootGun.h"

namespace tethrix::autoplay {

using platform::Vector2;

void Tap(platform::InputSystem& input, const Vector2& windowPoint) {
    input.InjectPointerDown(windowPoint.x, windowPoint.y);
    input.InjectPointerUp(windowPoint.x, windowPoint.y);
}

std::optional<Vector2> WindowPointOf(const platform::Camera& camera, const platform::Vector3& world, float margin) {
    platform::Vector3 screen = camera.WorldToScreenPoint(world);
    // Depth is tested first because a point behind the camera can still project to a pixel inside
    // the window.
    if (screen.z <= camera.nearClipPlane) return std::nullopt;
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    // Screen points count up from the bottom edge; window pixels down from the top.
    Vector2 window{screen.x, height - screen.y};
    // With margin 8 and a width of 800, x from 8 to 792 passes, both ends included.
    if (window.x < margin || window.y < margin || window.x > width - margin || window.y > height - margin)
        return std::nullopt;
    return window;
}

std::vector<Vector2> PixelsOnBox(const platform::Camera& camera, const platform::Bounds& box, int grid) {
    constexpr float kMargin = 8;
    const Vector2 window{static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
    std::vector<Vector2> pixels;
    // The centre goes first so that a caller trying pixels in order starts there; the grid follows
    // even when the centre is off screen.
    if (std::optional<Vector2> centre = WindowPointOf(camera, box.Center(), kMargin)) pixels.push_back(*centre);
    // The outline from the corners in front of the camera, cut to the window.
    std::optional<Vector2> low, high;
    for (int corner = 0; corner < 8; ++corner) {
        const platform::Vector3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                  corner & 4 ? box.max.z : box.min.z};
        const platform::Vector3 screen = camera.WorldToScreenPoint(p);
        if (screen.z <= camera.nearClipPlane) continue;
        const Vector2 pixel{screen.x, window.y - screen.y};
        low = low ? glm::min(*low, pixel) : pixel;
        high = high ? glm::max(*high, pixel) : pixel;
    }
    if (!low) return pixels;
    low = glm::max(*low, Vector2{kMargin, kMargin});
    high = glm::min(*high, window - Vector2{kMargin, kMargin});
    // An outline wholly outside the window crosses over when cut: x from 810 to 900 in a width of
    // 800 becomes low 810, high 792.
    if (low->x > high->x || low->y > high->y) return pixels;
    // Samples sit at cell centres, never on the outline's edge: a grid of 2 takes 0.25 and 0.75 of
    // each side, four pixels in all.
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j)
            pixels.push_back(*low + (*high - *low) * Vector2{(i + 0.5f) / grid, (j + 0.5f) / grid});
    return pixels;
}

bool InterfaceTakesPress(const platform::World& world, const Vector2& windowPoint) {
    const auto* ui = world.GetSubsystem<platform::UiSystem>();
    // A world without an interface system takes no press.
    return ui && !ui->RaycastAll(windowPoint).empty();
}

std::optional<platform::RaycastHit> AimHit(const platform::Ray& ray, float maxDistance) {
    platform::RaycastHit hit;
    // The radius is read from ShootGun, so a change there carries over to this check. A hit that
    // names no collider counts as a miss.
    if (!platform::Physics::SphereCast(ray, ShootGun::kAimSphereRadius, hit, maxDistance) || !hit.collider)
        return std::nullopt;
    return hit;
}

std::optional<platform::RaycastHit> AimHit(const platform::Camera& camera, const Vector2& windowPoint, float maxDistance) {
    return AimHit(camera.PointerToRay(windowPoint), maxDistance);
}

}  // namespace tethrix::autoplay
