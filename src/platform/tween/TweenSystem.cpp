/*
 * Owns the tween records, steps them from LateFrame and hands out handles to them. Advance takes
 * each top-level tween through its delay, start, render and callbacks, while a tween in a sequence
 * is left to that sequence. Ending a tween only marks it killed; the sweep at the end of Advance
 * frees the slot, so a callback can kill its own tween while that tween is still being advanced.
 * Freeing raises the slot's generation, which makes old handles resolve to nothing.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace tethrix::platform {

using detail::kNoSlot;
using detail::kTimeEpsilon;
using detail::TweenNode;

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* existing = world.GetSubsystem<TweenSystem>()) return *existing;
    return world.AddSubsystem<TweenSystem>(world);
}

std::uint32_t TweenSystem::Allocate(std::unique_ptr<TweenNode> node) {
    if (!free_.empty()) {
        std::uint32_t slot = free_.back();
        free_.pop_back();
        slots_[slot].node = std::move(node);
        return slot;
    }
    slots_.push_back({std::move(node), 0});
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TweenSystem::Free(std::uint32_t slot) {
    // The children go first, while the sequence's item list still exists; nested sequences free
    // theirs by the same recursion.
    if (auto* seq = dynamic_cast<detail::SequenceTween*>(slots_[slot].node.get()))
        for (auto& item : seq->items) Free(item.slot);
    slots_[slot].node.reset();
    ++slots_[slot].generation;
    free_.push_back(slot);
}

TweenNode* TweenSystem::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    TweenNode* node = slots_[slot].node.get();
    if (!node || node->killed) return nullptr;
    // A nested tween lives as long as the sequence that drives it.
    return Root(*node).killed ? nullptr : node;
}

TweenNode& TweenSystem::Root(TweenNode& node) const {
    TweenNode* n = &node;
    while (n->parent != kNoSlot) n = slots_[n->parent].node.get();
    return *n;
}

TweenHandle TweenSystem::Add(std::unique_ptr<TweenNode> node, AnchorPtr target, float duration) {
    node->target = std::move(target);
    node->duration = std::max(0.0f, duration);
    std::uint32_t slot = Allocate(std::move(node));
    active_.push_back(slot);
    return TweenHandle(GetAnchor(), slot, slots_[slot].generation);
}

TweenHandle TweenSystem::Path(AnchorPtr target, Getter<Vector3> get, Setter<Vector3> set,
                              std::vector<Vector3> waypoints, float speed, Setter<Quaternion> orient,
                              const Vector3& up) {
    if (waypoints.size() % 3 != 0)
        Log::Warning(
            Format("tween: a path takes three points per segment; the last {} are ignored", waypoints.size() % 3));
    auto node = std::make_unique<detail::PathTween>();
    node->waypoints = std::move(waypoints);
    // Integer division drops the rest: 7 points become 6, two whole segments.
    node->waypoints.resize(node->waypoints.size() / 3 * 3);
    node->speed = speed > 0 ? speed : 1.0f;
    node->up = up;
    node->orient = std::move(orient);
    // The duration is known once the path is measured: provisionally from the
    // position now, finally from the position at the start.
    node->Build(get());
    // Read before the call, since passing node by value may empty it before another argument is
    // evaluated.
    float duration = node->duration;
    node->get = std::move(get);
    node->set = std::move(set);
    return Add(std::move(node), std::move(target), duration);
}

SequenceHandle TweenSystem::NewSequence() {
    auto node = std::make_unique<detail::SequenceTween>();
    node->ease = Ease::Linear;  // the children carry their own eases
    // The length starts at 0 and grows as items are placed; left empty, with default loops and no
    // delay, the sequence finishes in its first advance.
    TweenHandle h = Add(std::move(node), nullptr, 0.0f);
    return SequenceHandle(h.system_, h.slot_, h.generation_);
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (std::uint32_t slot : active_) {
        const TweenNode* node = slots_[slot].node.get();
        n += node && !node->killed && node->parent == kNoSlot;
    }
    return n;
}

void TweenSystem::LateFrame(float dt) { Advance(dt, world_->GetClock().unscaledDeltaTime); }

void TweenSystem::Advance(float dt, float unscaledDt) {
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode* node = slots_[active_[i]].node.get();
        if (node->killed || node->parent != kNoSlot) continue;
        AdvanceNode(*node, node->unscaled ? unscaledDt : dt);
    }
    std::erase_if(active_, [this](std::uint32_t slot) {
        TweenNode* node = slots_[slot].node.get();
        if (!node) return true;                    // freed with its sequence just now
        if (node->parent != kNoSlot) return true;  // now driven by its sequence
        if (!node->killed) return false;
        Free(slot);
        return true;
    });
}

void TweenSystem::AdvanceNode(TweenNode& n, double dt) {
    // Comes first, so that neither Start nor Render reaches for a destroyed target.
    if (n.TargetGone()) {
        n.killed = true;
        return;
    }
    if (!n.playing) return;
    if (!n.started) {
        if (n.backwards) {
            n.playing = false;  // nothing played yet to go back over
            return;
        }
        n.delayElapsed += dt;
        if (n.delayElapsed + kTimeEpsilon < n.delay) return;
        // Time beyond the delay is played at once: with a delay of 0.5, 0.4 elapsed and a step of
        // 0.2, the first render is at 0.1.
        dt = std::max(0.0, n.delayElapsed - n.delay);
        n.delayElapsed = n.delay;
        n.started = true;
        n.Start();
    }
    const double total = n.Total();
    double t = n.time + (n.backwards ? -dt : dt);
    // An overshoot also lands exactly on the end: with a total of 1, both 1.2 and 0.9999995 become
    // 1. The total of an endless tween is infinite, so its time is not snapped here.
    if (!n.backwards && total - t < kTimeEpsilon) t = total;
    if (n.backwards && t < kTimeEpsilon) t = 0;
    n.time = t;
    n.Render(t);
    if (n.killed) return;
    if (n.onUpdate) n.onUpdate();
    // A callback that called Kill with completion has already run OnComplete; returning keeps
    // Finish from running it twice.
    if (n.killed) return;
    if (!n.backwards && t >= total)
        Finish(n);
    else if (n.backwards && t <= 0)
        n.playing = false;
}

void TweenSystem::Finish(TweenNode& n) {
    n.complete = true;
    // Set before the callback, so that a PlayBackward call made there is not overwritten.
    n.playing = false;
    if (n.onComplete) n.onComplete();
    // The callback may have played it backward again, or killed it.
    if (n.autoKill && n.complete) n.killed = true;
}

void TweenSystem::Kill(TweenNode& n, bool complete) {
    if (n.killed) return;
    if (complete && !n.complete && !n.TargetGone()) {
        if (!n.started) {
            n.started = true;
            n.Start();
        }
        double end = n.Total();
        // Goes on to the end of the current loop: at time 2.5 with loops of 2 seconds, floor(1.25)
        // + 1 is 2 loops, so the end is 4.
        if (n.Infinite()) end = n.duration > 0 ? (std::floor(n.time / n.duration) + 1.0) * n.duration : 0.0;
        n.time = end;
        n.Render(end);
        n.complete = true;
        if (!n.killed && n.onComplete) n.onComplete();
    }
    // Marked last, because a handle used within OnComplete resolves only while killed is false.
    n.killed = true;
}

}  // namespace tethrix::platform
