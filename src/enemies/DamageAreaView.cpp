#include "enemies/DamageAreaView.h"

#include "platform/render/MaterialTweens.h"
#include "enemies/StompingEnemy.h"

namespace tethrix {

namespace {
constexpr std::string_view kColor = "_Color";
}

void DamageAreaView::OnCreate() {
    _stompingEnemy = GetComponentInParent<StompingEnemy>();
    _spriteRenderer = GetComponent<platform::SpriteRenderer>();
    if (_spriteRenderer) {
        _spriteRenderer->SetEnabled(false);
        _spriteRenderer->material();  // the instance the warnings colour, from now on drawn instead of the asset
    }
    if (!_stompingEnemy) return;
    _stompingEnemy->OnStartStomping.Add(this, &DamageAreaView::PresentArea);
    _stompingEnemy->OnDisableStomping.Add(this, &DamageAreaView::Hide);
    _stompingEnemy->OnDead().Add(this, &DamageAreaView::Disable);
    _stompingEnemy->OnStopAttack.Add(this, &DamageAreaView::StopDraw);
}

void DamageAreaView::PresentArea(float duration) {
    if (isDisable) return;
    StartTask(Warning(duration));
}

void DamageAreaView::StopDraw() {
    StopAllTasks();
    Hide();
}

void DamageAreaView::Disable() {
    StopDraw();
    isDisable = true;
}

void DamageAreaView::Hide() {
    if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
}

platform::Material* DamageAreaView::SpriteMaterial() const {
    return _spriteRenderer ? _spriteRenderer->material() : nullptr;
}

platform::FrameTask DamageAreaView::Warning(float duration) {
    if (!_spriteRenderer) co_return;
    float elapsed = 0;
    _spriteRenderer->SetEnabled(true);
    _spriteRenderer->size.y = kStartLength;
    SpriteMaterial()->SetColor(kColor, startColor);
    while (true) {
        // The renderer may go with its object while a warning runs; the task
        // ends with the object, but a renderer removed alone must not be touched.
        if (!_spriteRenderer) co_return;
        elapsed += GetWorld().GetClock().deltaTime;
        // A zero duration is a blow at once: the area is drawn at its end straight away.
        const float progress = duration > 0 ? elapsed / duration : 2.0f;
        _spriteRenderer->size.y = platform::Lerp(kStartLength, kEndLength, progress);
        SpriteMaterial()->SetColor(kColor, platform::Lerp(startColor, endColor, progress));
        if (progress > 1) break;
        co_await platform::NextFrame{};
    }
    const platform::TweenHandle fade = platform::tween::MaterialAlpha(*_spriteRenderer, kColor, 0, kFadeDuration);
    while (fade.IsActive()) co_await platform::NextFrame{};
    Hide();
}

}  // namespace tethrix
