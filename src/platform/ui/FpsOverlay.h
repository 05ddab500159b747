#pragma once
// The frame-rate overlay: while its object is active it shows the frame rate,
// over everything else, in a corner of the window. The rate is the number of
// frames over the last half second of real (unscaled) time, so pausing the
// game does not stop it.

#include "platform/render/DrawList2D.h"
#include "platform/scene/Component.h"

#include <string>

namespace tethrix::platform {

class FpsOverlay : public Component {
public:
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

    Corner corner = Corner::TopLeft;
    float fontSize = 40;  ///< pixels on a 1080-pixel-wide window; scales with the width
    Color color{1, 1, 1, 1};
    Color background{0, 0, 0, 0.5f};

    /// Frames per second over the last measured half second (the frames so far before that).
    float FramesPerSecond() const;
    /// "60 FPS".
    std::string Text() const;
    /// Adds the overlay's items for a window of `screen` pixels.
    void Draw(DrawList2D& list, const Vector2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    static constexpr float kWindow = 0.5f;  ///< seconds of real time per measurement
    int frames_ = 0;
    float elapsed_ = 0;
    float measured_ = -1;  ///< the last full window's rate; -1 until one ended
};

}  // namespace tethrix::platform
