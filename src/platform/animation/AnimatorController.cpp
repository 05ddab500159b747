/*
 * Looks up parameters by name and checks that a controller's parts fit together. Validate goes
 * from the default state through parameters and states to transitions, and returns at the first
 * problem, so one call reports a single fault. Its later steps use FindParameter to resolve the
 * names that states and conditions hold.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/log/Log.h"

namespace tethrix::platform {

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Validate() const {
    const int stateCount = static_cast<int>(states.size());
    if (stateCount == 0) return "has no states";
    if (defaultState < 0 || defaultState >= stateCount) return Format("default state {} is out of range", defaultState);
    // FindParameter gives the first match, so a repeated name gives itself away: with names a, b,
    // a, index 2 finds 0.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return Format("parameter '{}' is declared twice", parameters[i].name);
    for (const AnimatorState& s : states) {
        // A state without a clip is valid; only its speed parameter is checked.
        if (s.clip)
            if (std::string problem = s.clip->Validate(); !problem.empty())
                return Format("state '{}': clip '{}' {}", s.name, s.clip->name, problem);
        if (s.speedParameter.empty()) continue;
        int p = FindParameter(s.speedParameter);
        // The test for a negative index must come first, or parameters[p] would be read out of
        // bounds.
        if (p < 0 || parameters[p].type != ParameterType::Float)
            return Format("state '{}': speed parameter '{}' is not a float parameter", s.name, s.speedParameter);
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        // kAnyState is -1 and would fail the range test, so it is let through first; a target gets
        // no such exception.
        if (t.from != AnimatorTransition::kAnyState && (t.from < 0 || t.from >= stateCount))
            return Format("transition {}: source state {} is out of range", i, t.from);
        if (t.to < 0 || t.to >= stateCount) return Format("transition {}: target state {} is out of range", i, t.to);
        if (t.conditions.empty() && !t.hasExitTime)
            return Format("transition {}: has neither conditions nor an exit time", i);
        for (const TransitionCondition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) return Format("transition {}: unknown parameter '{}'", i, c.parameter);
            ParameterType type = parameters[p].type;
            // Stays false for a mode no case handles, so such a condition is rejected. IfNot
            // refuses triggers, and equality refuses floats.
            bool fits = false;
            switch (c.mode) {
            case ConditionMode::If: fits = type == ParameterType::Bool || type == ParameterType::Trigger; break;
            case ConditionMode::IfNot: fits = type == ParameterType::Bool; break;
            case ConditionMode::Greater:
            case ConditionMode::Less: fits = type == ParameterType::Float || type == ParameterType::Int; break;
            case ConditionMode::Equals:
            case ConditionMode::NotEqual: fits = type == ParameterType::Int; break;
            }
            if (!fits) return Format("transition {}: condition on '{}' does not fit its type", i, c.parameter);
        }
    }
    return {};
}

}  // namespace tethrix::platform
