#pragma once
// Advances every enabled Animator in the late frame (after frame tasks), by
// the frame's game time, in the order they were enabled. Pose listeners (the
// active ragdoll) hear about it on both sides: before the animators write the
// bones, and after, when the new animated pose can be read.
//
// Install the system at start-up (AnimationSystem::Of(world)) so that it is
// not first added from inside another subsystem's hook.

#include "platform/scene/World.h"

#include <vector>

namespace tethrix::platform {

class Animator;

class PoseListener {
public:
    virtual ~PoseListener() = default;
    /// Before any animator of this frame moves its bones.
    virtual void BeforeAnimation() = 0;
    /// After every animator of this frame moved its bones.
    virtual void AfterAnimation() = 0;
};

class AnimationSystem final : public Subsystem {
public:
    /// The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    void LateFrame(float dt) override;

    void AddAnimator(Animator* animator);
    void RemoveAnimator(Animator* animator);
    void AddListener(PoseListener* listener);
    void RemoveListener(PoseListener* listener);

private:
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, bool iterating);
    template <class T, class F>
    void Each(std::vector<T*>& list, F&& f);

    std::vector<Animator*> animators_;
    std::vector<PoseListener*> listeners_;
    int iterating_ = 0;  ///< removals inside LateFrame leave holes, closed afterwards
};

}  // namespace tethrix::platform
