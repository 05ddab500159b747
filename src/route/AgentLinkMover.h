#pragma once
// Beside the player's navigation agent: takes over every off-mesh link the
// agent reaches and crosses it at once, at the agent's speed, or (default) in a
// 1.4-second jump along a 5.6-unit arc while turning towards the next stand
// point and tipping forward.

#include "platform/animation/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>

namespace tethrix {

enum class OffMeshLinkMoveMethod : std::int32_t {
    Teleport = 0,    ///< put at the link's end at once
    NormalSpeed = 1, ///< slide to the link's end at the agent's speed
    Parabola = 2,    ///< jump along an arc
};

class AgentLinkMover : public platform::Component {
public:
    platform::Event<> OnStartJump;    ///< a jump starts
    platform::Event<> OnEndJump;      ///< the landing moment, in the first frame past 70 % of the jump
    platform::Event<> OnFullEndJump;  ///< a jump has finished

    static constexpr float kJumpHeight = 5.6f;    ///< world units at the middle of the jump
    static constexpr float kJumpDuration = 1.4f;  ///< seconds, whatever the link's length

    /// What the jumper turns towards: the stand point of the wave it heads for.
    void SetTarget(platform::Handle<platform::SceneObject> target) { _target = target; }
    bool IsJumped() const { return isJumped; }

    // Authored curves over the jump's normalised time.
    platform::AnimationCurve _animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);  ///< fraction of the way
    platform::AnimationCurve _rorateDownCurve;  ///< forward tilt, in units of 14 degrees
    platform::AnimationCurve _yOffsetAnimationCurve = platform::AnimationCurve::Linear(0, 1, 1, 1);  ///< factor on the arc
    OffMeshLinkMoveMethod method = OffMeshLinkMoveMethod::Parabola;
    platform::Handle<platform::SceneObject> _target;

protected:
    void OnStart() override;  // starts the link watcher for the component's life

private:
    platform::FrameTask LinkWatcher();
    platform::FrameTask Parabola(platform::Handle<platform::NavMeshAgent> agent, float height, float duration);
    platform::FrameTask NormalSpeed(platform::Handle<platform::NavMeshAgent> agent);

    bool isJumped = false;
};

}  // namespace tethrix
