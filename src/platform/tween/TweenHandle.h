#pragma once
// TweenHandle: how code holds a tween. It never dangles: once the tween has
// ended (completed and killed, killed, or its target destroyed) every query
// answers "not active" and every control does nothing.
//
// Settings return the handle, so a tween reads as one statement:
//     tween::Scale(icon, 1.0f, 0.8f).SetEase(Ease::OutBack).SetDelay(0.3f);
// Settings belong before the tween starts; once a tween sits in a sequence
// the sequence drives it: settings and controls on the child are ignored
// (with a warning), its OnComplete and OnUpdate still run.

#include "platform/base/Trackable.h"
#include "platform/tween/TweenNode.h"

#include <cstdint>
#include <functional>

namespace tethrix::platform {

class TweenSystem;

template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease);
    /// An authored curve instead of a named ease.
    Self& SetEase(EaseCurve curve);
    Self& SetDelay(float seconds);
    /// `loops` -1 loops for ever; inside a sequence for ever counts as once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// false: a finished tween stays, at its end, so it can be played backward.
    Self& SetAutoKill(bool autoKill);
    /// Unscaled time runs on while the game's time scale is 0.
    Self& SetUnscaledTime(bool unscaled = true);
    /// Ends the tween quietly once `owner` is destroyed, as with its target.
    Self& SetLink(const Trackable* owner);
    /// Runs once the last loop has played forward to its end (again after a replay).
    Self& OnComplete(std::function<void()> fn);
    /// Runs after every frame in which the tween applied a value.
    Self& OnUpdate(std::function<void()> fn);

    /// Ends the tween. With `complete`, it first jumps to its end value (the
    /// end of the current loop when it loops for ever) and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    /// Resumes in the current direction.
    void Play();
    void PlayForward();
    /// Plays back toward the start; it pauses there (no completion).
    void PlayBackward();

    /// The tween still exists (running, paused, waiting, or finished but kept).
    bool IsActive() const;
    /// Active, not paused and not at the end of its direction.
    bool IsPlaying() const;
    /// Seconds played over all loops, delay excluded.
    float Elapsed() const;
    /// Seconds of one loop, or of all loops (-1 when it loops for ever).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    /// Forgets the tween (it keeps running).
    void Reset() { self() = Self(); }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenControls() = default;
    TweenControls(const AnchorPtr& system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    TweenSystem* System() const;
    detail::TweenNode* Node() const;
    /// The node, when it may still be configured or controlled (not nested).
    detail::TweenNode* Own() const;

    AnchorPtr system_;
    std::uint32_t slot_ = detail::kNoSlot;
    std::uint32_t generation_ = 0;

private:
    friend class TweenSystem;
    template <class>
    friend class TweenControls;
    Self& self() { return static_cast<Self&>(*this); }
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.system_ == b.system_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenSystem;
    friend class SequenceHandle;
    using TweenControls::TweenControls;
};

/// A sequence: tweens, intervals and callbacks on one timeline. Its own ease
/// (Linear unless set) and loops apply to the timeline as a whole. Once the
/// target of any of its tweens is destroyed, the whole sequence ends quietly.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    operator TweenHandle() const { return TweenHandle(system_, slot_, generation_); }

    /// Plays `tween` after everything added so far.
    SequenceHandle& Append(const TweenHandle& tween);
    /// Plays `tween` together with the item added last (from its start).
    SequenceHandle& Join(const TweenHandle& tween);
    /// Plays `tween` from `seconds` into the sequence.
    SequenceHandle& Insert(float seconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);

private:
    friend class TweenSystem;
    using TweenControls::TweenControls;
    detail::SequenceTween* Editable() const;
    void Place(detail::SequenceTween& seq, double start, const TweenHandle& tween);
};

extern template class TweenControls<TweenHandle>;
extern template class TweenControls<SequenceHandle>;

}  // namespace tethrix::platform
