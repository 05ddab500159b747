/*
 * Converts between world space, viewport fractions and frame pixels, and builds the view and
 * projection matrices. The point and ray conversions work from the transform, the tangent of half
 * the field of view and the aspect ratio, not from the matrices. The screen variants only scale by
 * the pixel size and hand over to the viewport ones.
 */
#include "platform/render/Camera.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tethrix::platform {

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;

/// Camera-space direction (z = 1) through normalised device coordinates.
Vector3 CameraDirection(const Camera& camera, float ndcX, float ndcY) {
    // At 60 degrees the tangent is about 0.577, so in a 540 x 960 frame the right edge lies 0.577
    // * 0.5625 = 0.325 sideways per unit of depth.
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    return {ndcX * tanHalf * camera.Aspect(), ndcY * tanHalf, 1};
}
}  // namespace

Camera* Camera::Main() { return World::HasCurrent() ? MainIn(World::Current()) : nullptr; }

Camera* Camera::MainIn(const World& world) {
    for (Camera* c : world.FindAll<Camera>())
        if (c->isMain && c->Enabled()) return c;
    return nullptr;
}

int Camera::PixelWidth() const {
    const RenderSystem* r = GetWorld().GetSubsystem<RenderSystem>();
    return r ? r->Width() : kDefaultWidth;
}

int Camera::PixelHeight() const {
    const RenderSystem* r = GetWorld().GetSubsystem<RenderSystem>();
    return r ? r->Height() : kDefaultHeight;
}

// The floor of 1 avoids a division by zero when the frame has no height.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight())); }

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is fixed at one, so scaling the camera's object does not scale the view.
    return glm::inverse(TRS(t.Position(), t.Rotation(), vec::One));
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = GetTransform().InverseTransformDirection(world - GetTransform().Position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point behind the camera projects mirrored, as the projection matrix would place it.
    const float z = std::abs(local.z) < 1e-12f ? 1e-12f : local.z;
    const float ndcX = local.x / (z * tanHalf * Aspect());
    const float ndcY = local.y / (z * tanHalf);
    // Returns the unadjusted depth, so a negative z tells the caller that the point is behind the
    // camera.
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 dir = CameraDirection(*this, viewport.x * 2 - 1, viewport.y * 2 - 1);
    // The direction has z = 1, so multiplying by viewport.z gives depth along the forward axis,
    // not distance along the slanted ray. Depth 0 gives the camera position for any x and y.
    return GetTransform().Position() + GetTransform().TransformDirection(dir * viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 dir = CameraDirection(*this, viewport.x * 2 - 1, viewport.y * 2 - 1);
    return Ray(GetTransform().Position() + GetTransform().TransformDirection(dir * nearClipPlane),
               GetTransform().TransformDirection(dir));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight(), 0});
}

}  // namespace tethrix::platform
