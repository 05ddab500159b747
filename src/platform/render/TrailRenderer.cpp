/*
 * Draws a camera-facing ribbon through the places an object has passed. OnFrame() drops expired
 * points from the front of the queue and adds the current position at the back, so the queue stays
 * ordered by age. Submit() copies it, adds the object's present position as the head, and builds
 * two vertices per point and two triangles per gap.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/render/RenderFrame.h"
#include "platform/scene/World.h"

namespace tethrix::platform {

const Material& TrailRenderer::DefaultMaterial() const {
    static const Material trail = [] {
        Material m(ShaderKind::Unlit, BlendMode::Transparent);
        m.name = "Default-Trail";
        m.doubleSided = true;
        return m;
    }();
    return trail;
}

void TrailRenderer::Clear() { points_.clear(); }

// Without this, re-enabling would join the old points to the new position with one long strip.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::Expire(double now) {
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
}

void TrailRenderer::OnFrame() {
    const double now = GetWorld().GetClock().time;
    Expire(now);
    if (!emitting) return;
    const Vector3 p = GetTransform().Position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::Submit(FrameBuilder& frame) const {
    if (points_.empty() || time <= 0) return;
    const double now = GetWorld().GetClock().time;
    // The head follows the object between the points laid down.
    std::vector<Point> pts(points_.begin(), points_.end());
    const Vector3 head = GetTransform().Position();
    // A head almost on the last point would make a segment with no usable direction.
    if (emitting && glm::distance(pts.back().position, head) > 1e-4f) pts.push_back({head, now});
    if (pts.size() < 2) return;

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(pts.size() * 2);
    indices.reserve((pts.size() - 1) * 6);
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The end points have one neighbour, so they stand in for the missing one.
        const Vector3 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < n ? i + 1 : i].position;
        const Vector3 tangent = Normalize(next - prev);
        Vector3 side = Normalize(Cross(tangent, frame.CameraPosition() - pts[i].position));
        // A path running straight at the camera has no sideways direction of its own.
        if (side == vec::Zero) side = frame.CameraRight();
        // 0 at the head, 1 where a point expires.
        const float age = Clamp01(static_cast<float>((now - pts[i].born) / time));
        // With time 5, a point born 2 seconds ago has age 0.4, so a width going from 1 to 0 is 0.6
        // there.
        const float width = LerpUnclamped(startWidth, endWidth, age);
        const std::uint32_t c = PackColor(Lerp(startColor, endColor, age));
        // Counts points, not distance: 0 at the oldest, 1 at the newest.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({pts[i].position - side * (width * 0.5f), vec::Up, {u, 0}, c});
        vertices.push_back({pts[i].position + side * (width * 0.5f), vec::Up, {u, 1}, c});
        if (i + 1 < n) {
            const auto a = static_cast<std::uint32_t>(i * 2);
            // Point 0 gives triangles 0, 1, 3 and 0, 3, 2: its own pair of vertices and the next
            // point's.
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    frame.AddGeometry(DrawnMaterial(0), vertices, indices, true, head);
}

}  // namespace tethrix::platform
