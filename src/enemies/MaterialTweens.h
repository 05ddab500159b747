#pragma once
// Tweens of a named property of a renderer's own material instance (slot 0),
// shared by the enemies' damage presentation. The instance is fetched through
// the renderer at every step, and the tween ends quietly with the renderer.

#include "platform/render/Renderer.h"
#include "platform/tween/TweenHandle.h"

#include <string_view>

namespace tethrix {

/// A float property ("_FlashAmount") of the renderer's own material, from its value when the tween starts.
platform::TweenHandle TweenMaterialFloat(platform::Renderer& renderer, std::string_view property, float to,
                                         float duration);
/// The alpha of a colour property ("_Color") of the renderer's own material; red, green and blue stay.
platform::TweenHandle TweenMaterialAlpha(platform::Renderer& renderer, std::string_view property, float to,
                                         float duration);

}  // namespace tethrix
