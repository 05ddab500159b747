#pragma once
// How the autoplay reaches the game: presses at window pixels (top-left
// origin, y down) through the input system, exactly as a finger would, and
// the checks made before a press: where a world point shows on screen, and
// what a press there would touch (the interface first, then the launcher's
// own aiming sweep into the scene).

#include "platform/input/InputSystem.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"

#include <optional>
#include <vector>

namespace tethrix::autoplay {

/// A press and its release at a window pixel, dispatched in the next frame's input phase.
void Tap(platform::InputSystem& input, const platform::Vector2& windowPoint);

/// The window pixel where `world` shows, or nothing when it is behind the camera
/// or outside the frame by more than `margin` pixels inward.
std::optional<platform::Vector2> WindowPointOf(const platform::Camera& camera, const platform::Vector3& world,
                                               float margin = 8);

/// Window pixels to try for a press on a world box: where its centre shows,
/// then a grid over the part of its on-screen outline inside the window.
/// Empty when no part of it is in front of the camera and inside the window.
std::vector<platform::Vector2> PixelsOnBox(const platform::Camera& camera, const platform::Bounds& box, int grid);

/// Whether an interface element would take a press at the window pixel.
bool InterfaceTakesPress(const platform::World& world, const platform::Vector2& windowPoint);

/// What the launcher's aiming sweep would touch along `ray` (the camera's ray through a
/// pressed window pixel, `Camera::PointerToRay`), swept with the launcher's sphere radius.
/// A shorter `maxDistance` finds the same first touch when it lies that close.
std::optional<platform::RaycastHit> AimHit(const platform::Ray& ray, float maxDistance = platform::kInfinity);
/// The same for a press at the window pixel.
std::optional<platform::RaycastHit> AimHit(const platform::Camera& camera, const platform::Vector2& windowPoint,
                                           float maxDistance = platform::kInfinity);

}  // namespace tethrix::autoplay
