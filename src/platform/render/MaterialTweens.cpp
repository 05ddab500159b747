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

// A tween of one float of the renderer's own material in `slot`, read by `get` and written by
// `set`; a renderer with fewer materials reads 0 and ignores the writes.
template <class Get, class Set>
TweenHandle MaterialValue(Renderer& renderer, std::size_t slot, float to, float duration, Get get, Set set) {
    return TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, slot, get] {
                Material* m = Instance(renderer, slot);
                return m ? get(*m) : 0.0f;
            },
            [&renderer, slot, set](const float& value) {
                if (Material* m = Instance(renderer, slot)) set(*m, value);
            },
            to, duration);
}

}  // namespace

TweenHandle MaterialFloat(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot) {
    return MaterialValue(
        renderer, slot, to, duration, [name = std::string(property)](Material& m) { return m.GetFloat(name); },
        [name = std::string(property)](Material& m, float value) { m.SetFloat(name, value); });
}

TweenHandle MaterialAlpha(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot) {
    return MaterialValue(
        renderer, slot, to, duration, [name = std::string(property)](Material& m) { return m.GetColor(name).a; },
        [name = std::string(property)](Material& m, float alpha) {
            Color color = m.GetColor(name);
            color.a = alpha;
            m.SetColor(name, color);
        });
}

}  // namespace tethrix::platform::tween
