/*
 * Runs one repeating reach check per object and turns its result into the IsActive flag and a
 * pulsing highlight. The task handle guarantees a single loop, and the sequence handle lets the
 * endless pulse be stopped. Switching between pulse and fade happens only when the player crosses
 * the reach limit.
 */
#include "objects/InteractiveObject.h"

#include "flow/GameLoop.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "platform/math/Math.h"
#include "platform/render/MaterialTweens.h"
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
constexpr std::string_view kFlashColorProperty = "_FlashColor";

}  // namespace

void InteractiveObject::OnCreate() {
    player = &Player::Instance();
    _shootGun = &ShootGun::Instance();
    _meshRenderers.clear();
    for (platform::MeshRenderer* renderer : GetComponentsInChildren<platform::MeshRenderer>())
        _meshRenderers.emplace_back(renderer);
    if (!_collider) _collider = GetComponentInChildren<platform::Collider>();
    // An empty sequence gives the handle something to refer to before the first pulse replaces it.
    fadeSequance = platform::TweenSystem::Of(GetWorld()).NewSequence();
    GameLoop::Instance().OnEndGame.Add(this, &InteractiveObject::GlobalDisable);
}

void InteractiveObject::OnEnable() { TryCheckStart(); }

void InteractiveObject::OnDisable() { DeactivateFlashColor(); }

void InteractiveObject::TryCheckStart() {
    // A held handle blocks a second loop, so OnEnable, a derived class and a new throw may all
    // call this without checking first.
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
            // Measured to the nearest point of the bounds, so a large object counts by its near
            // side: with a reach of 10, a centre 12 away and a near face 9 away, d is 9 and the
            // object is active.
            const float d = platform::Distance(p, _collider->ClosestPointOnBounds(p));
            if (d < _shootGun->RopeBreakDistance()) {
                // Started only on entering reach. A restart at every 0.2 s check would cut the 1 s
                // pulse short each time.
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
    // Killed before the handle is overwritten, or the old endless pulse would run on with nothing
    // left to stop it.
    fadeSequance.Kill(false);
    fadeSequance = platform::TweenSystem::Of(GetWorld()).NewSequence();
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::vector<platform::Material*> instances = renderer->materials();
        if (highlightColor.a > 0)
            for (platform::Material* instance : instances) instance->SetColor(kFlashColorProperty, highlightColor);
        const std::size_t count = instances.size();
        for (std::size_t slot = 0; slot < count; ++slot)
            fadeSequance.Join(platform::tween::MaterialFloat(*renderer, kFlashProperty, kFlashAmount, kFlashDuration, slot));
    }
    // Joined tweens run together, and -1 repeats them without end: from 0 the amount climbs to 0.5
    // in one second and returns in the next, until Kill.
    fadeSequance.SetLoops(-1, platform::LoopType::Yoyo).SetEase(platform::Ease::Linear);
}

void InteractiveObject::DeactivateFlashColor() {
    // The pulse must stop first, or it would write the same property as the fade.
    fadeSequance.Kill(false);
    for (const auto& renderer : _meshRenderers) {
        if (!renderer) continue;
        const std::size_t count = renderer->materials().size();
        for (std::size_t slot = 0; slot < count; ++slot) platform::tween::MaterialFloat(*renderer, kFlashProperty, 0.0f, kFadeOutDuration, slot);
    }
}

}  // namespace tethrix
