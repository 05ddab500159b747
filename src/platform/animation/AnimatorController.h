#pragma once
// An animator controller asset: the parameters an animator keeps, the states
// it can be in and the transitions between them.

#include "platform/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;  ///< also the default of an Int
    bool defaultBool = false;
};

enum class ConditionMode {
    If,        ///< a trigger is set, or a bool is true
    IfNot,     ///< a bool is false
    Greater,   ///< a float or int is above the threshold
    Less,      ///< a float or int is below the threshold
    Equals,    ///< an int equals the threshold
    NotEqual,  ///< an int differs from the threshold
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< none: the state holds the rest pose, a second per pass
    float speed = 1;
    std::string speedParameter;  ///< optional float parameter multiplying `speed`
    bool loop = false;

    /// Seconds of one pass at speed 1.
    float Length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

/// Taken when every condition holds and, with an exit time, once the source
/// state's normalised time reaches it (in each pass of a looping state when it
/// is below 1). A transition needs conditions or an exit time.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  ///< index of the source state, or kAnyState
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalised time of the source state (1 = end of the first pass)
    float duration = 0;  ///< seconds of cross-fade; 0 switches at once
    bool canTransitionToSelf = false;  ///< for any-state transitions into the current state
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  ///< any-state ones are tried first, then in order
    int defaultState = 0;

    int FindParameter(std::string_view parameterName) const;
    /// The first inconsistency (bad index, unknown or mistyped parameter, a
    /// transition with nothing to wait for, a clip out of order), or empty when sound.
    std::string Validate() const;
};

}  // namespace tethrix::platform
