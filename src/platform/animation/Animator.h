#pragma once
// Plays an animator controller on the bones below its object: keeps the
// controller's parameters (set by hashed name), runs its state machine,
// cross-fades between states, writes the sampled local rotations and positions
// to the bones and fires clip events as operations called by name on the
// components of its own object. The AnimationSystem advances it every frame,
// in the late frame, with game time.

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tethrix::platform {

class Animator : public Component {
public:
    /// The id of a parameter name (32-bit FNV-1a); the same for every animator.
    static int StringToHash(std::string_view name);

    std::shared_ptr<const AnimatorController> controller;  ///< at run time, assign through SetController
    float speed = 1;  ///< multiplies every state's speed

    /// Switches controllers: parameters go back to their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> newController);

    // Parameters. An id the controller does not declare, or of another type,
    // is reported once in the log and otherwise ignored.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // State, for game code and tests.
    /// Name of the state playing (the target of a cross-fade); empty without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Passes of the current state so far (1.5 = halfway through the second pass).
    float NormalizedTime() const;
    bool IsInTransition() const { return source_.kind != Source::None; }

    /// Advances the state machine by `dt` game seconds and poses the bones.
    /// The AnimationSystem calls it once per frame while the animator is enabled.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        ParameterType type = ParameterType::Float;
        float real = 0;
        int integer = 0;
        bool flag = false;  ///< bools and triggers
    };
    struct Bone {
        Handle<SceneObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
        bool rotates = false;  ///< some clip keys its rotation
        bool moves = false;    ///< some clip keys its position
    };
    struct Pose {
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
    };
    /// Clip seconds a state moved through in one advance.
    struct Interval {
        double from = 0, to = 0;
        bool includeFrom = false;  ///< the state's first advance: its start moment counts too
    };
    struct Playing {
        int state = -1;
        double time = 0;       ///< clip seconds since the state started, not wrapped
        bool started = false;  ///< advanced at least once (events at its start time fire once)
    };
    struct Source {
        enum Kind { None, Live, Frozen } kind = None;
        Playing playing;  ///< for Live
        float elapsed = 0;
        float duration = 0;
    };

    void OnCreate() override;

    /// Binds a controller assigned to the field since; true when one can play.
    bool EnsureBound();
    void Bind();
    /// The parameter behind `id` if it has `type`; otherwise reports it once and gives null.
    const Value* Find(int id, ParameterType type, const char* operation) const;
    Value* Find(int id, ParameterType type, const char* operation);
    float StateSpeed(int state) const;
    /// Moves one playing state on, firing the events it passes; false when an
    /// event handler set a controller up again (the animator starts over).
    bool Step(Playing& playing, float dt, Interval& moved);
    void FireEvents(int state, const Interval& moved);
    void Deliver(const std::string& function);
    bool ConditionsHold(int transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, const Interval& moved) const;
    void TryTransition(const Interval& moved);
    void Take(int transition);
    void Sample(const Playing& playing, Pose& pose) const;
    void ApplyPose();

    const AnimatorController* bound_ = nullptr;  ///< the controller the runtime state below belongs to
    bool boundValid_ = false;
    unsigned bindCount_ = 0;
    std::vector<Value> values_;
    std::unordered_map<int, int> valueIndex_;  ///< parameter id -> index in values_
    std::vector<int> speedParameters_;         ///< per state: value index of its speed parameter, or -1
    std::vector<std::vector<int>> conditionValues_;  ///< per transition, per condition: value index
    std::vector<Bone> bones_;
    std::vector<std::vector<int>> trackBones_;  ///< per state, per track of its clip: bone index or -1
    Playing current_;
    Source source_;
    Pose sourcePose_, currentPose_, pose_;
    mutable std::unordered_set<int> reportedIds_;
    std::unordered_set<std::string> reportedEvents_;
};

}  // namespace tethrix::platform
