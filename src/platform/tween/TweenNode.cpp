/*
 * Works out where a tween stands at a given play time and drives the children of a sequence. Split
 * turns play time into a loop and a fraction, and EasedLeg turns those into eased progress. A
 * sequence's Render maps that progress onto its timeline, plays out the loop boundaries crossed on
 * the way, and leaves it to Seek to move children and run callbacks.
 */
#include "platform/tween/TweenNode.h"

#include <algorithm>
#include <cmath>

namespace tethrix::platform::detail {

// With 3 loops of 2 seconds, t = 5 gives loop 2 at 0.5, t = 4 gives loop 1 at 1 rather than loop 2
// at 0, and t = 6 gives loop 2 at 1. A zero length cannot be divided by, so it counts as the end
// of a loop.
void TweenNode::Split(double t, int& loop, double& fraction) const {
    if (duration <= 0) {
        loop = Infinite() ? 0 : std::max(0, loops - 1);
        fraction = 1;
        return;
    }
    double index = std::floor(t / duration);
    if (!Infinite() && index >= loops) {
        loop = loops - 1;
        fraction = 1;
        return;
    }
    if (index > 0 && t == index * duration) {
        loop = static_cast<int>(index) - 1;
        fraction = 1;
        return;
    }
    loop = static_cast<int>(index);
    fraction = std::clamp((t - index * duration) / duration, 0.0, 1.0);
}

double TweenNode::EasedLeg(int loop, double fraction) const {
    // Mirrored before easing, so a return leg retraces the same curve: fraction 0.25 of loop 1 is
    // eased as 0.75.
    float f = static_cast<float>(loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0 - fraction : fraction);
    return curve ? curve(f) : Evaluate(ease, f);
}

double TweenNode::FractionAt(double t) const {
    int loop;
    double fraction;
    Split(t, loop, fraction);
    return EasedLeg(loop, fraction);
}

int TweenNode::CompletedLoops() const {
    if (duration <= 0) return complete ? std::max(loops, 1) : 0;
    int done = static_cast<int>(std::floor(time / duration + kTimeEpsilon));
    return Infinite() ? done : std::min(done, loops);
}

bool SequenceTween::TargetGone() const {
    if (TweenNode::TargetGone()) return true;
    for (const Item& item : items)
        if (item.node->TargetGone()) return true;
    return false;
}

void SequenceTween::Render(double t) {
    int loop;
    double fraction;
    Split(t, loop, fraction);
    const double d = duration;
    // Every loop boundary crossed since the last frame plays out, so children
    // reach their ends and callbacks run once per loop.
    while (renderedLoop_ < loop) {
        Seek(EasedLeg(renderedLoop_, 1.0) * d, true);
        if (killed) return;
        ++renderedLoop_;
        if (loopType == LoopType::Restart) {
            // Rewinds the children without running callbacks; the -1 then puts the position before
            // 0, so a callback at 0 runs again in the new loop.
            Seek(0, false);
            if (killed) return;
            renderedLocal_ = -1;
        }
    }
    while (renderedLoop_ > loop) {
        Seek(EasedLeg(renderedLoop_, 0.0) * d, true);
        if (killed) return;
        --renderedLoop_;
        if (loopType == LoopType::Restart) {
            Seek(d, false);
            if (killed) return;
            renderedLocal_ = d + 1;
        }
    }
    Seek(EasedLeg(loop, fraction) * d, true);
}

void SequenceTween::Seek(double local, bool fire) {
    const double from = renderedLocal_;
    const bool forward = local >= from;
    const double lo = std::min(from, local), hi = std::max(from, local);
    const auto visit = [&](Item& item) {
        double end = item.start + item.node->FullDuration();
        if (end < lo || item.start > hi) return;
        RenderChild(*item.node, local - item.start);
    };
    if (forward) {
        for (std::size_t i = 0; i < items.size() && !killed; ++i) visit(items[i]);
        // The range leaves out the old position and takes in the new one: a callback at 1 runs on
        // the move from 0.5 to 1 and not again from 1 to 1.5.
        for (std::size_t i = 0; i < callbacks.size() && fire && !killed; ++i)
            if (from < callbacks[i].at && callbacks[i].at <= local) callbacks[i].fn();
    } else {
        for (std::size_t i = items.size(); i-- > 0 && !killed;) visit(items[i]);
        for (std::size_t i = callbacks.size(); i-- > 0 && fire && !killed;)
            if (local <= callbacks[i].at && callbacks[i].at < from) callbacks[i].fn();
    }
    renderedLocal_ = local;
}

void SequenceTween::RenderChild(TweenNode& child, double childTime) {
    double t = std::clamp(childTime - child.delay, 0.0, child.Total());
    if (childTime < child.delay && !child.started) return;  // not reached yet
    if (!child.started) {
        child.started = true;
        child.Start();
    }
    const bool wasComplete = child.complete;
    child.time = t;
    // Worked out anew on each render, so a rewind clears it and OnComplete can run once more in
    // the next loop.
    child.complete = t >= child.Total();
    child.Render(t);
    if (child.onUpdate) child.onUpdate();
    if (child.complete && !wasComplete && child.onComplete) child.onComplete();
}

}  // namespace tethrix::platform::detail
