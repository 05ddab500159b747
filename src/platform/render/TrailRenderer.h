#pragma once
// A ribbon left behind by a moving object, facing the camera. Points are laid
// down as the object moves (at least minVertexDistance apart) and fade out
// after `time` seconds of game time. The default material is unlit and alpha blended.

#include "platform/render/Renderer.h"

#include <deque>

namespace tethrix::platform {

class TrailRenderer : public Renderer {
public:
    float time = 5;                 ///< seconds a point lives
    float startWidth = 1;           ///< world units at the head (the object)
    float endWidth = 0;             ///< at the oldest point
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    /// While off, no new points are added; the existing ones still fade.
    bool emitting = true;

    /// Removes every point.
    void Clear();
    int PositionCount() const { return static_cast<int>(points_.size()); }

    void Submit(FrameBuilder& frame) const override;

protected:
    void OnEnable() override;
    void OnFrame() override;
    const Material& DefaultMaterial() const override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    void Expire(double now);

    std::deque<Point> points_;
};

}  // namespace tethrix::platform
