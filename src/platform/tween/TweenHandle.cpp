/*
 * Turns calls on a handle into changes on the tween record it refers to. A handle holds the
 * system's anchor, a slot and a generation; calls resolve these afresh through Node(), or through
 * Own() where a nested tween must be refused, and do nothing when the tween is gone. Settings and
 * controls write fields that the system reads as it advances, while Kill goes to the system
 * directly. The sequence calls place children on a timeline, which has to be complete before the
 * sequence starts.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/log/Log.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace tethrix::platform {

using detail::kNoSlot;
using detail::TweenNode;

template <class Self>
TweenSystem* TweenControls<Self>::System() const {
    if (!system_ || !system_->target) return nullptr;
    return static_cast<TweenSystem*>(static_cast<Trackable*>(system_->target));
}

template <class Self>
TweenNode* TweenControls<Self>::Node() const {
    TweenSystem* system = System();
    return system ? system->Resolve(slot_, generation_) : nullptr;
}

template <class Self>
TweenNode* TweenControls<Self>::Own() const {
    TweenNode* node = Node();
    if (node && node->parent != kNoSlot) {
        Log::Warning("tween: a tween inside a sequence is driven by the sequence; the change is ignored");
        return nullptr;
    }
    return node;
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (TweenNode* n = Own()) {
        n->ease = ease;
        // EasedLeg prefers a curve whenever one is set, so the named ease would have no effect
        // with an old curve left in place.
        n->curve = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetEase(EaseCurve curve) {
    if (TweenNode* n = Own()) n->curve = std::move(curve);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (TweenNode* n = Own()) n->delay = std::max(0.0f, seconds);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (TweenNode* n = Own()) {
        // Any negative count is stored as -1 and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (TweenNode* n = Own()) n->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetUnscaledTime(bool unscaled) {
    if (TweenNode* n = Own()) n->unscaled = unscaled;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLink(const Trackable* owner) {
    if (TweenNode* n = Own()) n->link = owner ? owner->GetAnchor() : nullptr;
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
    // Node() rather than Own(): RenderChild runs a child's callbacks too, so they can still be set
    // after it has joined a sequence.
    if (TweenNode* n = Node()) n->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
    if (TweenNode* n = Node()) n->onUpdate = std::move(fn);
    return self();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (TweenNode* n = Own()) System()->Kill(*n, complete);
}

template <class Self>
void TweenControls<Self>::Pause() {
    if (TweenNode* n = Own()) n->playing = false;
}

template <class Self>
void TweenControls<Self>::Play() {
    TweenNode* n = Own();
    if (!n) return;
    // At the end of its direction the tween stays paused; going forward, playing again would make
    // the next advance run OnComplete a second time.
    bool atEnd = n->backwards ? n->started && n->time <= 0 : n->complete;
    if (!atEnd) n->playing = true;
}

template <class Self>
void TweenControls<Self>::PlayForward() {
    TweenNode* n = Own();
    if (!n) return;
    n->backwards = false;
    if (!n->complete) n->playing = true;
}

template <class Self>
void TweenControls<Self>::PlayBackward() {
    TweenNode* n = Own();
    if (!n) return;
    n->backwards = true;
    // Cleared so that a later forward run can finish and call OnComplete again; Finish also checks
    // it to spare a tween that its callback sent backward.
    n->complete = false;
    n->playing = n->started && n->time > 0;
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return Node() != nullptr;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    TweenNode* n = Node();
    if (!n) return false;
    // A sequence does not look at a child's own playing flag, so a pause shows only on the
    // outermost sequence.
    TweenNode& root = System()->Root(*n);
    return root.playing && !root.complete && !n->complete;
}

template <class Self>
float TweenControls<Self>::Elapsed() const {
    TweenNode* n = Node();
    return n ? static_cast<float>(n->time) : 0.0f;
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    TweenNode* n = Node();
    if (!n) return 0.0f;
    if (!includeLoops) return n->duration;
    return n->Infinite() ? -1.0f : static_cast<float>(n->Total());
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    TweenNode* n = Node();
    return n ? n->CompletedLoops() : 0;
}

template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

detail::SequenceTween* SequenceHandle::Editable() const {
    auto* seq = static_cast<detail::SequenceTween*>(Own());
    if (seq && (seq->started || seq->delayElapsed > 0)) {
        Log::Warning("tween: a sequence cannot change once it has started");
        return nullptr;
    }
    return seq;
}

void SequenceHandle::Place(detail::SequenceTween& seq, double start, const TweenHandle& tween) {
    TweenNode* child = tween.Node();
    // These checks come before the first change, so a refused tween keeps running on its own and
    // the sequence stays as it was.
    if (!child || tween.System() != System() || child == &seq || child->parent != kNoSlot || child->started ||
        child->delayElapsed > 0) {
        Log::Warning("tween: only a new tween of the same world can join a sequence, once");
        return;
    }
    if (child->Infinite()) {
        Log::Warning("tween: a tween looping for ever plays once inside a sequence");
        // An endless child would make FullDuration, and with it the sequence's length, infinite.
        child->loops = 1;
    }
    child->parent = slot_;
    seq.items.push_back({start, tween.slot_, child});
    seq.lastStart = start;
    // With a length of 3, appending a 2 second tween starts it at 3 and gives 5; joining a 1
    // second tween also starts it at 3 and ends at 4, so the length stays 5.
    seq.duration = static_cast<float>(std::max<double>(seq.duration, start + child->FullDuration()));
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto* seq = Editable()) Place(*seq, seq->duration, tween);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto* seq = Editable()) Place(*seq, seq->lastStart, tween);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
    if (auto* seq = Editable()) Place(*seq, std::max(0.0f, seconds), tween);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto* seq = Editable()) {
        // The gap counts as the last item, so a following Join starts where the gap starts, not
        // where it ends.
        seq->lastStart = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    if (auto* seq = Editable()) seq->callbacks.push_back({seq->duration, std::move(fn)});
    return *this;
}

}  // namespace tethrix::platform
