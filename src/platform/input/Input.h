#pragma once
// Input of the current world, for game code. Positions are window pixels
// (origin top-left, y down). With no input system in the world every test
// reads false and every size 0.

#include "platform/math/Math.h"

#include <string_view>

namespace tethrix::platform {

class Input {
public:
    static Vector2 PointerPosition();
    /// The pointer in the camera's screen points: origin bottom-left, y up (for ScreenPointToRay).
    static Vector2 PointerScreenPoint();
    /// The primary pointer went down in this frame.
    static bool GetPointerDown();
    /// The primary pointer is held down.
    static bool GetPointer();
    /// The primary pointer went up in this frame.
    static bool GetPointerUp();
    /// The key went down in this frame; names compare without regard to case.
    static bool GetKeyDown(std::string_view keyName);
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace tethrix::platform
