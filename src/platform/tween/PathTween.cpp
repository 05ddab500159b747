/*
 * Moves a value along joined cubic Bezier segments by distance travelled, not by raw curve
 * parameter. Start reads the current value and has Build sample the curve into a table of running
 * lengths; Render turns the tween's fraction into a distance, and PointAt looks that up in the
 * table to find the point and direction.
 */
#include "platform/tween/TweenNode.h"

#include <algorithm>

namespace tethrix::platform::detail {

void PathTween::Build(const Vector3& start) {
    // Waypoints are used in threes; the division drops an incomplete last group, so 7 waypoints
    // make 2 segments.
    const std::size_t segments = waypoints.size() / 3;
    controls_.clear();
    samples_.clear();
    chords_.clear();
    lengths_.clear();
    controls_.reserve(segments * 4);
    samples_.reserve(segments * kSamplesPerSegment + 1);
    lengths_.reserve(segments * kSamplesPerSegment + 1);
    samples_.push_back(start);
    lengths_.push_back(0.0f);
    Vector3 p0 = start;
    for (std::size_t s = 0; s < segments; ++s) {
        // Each group lists the segment's end point first, then its two control points.
        const Vector3& p3 = waypoints[3 * s];
        const Vector3& p1 = waypoints[3 * s + 1];
        const Vector3& p2 = waypoints[3 * s + 2];
        controls_.insert(controls_.end(), {p0, p1, p2, p3});
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            Vector3 p = Bezier(p0, p1, p2, p3, static_cast<float>(i) / kSamplesPerSegment);
            lengths_.push_back(lengths_.back() + Distance(samples_.back(), p));
            chords_.push_back(Normalize(p - samples_.back()));
            samples_.push_back(p);
        }
        p0 = p3;
    }
    // Inside a sequence the tween keeps the span it was given when it was added.
    if (parent == kNoSlot) duration = Length() / speed;
}

Vector3 PathTween::PointAt(float distance, Vector3* direction) const {
    if (controls_.empty()) {
        if (direction) *direction = vec::Zero;
        return samples_.empty() ? vec::Zero : samples_.front();
    }
    distance = std::clamp(distance, 0.0f, Length());
    // The sample interval holding `distance`; inside it, the parameter moves
    // in proportion to the distance along its chord.
    auto it = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, distance);
    // The search leaves out the first and last entries, so k is always a valid interval. With
    // lengths 0, 2, 5, distance 3 gives k = 1 and a third of the way within it; distance 5 also
    // gives k = 1, at its end.
    const std::size_t k = static_cast<std::size_t>(it - lengths_.begin()) - 1;
    const float chord = lengths_[k + 1] - lengths_[k];
    const float within = chord > 0 ? (distance - lengths_[k]) / chord : 0.0f;
    const std::size_t segment = k / kSamplesPerSegment;
    const float t = (static_cast<float>(k % kSamplesPerSegment) + within) / kSamplesPerSegment;
    if (direction) *direction = chords_[k];
    const Vector3* c = &controls_[segment * 4];
    return Bezier(c[0], c[1], c[2], c[3], t);
}

void PathTween::Start() { Build(get()); }

void PathTween::Render(double t) {
    Vector3 direction;
    Vector3 p = PointAt(static_cast<float>(FractionAt(t)) * Length(), orient ? &direction : nullptr);
    set(p);
    // A zero direction has no rotation to look along, so the current one is kept.
    if (orient && direction != vec::Zero) orient(LookRotation(direction, up));
}

}  // namespace tethrix::platform::detail
