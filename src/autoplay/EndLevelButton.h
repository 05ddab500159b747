#pragma once
// The button that closes a level attempt: Continue of the victory window or
// the win screen, Restart of the losing window, Continue of the lose screen.

#include "platform/math/Math.h"
#include "platform/scene/World.h"

#include <optional>

namespace tethrix::autoplay {

/// Where an end-of-level button is on the window, in pixels.
struct ButtonSpot {
    platform::Vector2 centre;
    platform::Vector2 size;  ///< of the box around its corners
    bool operator==(const ButtonSpot&) const = default;
};

/// The end-of-level button, once it is opaque, interactable and the topmost
/// thing under its centre; nothing before that. It may still be growing or
/// moving in: a caller that wants it settled compares spots across frames.
std::optional<ButtonSpot> FindEndLevelButton(const platform::World& world);

}  // namespace tethrix::autoplay
