#pragma once
// A canvas group fades and gates a whole subtree of the interface. Its
// children inherit it: opacities multiply, `interactable` and
// `blocksRaycasts` combine with AND, unless a group sets `ignoreParentGroups`,
// which starts the combination afresh at that group.
//
// What each flag does, as interface toolkits commonly have it:
//  - alpha scales the drawn opacity only. A fully transparent group still
//    takes presses: windows hidden by fading must also clear blocksRaycasts.
//  - blocksRaycasts false makes every element below invisible to presses, so
//    they fall through to whatever is under them (at last the play area).
//  - interactable false greys out and silences buttons and drop-downs below,
//    but their images still take presses (the press is swallowed, not passed on).
// A disabled group component has no effect.

#include "platform/scene/Component.h"

namespace tethrix::platform {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// The combined effect of the canvas groups above an element.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The state below `object`, given the state inherited from its parent.
    static GroupState Below(const GroupState& inherited, const SceneObject& object);
    /// The state of `object` itself, from the groups on it and on its ancestors.
    static GroupState Of(const SceneObject& object);
};

}  // namespace tethrix::platform
