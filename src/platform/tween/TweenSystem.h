#pragma once
// The tween system: owns every tween of a world and advances them in the late
// frame (after frame tasks), by the frame's game time or, for tweens that ask
// for it, by unscaled time. A tween made during a frame first moves in that
// frame's late phase; one made inside a tween callback first moves a frame later.
//
// Any value with a getter and a setter can be tweened. The tween's target is
// the trackable the getter and setter reach into: once it is destroyed, the
// tween ends quietly (no more values, no callbacks). Engine facilities add
// their own convenience tweens on top of To(), the way TransformTweens.h does:
//
//     // platform/ui: a canvas group's opacity
//     TweenHandle Fade(CanvasGroup& group, float to, float duration) {
//         return TweenSystem::Of(group.GetWorld()).To<float>(
//             group.GetAnchor(),
//             [&group] { return group.Opacity(); },
//             [&group](const float& a) { group.SetOpacity(a); }, to, duration);
//     }
//
// Capturing the target by reference is safe: the getter and setter only run
// while the target exists. Use ToWhenStarted() when the end value depends on
// the start value or on where things are when the tween starts (a look-at).

#include "platform/scene/World.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <vector>

namespace tethrix::platform {

class TweenSystem final : public Subsystem, public Trackable {
public:
    explicit TweenSystem(World& world) : world_(&world) {}

    /// The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    /// Tweens the value from whatever `get` returns when the tween starts to `to`.
    template <detail::Tweenable T>
    TweenHandle To(AnchorPtr target, Getter<T> get, Setter<T> set, const T& to, float duration) {
        auto node = std::make_unique<detail::ValueTween<T>>();
        node->get = std::move(get);
        node->set = std::move(set);
        node->to = to;
        return Add(std::move(node), std::move(target), duration);
    }

    /// Like To(), with the end value computed from the start value when the tween starts.
    template <detail::Tweenable T>
    TweenHandle ToWhenStarted(AnchorPtr target, Getter<T> get, Setter<T> set, std::function<T(const T&)> end,
                              float duration) {
        auto node = std::make_unique<detail::ValueTween<T>>();
        node->get = std::move(get);
        node->set = std::move(set);
        node->endFromStart = std::move(end);
        return Add(std::move(node), std::move(target), duration);
    }

    /// Moves a position along cubic Bézier segments from where it is when the
    /// tween starts, at `speed` units per second (so the duration is the path's
    /// length over the speed). `waypoints` holds three points per segment:
    /// its end point, then the control point next to its start, then the one
    /// next to its end. With `orient`, the rotation facing along the path
    /// (its up as close to `up` as it can be) is set as well.
    TweenHandle Path(AnchorPtr target, Getter<Vector3> get, Setter<Vector3> set, std::vector<Vector3> waypoints,
                     float speed, Setter<Quaternion> orient = {}, const Vector3& up = vec::Up);

    /// An empty sequence; it starts in the frame's late phase like a tween.
    SequenceHandle NewSequence();

    /// Top-level tweens and sequences that exist (waiting, running, paused or kept).
    int ActiveCount() const;

    void LateFrame(float dt) override;
    /// One advance of every tween: `dt` game seconds, `unscaledDt` real seconds.
    void Advance(float dt, float unscaledDt);

private:
    template <class>
    friend class TweenControls;
    friend class SequenceHandle;

    struct Slot {
        std::unique_ptr<detail::TweenNode> node;
        std::uint32_t generation = 0;
    };

    TweenHandle Add(std::unique_ptr<detail::TweenNode> node, AnchorPtr target, float duration);
    std::uint32_t Allocate(std::unique_ptr<detail::TweenNode> node);
    void Free(std::uint32_t slot);
    detail::TweenNode* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void AdvanceNode(detail::TweenNode& node, double dt);
    void Finish(detail::TweenNode& node);
    void Kill(detail::TweenNode& node, bool complete);
    /// The top-level tween that drives `node` (itself when not nested).
    detail::TweenNode& Root(detail::TweenNode& node) const;

    World* world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  ///< top-level slots in creation order
};

}  // namespace tethrix::platform
