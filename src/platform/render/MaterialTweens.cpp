#include "platform/render/MaterialTweens.h"

#include "platform/tween/TweenSystem.h"

#include <string>

namespace tethrix::platform::tween {
namespace {

// The renderer's own instance in `slot`, or null when it has fewer materials.
Material* Instance(Renderer& renderer, std::size_t slot) {
    auto instances = renderer.materials();
    return slot < instances.size() ? instances[slot] : nullptr;
}

}  // namespace

TweenHandle MaterialFloat(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot) {
    return TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, slot, name = std::string(property)] {
                Material* m = Instance(renderer, slot);
                return m ? m->GetFloat(name) : 0.0f;
            },
            [&renderer, slot, name = std::string(property)](const float& value) {
                if (Material* m = Instance(renderer, slot)) m->SetFloat(name, value);
            },
            to, duration);
}

TweenHandle MaterialAlpha(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot) {
    return TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, slot, name = std::string(property)] {
                Material* m = Instance(renderer, slot);
                return m ? m->GetColor(name).a : 0.0f;
            },
            [&renderer, slot, name = std::string(property)](const float& alpha) {
                Material* m = Instance(renderer, slot);
                if (!m) return;
                Color color = m->GetColor(name);
                color.a = alpha;
                m->SetColor(name, color);
            },
            to, duration);
}

}  // namespace tethrix::platform::tween
