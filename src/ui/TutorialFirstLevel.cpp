/*
 * Puts a marker on a thrown object and, when that object is hooked, swaps it for a larger one on
 * the thrower. Events drive it all: OnCreate subscribes only when the tutorial is enabled, and a
 * throw then passes through TargetToss, TargetToPlayer if it is hooked, and EndTarget. The
 * handlers share the _targetIcon records and playerTargetIcon. A record outlives its flight, so an
 * object that flies again reuses its entry.
 */
#include "ui/TutorialFirstLevel.h"

#include "enemies/Actor.h"
#include "objects/TossObject.h"
#include "objects/TossObjectHandler.h"
#include "ui/TargetIcon.h"
#include "ui/TargetViewHandler.h"

namespace tethrix {

bool TutorialFirstLevel::LoadData() { return IsKeyAbsent(kTutorialKey); }

void TutorialFirstLevel::Save() { StoreKey(kTutorialKey, kDoneValue); }

void TutorialFirstLevel::OnCreate() {
    // The base call runs TryInit, which sets enable, so it has to come before the test below.
    Tutorial::OnCreate();
    if (!enable) return;
    TossObjectHandler& throws = TossObjectHandler::Instance();
    throws.OnStartFly.Add(this, &TutorialFirstLevel::TargetToss);
    throws.OnEndFly.Add(this, &TutorialFirstLevel::EndTarget);
    throws.OnStartMagnetic.Add(this, &TutorialFirstLevel::TargetToPlayer);
    if (enemy) enemy->OnDead().Add(this, &TutorialFirstLevel::DisableTarget);
}

// The result points into _targetIcon and holds only until the next emplace_back. Without the null
// test, a null argument would match the entry of a destroyed object.
platform::Handle<TargetIcon>* TutorialFirstLevel::Record(const TossObject* tossObject) {
    if (!tossObject) return nullptr;
    for (auto& [object, icon] : _targetIcon)
        if (object.Get() == tossObject) return &icon;
    return nullptr;
}

TargetIcon* TutorialFirstLevel::TossTarget(const TossObject& tossObject) {
    const platform::Handle<TargetIcon>* record = Record(&tossObject);
    return record ? record->Get() : nullptr;
}

void TutorialFirstLevel::TargetToss(platform::Handle<TossObject> tossObject) {
    if (!tossObject || !_targetViewHandler) return;
    TargetIcon* icon = _targetViewHandler->AddTarget(tossObject->GetTransform(), platform::Vector3{0, 0, 0}, 1);
    if (!icon) return;
    icon->Show();
    // Overwriting the old entry keeps one record per object, so Record cannot return the marker of
    // an earlier flight.
    if (platform::Handle<TargetIcon>* record = Record(tossObject.Get()))
        *record = icon;
    else
        _targetIcon.emplace_back(tossObject, icon);
}

void TutorialFirstLevel::TargetToPlayer(platform::Handle<TossObject> tossObject) {
    // This must come before the new marker is made: EndTarget also disables playerTargetIcon, and
    // would otherwise hide the one just shown.
    EndTarget(tossObject);
    if (!enemyTarget || !_targetViewHandler) return;
    // The marker before this one faded out in EndTarget and stays, hidden.
    playerTargetIcon = _targetViewHandler->AddTarget(enemyTarget->GetTransform(), platform::Vector3{0, 0, 0}, kEnemyScale);
    if (playerTargetIcon) playerTargetIcon->Show();
}

void TutorialFirstLevel::EndTarget(platform::Handle<TossObject> tossObject) {
    // The record stays after the object was hooked: the end of that same
    // flight (the object struck or landed) is what fades the thrower's marker.
    const platform::Handle<TargetIcon>* record = Record(tossObject.Get());
    // An object that never got a marker stops here, and so leaves the thrower's marker as it is.
    if (!record) return;
    if (*record) (*record)->Disable(true);
    if (playerTargetIcon) playerTargetIcon->Disable(false);
}

void TutorialFirstLevel::DisableTarget() {
    if (playerTargetIcon) playerTargetIcon->Disable(true);
}

}  // namespace tethrix
