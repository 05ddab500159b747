#include "objects/InteractiveObject.h"

#include "flow/GameLoop.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"

#include <cstddef>

namespace tethrix {

namespace {

constexpr float kCheckInterval = 0.2f;  // seconds between reach checks
constexpr float kFlashAmount = 0.5f;
constexpr float kFlashDuration = 1.0f;
constexpr float kFadeOutDuration = 0.2f;
constexpr std::string_view kFlashProperty = "_FlashAmount";

// A tween of "_FlashAmount" on one material instance of a renderer. The
// instance is looked up through the renderer on every step, so the tween never
// holds a material the renderer may have replaced.
platform::TweenHandle FlashTo(platform::MeshRenderer& renderer, std::size_t slot, float to, float duration) {
    return platform::TweenSystem::Of(renderer.GetWorld())
        .To<float>(
            renderer.GetAnchor(),
            [&renderer, slot] {
                auto instances = renderer.materials();
                return slot < instances.size() ? instances[slot]->GetFloat(kFlashProperty) : 0.0f;
            },
            [&renderer, slot](const float& value) {
                auto instances = renderer.materials();
                if (slot < instances.size()) instances[slot]->SetFloat(kFlashProperty, value);
            },
            to, duration);
}

}  // namespace

void InteractiveObject::OnCreate() {
    player = &Player::Instance();
    _shootGun = &ShootGun::Instance();
    _meshRenderers.clear();
    for (platform::MeshRenderer* renderer : GetComponentsInChildren<platform::MeshRenderer>())
        _meshRenderers.emplace_back(renderer);
    if (!_collider) _collider = GetComponentInChildren<platform::Collider>();
    fadeSequance = platform::TweenSystem::Of(GetWorld()).NewSequence();
    GameLoop::Instance().OnEndGame.Add(this, &InteractiveObject::GlobalDisable);
}

void InteractiveObject::OnEnable() { TryCheckStart(); }

void InteractiveObject::OnDisable() { DeactivateFlashColor(); }

void InteractiveObject::TryCheckStart() {
    if (!_collider || checkFadeActive || !globalEnabled) return;
    checkFadeActive = StartTask(CheckFade());
}

void InteractiveObject::StopCheckFade() {
    if (checkFadeActive) {
        StopTask(checkFadeActive);
        checkFadeActive.Reset();
    }
    IsActive = false;
    DeactivateFlashColor();
}

void InteractiveObject::GlobalDisable() {
    StopCheckFade();
    globalEnabled = false;
}

platform::FrameTask InteractiveObject::CheckFade() {
    platform::WaitSeconds wait{kCheckInterval};  // made once, reused for every wait
    while (true) {
        if (_collider && _collider->Enabled() && player && _shootGun) {
            const platform::Vector3 p = player->GetTransform().Position();
            const float d = platform::Distance(p, _collider->ClosestPointOnBounds(p));
            if (d < _shootGun->RopeBreakDistance()) {
                if (!IsActive) ActiveFlashColor();
                IsActive = true;
            } else {
                if (IsActive) DeactivateFlashColor();
                IsActive = false;
            }
        }
        co_await wait;
    }
}

void InteractiveObject::ActiveFlashColor() {
    fadeSequance.Kill(false);
    fadeSequance = platform::TweenSystem::Of(GetWorld()).NewSequence();
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::size_t count = renderer->materials().size();
        for (std::size_t slot = 0; slot < count; ++slot)
            fadeSequance.Join(FlashTo(*renderer, slot, kFlashAmount, kFlashDuration));
    }
    fadeSequance.SetLoops(-1, platform::LoopType::Yoyo).SetEase(platform::Ease::Linear);
}

void InteractiveObject::DeactivateFlashColor() {
    fadeSequance.Kill(false);
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::size_t count = renderer->materials().size();
        for (std::size_t slot = 0; slot < count; ++slot) FlashTo(*renderer, slot, 0.0f, kFadeOutDuration);
    }
}

}  // namespace tethrix
