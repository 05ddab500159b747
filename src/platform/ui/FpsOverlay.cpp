/*
 * Counts frames against unscaled time in back-to-back windows and draws the resulting rate as a
 * text box in a chosen corner. OnFrame gathers the numbers, FramesPerSecond picks the finished or
 * the running measurement, and Draw only reads them. Enabling starts the measurement over.
 */
#include "platform/ui/FpsOverlay.h"

#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace tethrix::platform {

void FpsOverlay::OnEnable() {
    frames_ = 0;
    elapsed_ = 0;
    measured_ = -1;
    if (auto* ui = GetWorld().GetSubsystem<UiSystem>()) ui->Register(*this);
}

void FpsOverlay::OnDisable() {
    if (auto* ui = GetWorld().GetSubsystem<UiSystem>()) ui->Unregister(*this);
}

void FpsOverlay::OnFrame() {
    ++frames_;
    elapsed_ += GetWorld().GetClock().unscaledDeltaTime;
    if (elapsed_ >= kWindow) {
        // Divides by the time really elapsed, since the last frame usually overshoots the window:
        // 31 frames in 0.52 seconds give about 59.6.
        measured_ = float(frames_) / elapsed_;
        frames_ = 0;
        elapsed_ = 0;
    }
}

float FpsOverlay::FramesPerSecond() const {
    if (measured_ >= 0) return measured_;
    return elapsed_ > 0 ? float(frames_) / elapsed_ : 0.0f;
}

std::string FpsOverlay::Text() const { return Format("{} FPS", int(std::lround(FramesPerSecond()))); }

void FpsOverlay::Draw(DrawList2D& list, const Vector2& screen) const {
    // Scales by width alone: size 40 on a 720-pixel-wide window becomes about 26.7 pixels.
    float size = fontSize * screen.x / 1080.0f;
    std::string text = Text();
    Vector2 textSize = Font::Default()->Measure(text, size);
    float margin = size * 0.3f;
    Vector2 box = textSize + Vector2{2 * margin, 2 * margin};
    bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    Rect2D rect{right ? screen.x - box.x : 0, bottom ? screen.y - box.y : 0, box.x, box.y};
    if (background.a > 0) list.AddRect(rect, background);
    Text2D t;
    t.text = std::move(text);
    t.size = size;
    t.color = color;
    t.rect = rect;
    t.alignH = TextAlignH::Center;
    t.alignV = TextAlignV::Middle;
    list.AddText(std::move(t));
}

}  // namespace tethrix::platform
