#include "enemies/FlashColorMaterialOnAgressorDamage.h"

#include "enemies/Agress.h"
#include "platform/render/MaterialTweens.h"

namespace tethrix {

namespace {

constexpr std::string_view kFlashAmount = "_FlashAmount";
constexpr float kFlashHalf = 0.2f;  // seconds up to full flash, and again back to none

void Flash(platform::Renderer& renderer) {
    // The way back starts from wherever the flash stands when the way up ends,
    // so overlapping hits still settle at 0.
    platform::Handle<platform::Renderer> target(&renderer);
    platform::tween::MaterialFloat(renderer, kFlashAmount, 1, kFlashHalf).OnComplete([target] {
        if (target) platform::tween::MaterialFloat(*target, kFlashAmount, 0, kFlashHalf);
    });
}

}  // namespace

void FlashColorMaterialOnAgressorDamage::OnCreate() {
    agress = GetComponent<Agress>();
    if (agress) agress->OnGetDamage.Add(this, &FlashColorMaterialOnAgressorDamage::FlashColor);
}

void FlashColorMaterialOnAgressorDamage::FlashColor() {
    for (const auto& renderer : _meshRenderers)
        if (renderer) Flash(*renderer);
    for (const auto& renderer : _skinnedMeshRenderers)
        if (renderer) Flash(*renderer);
}

}  // namespace tethrix
