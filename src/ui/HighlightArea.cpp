/*
 * Pulses the flash amount of the materials with looping tweens. OnCreate gathers the renderers
 * once; the colour, start and stop calls all walk that list and skip handles that have gone empty.
 * One sequence handle holds the running pulse, so starting or stopping kills it first.
 */
#include "ui/HighlightArea.h"

#include "platform/render/MaterialTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

#include <cstddef>
#include <string_view>

namespace tethrix {

namespace {
constexpr std::string_view kFlashProperty = "_FlashAmount";
constexpr std::string_view kFlashColorProperty = "_FlashColor";
}  // namespace

void HighlightArea::OnCreate() {
    _meshRenderers.clear();
    for (platform::MeshRenderer* renderer : GetComponentsInChildren<platform::MeshRenderer>())
        _meshRenderers.emplace_back(renderer);
    SetHighLightColor(highLightColor);
}

void HighlightArea::SetHighLightColor(const platform::Color& color) {
    // All of a renderer's materials pulse, so all of them take the colour.
    for (const auto& renderer : _meshRenderers)
        if (renderer)
            for (platform::Material* material : renderer->materials()) material->SetColor(kFlashColorProperty, color);
}

void HighlightArea::StartHighLight() {
    fadeSequance.Kill(false);
    fadeSequance = platform::tween::NewSequence(GetWorld());
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::size_t count = renderer->materials().size();
        // One tween per material slot, joined so that they run side by side: a renderer with three
        // materials adds three tweens of 1 s each.
        for (std::size_t slot = 0; slot < count; ++slot)
            fadeSequance.Join(platform::tween::MaterialFloat(*renderer, kFlashProperty, kFlashAmount, kPulseSeconds, slot)
                                  .SetEase(platform::Ease::Linear));
    }
    fadeSequance.SetLoops(-1, platform::LoopType::Yoyo).SetLink(this);
}

void HighlightArea::StopHighLight() {
    // Killed without being completed, so the fade below starts from the current flash amount and
    // the pulse no longer writes the same property.
    fadeSequance.Kill(false);
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::size_t count = renderer->materials().size();
        for (std::size_t slot = 0; slot < count; ++slot)
            platform::tween::MaterialFloat(*renderer, kFlashProperty, 0.0f, kFadeOutSeconds, slot).SetLink(this);
    }
}

}  // namespace tethrix
