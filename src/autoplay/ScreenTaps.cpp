#include "autoplay/ScreenTaps.h"

#include "platform/physics/Physics.h"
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
    if (screen.z <= camera.nearClipPlane) return std::nullopt;
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    // Screen points count up from the bottom edge; window pixels down from the top.
    Vector2 window{screen.x, height - screen.y};
    if (window.x < margin || window.y < margin || window.x > width - margin || window.y > height - margin)
        return std::nullopt;
    return window;
}

bool InterfaceTakesPress(const platform::World& world, const Vector2& windowPoint) {
    const auto* ui = world.GetSubsystem<platform::UiSystem>();
    return ui && !ui->RaycastAll(windowPoint).empty();
}

std::optional<platform::RaycastHit> AimHit(const platform::Camera& camera, const Vector2& windowPoint) {
    platform::RaycastHit hit;
    if (!platform::Physics::SphereCast(camera.PointerToRay(windowPoint), ShootGun::kAimSphereRadius, hit) ||
        !hit.collider)
        return std::nullopt;
    return hit;
}

}  // namespace tethrix::autoplay
