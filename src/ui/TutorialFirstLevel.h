#pragma once
// The first level's lesson: catch a throw and send it back. Every thrown
// object carries a marker while it flies; once the player hooks one, a big
// marker shows on the thrower instead, and it fades when that object's flight
// ends (it struck or landed). When the thrower dies its marker goes.

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"
#include "ui/Tutorial.h"

#include <utility>
#include <vector>

namespace tethrix {

class Actor;
class TargetIcon;
class TargetViewHandler;
class TossObject;

class TutorialFirstLevel : public Tutorial {
public:
    static constexpr const char* kTutorialKey = "TutorialFirstLevel";
    static constexpr const char* kDoneValue = "Tutor1";
    static constexpr float kEnemyScale = 2;

    bool LoadData() override;  ///< runs while "TutorialFirstLevel" is absent
    void Save() override;      ///< stores "Tutor1"

    /// The marker recorded for `tossObject`'s latest flight; null when none or gone.
    TargetIcon* TossTarget(const TossObject& tossObject);
    TargetIcon* PlayerTargetIcon() const { return playerTargetIcon.Get(); }

    // Authored.
    platform::Handle<TargetViewHandler> _targetViewHandler;
    platform::Handle<platform::SceneObject> enemyTarget;  ///< where the player should send a caught throw
    platform::Handle<Actor> enemy;                        ///< the level's thrower
    std::vector<platform::Handle<TossObject>> _tossObjects;  ///< not read: every throw is followed

protected:
    void OnCreate() override;  // TryInit, then, when enabled, the subscriptions

private:
    void TargetToss(platform::Handle<TossObject> tossObject);
    void TargetToPlayer(platform::Handle<TossObject> tossObject);
    void EndTarget(platform::Handle<TossObject> tossObject);
    void DisableTarget();

    /// Each thrown object with the marker of its latest flight (objects come back from a pool and fly again).
    std::vector<std::pair<platform::Handle<TossObject>, platform::Handle<TargetIcon>>> _targetIcon;
    /// The record of `tossObject`, or null; a destroyed object has none.
    platform::Handle<TargetIcon>* Record(const TossObject* tossObject);
    platform::Handle<TargetIcon> playerTargetIcon;
};

}  // namespace tethrix
