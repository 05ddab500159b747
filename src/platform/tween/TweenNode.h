#pragma once
// The tween records the TweenSystem owns and advances. Game code never holds
// one: it keeps a TweenHandle. Times are doubles so that tweens looping for
// ever stay exact over a long session.

#include "platform/base/Trackable.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace tethrix::platform {

enum class LoopType {
    Restart,  ///< every loop plays from the start value to the end value
    Yoyo,     ///< odd loops play back from the end value to the start value
};

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

namespace detail {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
/// Times closer than this to an end count as the end (frame times are floats).
inline constexpr double kTimeEpsilon = 1e-6;

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Settings.
    float delay = 0;     ///< seconds before the first loop; not replayed backward
    float duration = 0;  ///< seconds of one loop
    int loops = 1;       ///< -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseCurve curve;  ///< replaces `ease` when set
    bool autoKill = true;
    bool unscaled = false;
    AnchorPtr target;  ///< the tween ends quietly once this is destroyed
    AnchorPtr link;    ///< a second trackable it ends with (its callbacks' owner)
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // State.
    double delayElapsed = 0;
    double time = 0;       ///< played seconds over all loops, delay excluded
    bool started = false;  ///< start values captured
    bool backwards = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    std::uint32_t parent = kNoSlot;  ///< the owning sequence's slot, when nested

    /// Its target or link was destroyed (for a sequence: any child's).
    virtual bool TargetGone() const { return (target && !target->target) || (link && !link->target); }
    bool Infinite() const { return loops < 0; }
    /// Seconds of all loops (infinite for ever-looping tweens).
    double Total() const { return Infinite() ? std::numeric_limits<double>::infinity() : double(duration) * loops; }
    /// Delay plus all loops: the room the tween takes inside a sequence.
    double FullDuration() const { return delay + Total(); }
    int CompletedLoops() const;
    /// The eased fraction of the way from start to end at play time `t`.
    double FractionAt(double t) const;
    double EasedLeg(int loop, double fraction) const;
    /// Loop index and the fraction (0..1) of that loop at play time `t`; a
    /// time exactly on a loop boundary is the end of the loop before it.
    void Split(double t, int& loop, double& fraction) const;

    /// Captures the start values; called once, when the delay has passed.
    virtual void Start() = 0;
    /// Applies the value at play time `t` (0..Total()).
    virtual void Render(double t) = 0;
};

inline float Interpolate(float a, float b, float t) { return LerpUnclamped(a, b, t); }
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, t); }
inline Color Interpolate(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, t); }
/// Rotations turn the shortest way.
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, t); }

template <class T>
concept Tweenable = requires(const T& a, const T& b, float t) {
    { Interpolate(a, b, t) } -> std::convertible_to<T>;
};

/// A value carried from its start to its end through a getter and a setter.
template <Tweenable T>
class ValueTween final : public TweenNode {
public:
    Getter<T> get;
    Setter<T> set;
    T from{};
    T to{};
    /// When set, the end value is computed from the start value at the start.
    std::function<T(const T&)> endFromStart;

    void Start() override {
        from = get();
        if (endFromStart) to = endFromStart(from);
    }
    void Render(double t) override { set(Interpolate(from, to, static_cast<float>(FractionAt(t)))); }
};

/// A position carried along cubic Bézier segments at constant speed.
class PathTween final : public TweenNode {
public:
    Getter<Vector3> get;
    Setter<Vector3> set;
    Setter<Quaternion> orient;  ///< when set, receives the rotation facing along the path
    Vector3 up = vec::Up;
    std::vector<Vector3> waypoints;  ///< per segment: end point, control near its start, control near its end
    float speed = 1;                 ///< units per second along the path

    /// Arc-length table resolution: fine enough that the speed along a tight
    /// curve stays within about 1% of the set speed.
    static constexpr int kSamplesPerSegment = 64;

    /// Builds the arc-length table from `start`; a top-level tween also takes
    /// its duration from it.
    void Build(const Vector3& start);
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// The point `distance` units along the path, and the path's direction there.
    Vector3 PointAt(float distance, Vector3* direction = nullptr) const;

    void Start() override;
    void Render(double t) override;

private:
    std::vector<Vector3> controls_;  ///< four per segment: p0, p1, p2, p3
    std::vector<Vector3> samples_;   ///< points at even parameter steps
    std::vector<Vector3> chords_;    ///< unit direction from each sample to the next
    std::vector<float> lengths_;     ///< path length up to each sample
};

/// Tweens and callbacks placed on one timeline, eased and looped as a whole.
class SequenceTween final : public TweenNode {
public:
    struct Item {
        double start;
        std::uint32_t slot;
        TweenNode* node;  ///< owned by the system's slot; lives as long as this sequence
    };
    struct Callback {
        double at;
        std::function<void()> fn;
    };

    std::vector<Item> items;
    std::vector<Callback> callbacks;
    double lastStart = 0;  ///< where the last added item began, for Join

    bool TargetGone() const override;
    void Start() override {}
    void Render(double t) override;

private:
    /// Moves the timeline to `local` seconds (eased sequence time), touching
    /// every child whose span the move reaches; callbacks run when `fire`.
    void Seek(double local, bool fire);
    void RenderChild(TweenNode& child, double childTime);

    int renderedLoop_ = 0;
    /// The timeline position last rendered; -1 before a forward leg begins and
    /// past the end before a backward one, so callbacks at either end run.
    double renderedLocal_ = -1;
};

}  // namespace detail
}  // namespace tethrix::platform
