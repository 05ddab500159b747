/*
 * Keeps the animators and pose listeners and runs them in three passes per late frame: listeners,
 * animators, listeners again. Callbacks may add or remove entries meanwhile, so a removal during
 * the passes only blanks its slot and LateFrame closes the gaps at the end. The lists hold plain
 * pointers and own nothing, so an entry must be removed before its object dies.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"

#include <algorithm>

namespace tethrix::platform {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* existing = world.GetSubsystem<AnimationSystem>()) return *existing;
    return world.AddSubsystem<AnimationSystem>();
}

template <class T>
void AnimationSystem::Remove(std::vector<T*>& list, T* item, bool iterating) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Erasing here would shift later entries down and make the index loop in Each skip one.
    if (iterating)
        *it = nullptr;
    else
        list.erase(it);
}

template <class T, class F>
void AnimationSystem::Each(std::vector<T*>& list, F&& f) {
    // By index: what a callback adds joins at the end and is reached this pass.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) f(*list[i]);
}

void AnimationSystem::AddAnimator(Animator* animator) {
    // A second registration is ignored; otherwise the animator would advance twice in a frame.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::RemoveAnimator(Animator* animator) { Remove(animators_, animator, iterating_ > 0); }

void AnimationSystem::AddListener(PoseListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AnimationSystem::RemoveListener(PoseListener* listener) { Remove(listeners_, listener, iterating_ > 0); }

void AnimationSystem::LateFrame(float dt) {
    // Held over all three passes, because an animator's event may remove a listener too. A
    // listener added during the animators' pass hears AfterAnimation without BeforeAnimation.
    ++iterating_;
    Each(listeners_, [](PoseListener& l) { l.BeforeAnimation(); });
    Each(animators_, [dt](Animator& a) { a.Advance(dt); });
    Each(listeners_, [](PoseListener& l) { l.AfterAnimation(); });
    --iterating_;
    std::erase(animators_, nullptr);
    std::erase(listeners_, nullptr);
}

}  // namespace tethrix::platform
