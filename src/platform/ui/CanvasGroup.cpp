/*
 * Folds the enabled canvas groups on an object and its ancestors into one state, one object at a
 * time through Below.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

namespace tethrix::platform {

GroupState GroupState::Below(const GroupState& inherited, const SceneObject& object) {
    GroupState state = inherited;
    for (const auto& c : object.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->IsActiveAndEnabled()) continue;
        // The reset comes before the group's own values are applied, so they still count.
        if (group->ignoreParentGroups) state = GroupState{};
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

GroupState GroupState::Of(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->ParentObject()) chain.push_back(o);
    GroupState state;
    // Runs from the root down, because a reset must drop only what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Below(state, **it);
    return state;
}

}  // namespace tethrix::platform
