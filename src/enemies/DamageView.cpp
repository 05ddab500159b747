#include "enemies/DamageView.h"

#include "platform/tween/TweenSystem.h"
#include "player/Player.h"

namespace tethrix {

void DamageView::OnCreate() {
    _image = GetComponent<platform::Image>();
    if (_image) authoredAlpha = _image->color.a;
    _player = &Player::Instance();
    _player->OnGetDamage.Add(this, &DamageView::GetDamage);
}

void DamageView::GetDamage() {
    if (!_image) return;
    platform::Image& image = *_image;
    // A yoyo returns to where it started: one started halfway through another
    // flash would leave the image tinted once both ended.
    flash.Kill();
    image.color.a = authoredAlpha;
    flash = platform::TweenSystem::Of(GetWorld())
        .To<float>(
            image.GetAnchor(), [&image] { return image.color.a; }, [&image](const float& a) { image.color.a = a; },
            kFlashAlpha, kFlashHalf)
        .SetLoops(2, platform::LoopType::Yoyo);
}

}  // namespace tethrix
