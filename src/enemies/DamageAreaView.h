#pragma once
// A stomping enemy's danger area: a sprite that, from the start of a stomp to
// its blow, stretches from 4 to 15 units and turns from yellow to red, then
// fades out. It lies in the sprite's own frame, so the enemy template places
// and turns it. Sits on a sprite object inside the enemy's hierarchy.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class StompingEnemy;

class DamageAreaView : public platform::Component {
public:
    static constexpr float kStartLength = 4;   ///< units, when the warning starts
    static constexpr float kEndLength = 15;    ///< units, when the blow lands
    static constexpr float kFadeDuration = 0.5f;

    /// Draws a warning lasting `duration` seconds, unless disabled. A warning
    /// already running goes on beside the new one.
    void PresentArea(float duration);
    /// Cuts every warning short and hides the area.
    void StopDraw();
    /// StopDraw, and no area is drawn from then on (the enemy died).
    void Disable();

    bool IsDisable() const { return isDisable; }

    platform::Color startColor = Rgba32(255, 245, 71, 136);  ///< yellow, at the start of a warning
    platform::Color endColor = Rgba32(255, 71, 71, 136);     ///< red, when the blow lands

protected:
    void OnCreate() override;  // finds the enemy above, hides the sprite, subscribes

private:
    /// A colour given as 8-bit channels.
    static constexpr platform::Color Rgba32(int r, int g, int b, int a) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    platform::FrameTask Warning(float duration);
    void Hide();
    /// The sprite renderer's own material instance, made at creation; null without a renderer.
    platform::Material* SpriteMaterial() const;

    platform::Handle<StompingEnemy> _stompingEnemy;
    platform::Handle<platform::SpriteRenderer> _spriteRenderer;
    bool isDisable = false;
};

}  // namespace tethrix
