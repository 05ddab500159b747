#pragma once
// Pointer events as components receive them. Positions are window pixels:
// origin at the top-left corner of the window, x right, y down (as the window
// reports them). The mouse is pointer -1; touches are their finger index 0, 1, ...

#include "platform/math/Math.h"

namespace tethrix::platform {

class SceneObject;

struct PointerEventData {
    Vector2 position{0, 0};       ///< window pixels, where the event happened
    Vector2 pressPosition{0, 0};  ///< window pixels, where the pointer went down
    int pointerId = -1;           ///< -1 the mouse, 0.. a touch finger
};

/// A component that takes pointer presses on its object (an interface element
/// under the pointer, or the play area's receiver object).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Told when the pointer that went down on its object goes up, wherever that is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Told when a pointer goes down and up again over the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Calls OnPointerDown of every enabled handler among the components of
/// `object`; returns whether there was one.
bool ExecutePointerDown(SceneObject& object, const PointerEventData& data);

}  // namespace tethrix::platform
