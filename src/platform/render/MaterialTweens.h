#pragma once
// Tweens of a named property of one of a renderer's own material instances.
// The instance is fetched through the renderer at every step, so the shared
// asset is never touched, and the tween ends quietly with the renderer.

#include "platform/render/Renderer.h"
#include "platform/tween/TweenHandle.h"

#include <cstddef>
#include <string_view>

namespace tethrix::platform::tween {

/// A float property ("_FlashAmount") of material `slot`, from its value when the tween starts.
TweenHandle MaterialFloat(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot = 0);
/// The alpha of a colour property ("_Color") of material `slot`; red, green and blue stay.
TweenHandle MaterialAlpha(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot = 0);

}  // namespace tethrix::platform::tween
