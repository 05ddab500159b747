/*
 * Builds tweens from a getter and setter pair that look the material up anew on each call, tied to
 * the renderer's anchor because the lambdas hold the renderer by reference.
 */
#include "enemies/MaterialTweens.h"

#include "platform/tween/TweenSystem.h"

#include <string>

namespace tethrix {

platform::TweenHandle TweenMaterialFloat(platform::Renderer& renderer, std::string_view property, float to,
                                         float duration) {
    return platform::TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, name = std::string(property)] { return renderer.material()->GetFloat(name); },
            [&renderer, name = std::string(property)](const float& value) { renderer.material()->SetFloat(name, value); },
            to, duration);
}

platform::TweenHandle TweenMaterialAlpha(platform::Renderer& renderer, std::string_view property, float to,
                                         float duration) {
    return platform::TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, name = std::string(property)] { return renderer.material()->GetColor(name).a; },
            [&renderer, name = std::string(property)](const float& alpha) {
                platform::Material& material = *renderer.material();
                // Reading the whole colour at each step keeps changes made to red, green and blue
                // meanwhile: (1, 0.5, 0, 1) with alpha 0.25 becomes (1, 0.5, 0, 0.25).
                platform::Color color = material.GetColor(name);
                color.a = alpha;
                material.SetColor(name, color);
            },
            to, duration);
}

}  // namespace tethrix
