#pragma once
// The camera the scene is drawn from. Screen points are pixels of the frame
// with the origin at the BOTTOM-left corner, y up (as common engines report
// them) - not the top-left pointer coordinates of the input layer; flip y
// (height - y) to go from one to the other. Viewport points are 0..1 the same
// way. The z of a screen or viewport point is the distance in front of the
// camera along its forward axis, in world units.
//
// The frame size comes from the world's RenderSystem (the window, or the
// configured size when headless), so the math is identical with and without a window.

#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace tethrix::platform {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60;     ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Only main cameras are found by Main().
    bool isMain = true;

    /// The first active, enabled main camera of the current world, or null.
    static Camera* Main();
    /// The same in a given world.
    static Camera* MainIn(const World& world);

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;
    /// Left-handed, depth -1..1 (OpenGL clip space).
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the screen point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3{screen, 0}); }
    Ray ViewportPointToRay(const Vector3& viewport) const;
    /// A ray through a pointer position as the input layer reports it (origin top-left, y down).
    Ray PointerToRay(const Vector2& pointer) const {
        return ScreenPointToRay(Vector2{pointer.x, static_cast<float>(PixelHeight()) - pointer.y});
    }
};

}  // namespace tethrix::platform
