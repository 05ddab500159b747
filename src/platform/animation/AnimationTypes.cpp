/*
 * Tells the content registry which names stand for the animation enums, records, assets and
 * components, and which member each field fills. The quoted names are the content's vocabulary:
 * changing one breaks content that uses it, while a C++ member can be renamed without touching
 * content. Types with rules that span their fields also register a Check that returns the text of
 * their Validate.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CameraShake.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix::platform {

void RegisterAnimationTypes(ComponentRegistry& registry) {
    registry.Enum<Interpolation>("Interpolation", {{"Linear", Interpolation::Linear}, {"Slerp", Interpolation::Slerp}});
    registry.Enum<ParameterType>("ParameterType", {{"Float", ParameterType::Float},
                                                   {"Int", ParameterType::Int},
                                                   {"Bool", ParameterType::Bool},
                                                   {"Trigger", ParameterType::Trigger}});
    // If and IfNot read a parameter's flag, the value that SetBool and SetTrigger write; the other
    // four compare numbers with the threshold.
    registry.Enum<ConditionMode>("ConditionMode", {{"If", ConditionMode::If},
                                                   {"IfNot", ConditionMode::IfNot},
                                                   {"Greater", ConditionMode::Greater},
                                                   {"Less", ConditionMode::Less},
                                                   {"Equals", ConditionMode::Equals},
                                                   {"NotEqual", ConditionMode::NotEqual}});

    registry.Record<Keyframe>("Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // The keys are bound as a plain member, past the sorting constructor, so the check guards the
    // time order that Evaluate's search depends on.
    registry.Record<AnimationCurve>("AnimationCurve")
        .Field("keys", &AnimationCurve::keys)
        .Check([](const AnimationCurve& c) { return c.Validate(); });

    registry.Record<RotationKey>("RotationKey")
        .Field("time", &RotationKey::time)
        .Field("rotation", &RotationKey::rotation);
    registry.Record<PositionKey>("PositionKey")
        .Field("time", &PositionKey::time)
        .Field("position", &PositionKey::position);
    registry.Record<BoneTrack>("BoneTrack")
        .Field("path", &BoneTrack::path)
        .Field("interpolation", &BoneTrack::interpolation)
        .Field("rotations", &BoneTrack::rotations)
        .Field("positions", &BoneTrack::positions);
    // The function text is matched with the names of registered operations when the event fires,
    // such as Shake at the end of this list.
    registry.Record<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function);
    registry.Asset<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events)
        .Check([](const AnimationClip& c) { return c.Validate(); });

    // An Int parameter also starts from defaultFloat, rounded to the nearest whole number: 2.6
    // becomes 3. A Bool or Trigger starts from defaultBool.
    registry.Record<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    // The parameter is given by name and resolved to an index when an Animator binds. The
    // threshold is ignored by If and IfNot, and rounded to a whole number for Equals and NotEqual.
    registry.Record<TransitionCondition>("TransitionCondition")
        .Field("parameter", &TransitionCondition::parameter)
        .Field("mode", &TransitionCondition::mode)
        .Field("threshold", &TransitionCondition::threshold);
    // The parameter named by speedParameter multiplies speed while the state plays; an empty name
    // means a factor of 1.
    registry.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("loop", &AnimatorState::loop);
    // Animator uses from and to as positions in the controller's list of states, apart from the
    // any-state value of from, so reordering the states means renumbering the transitions.
    // exitTime counts passes of the state, while duration is in seconds.
    registry.Record<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    // defaultState is a position in the list of states too. Animator runs the same Validate again
    // when it binds, which also covers controllers built in code.
    registry.Asset<AnimatorController>("AnimatorController")
        .Field("name", &AnimatorController::name)
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState)
        .Check([](const AnimatorController& c) { return c.Validate(); });

    // Writing the controller field does not go through SetController; Animator::EnsureBound
    // notices the change by comparing pointers.
    registry.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);

    registry.Record<ShakePreset>("ShakePreset")
        .Field("amplitude", &ShakePreset::amplitude)
        .Field("rotationAmplitude", &ShakePreset::rotationAmplitude)
        .Field("frequency", &ShakePreset::frequency)
        .Field("duration", &ShakePreset::duration);
    // The cast selects the Shake that takes no arguments. As a named operation it can be the
    // target of an animation event: Animator::Deliver offers the name to the components on its own
    // object, if this is the registry it asks.
    registry.Component<CameraShake>("CameraShake")
        .Field("preset", &CameraShake::preset)
        .Operation("Shake", static_cast<void (CameraShake::*)()>(&CameraShake::Shake));
}

}  // namespace tethrix::platform
