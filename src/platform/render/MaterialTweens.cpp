#include "platform/render/MaterialTweens.h"

#include "platform/tween/TweenSystem.h"

#include <string>

namespace tethrix::platform::tween {
namespace {

// A tween of one float of the renderer's own material in `slot`, read by `get` and written by
// `set`; a renderer with fewer materials reads 0 and ignores the writes.
template <class Get, class Set>
TweenHandle MaterialValue(Renderer& renderer, std::size_t slot, float to, float duration, Get get, Set set) {
    return TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, slot, get] {
                Material* m = renderer.OwnMaterial(slot);
                return m ? get(*m) : 0.0f;
            },
            [&renderer, slot, set](const float& value) {
                if (Material* m = renderer.OwnMaterial(slot)) set(*m, value);
            },
            to, duration);
}

}  // namespace

TweenHandle MaterialFloat(Renderer& renderer, std::string_view property, float to, float duration,
                          std::size_t slot) {
    return MaterialValue(
        renderer, slot, to, duration, [name = std::string(property)](Material& m) { return m.GetFloat(name); },
        // Each step writes straight to a built-in property's member.
        [name = std::string(property), member = Material::FloatMember(property)](Material& m, float value) {
            if (member)
                m.*member = value;
            else
                m.SetFloat(name, value);
        });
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
