/*
 * Guides the player through two waves with markers that follow wave, link and hook events.
 * OnCreate makes the subscriptions when the tutorial is enabled; each wave then creates its own
 * markers as it becomes active. Hooks and rope releases change initMagnaticCount, and
 * CheckShowTarget turns that count into what is visible. The enemy's death ends the second part
 * for good.
 */
#include "ui/TutorialSecondLevel.h"

#include "bodyparts/BodyPart.h"
#include "enemies/Actor.h"
#include "platform/log/Log.h"
#include "rope/RopeController.h"
#include "route/LinkPoint.h"
#include "route/Wave.h"
#include "route/WaveController.h"
#include "ui/HighlightArea.h"
#include "ui/TargetIcon.h"
#include "ui/TargetViewHandler.h"

namespace tethrix {

bool TutorialSecondLevel::LoadData() { return IsKeyAbsent(kTutorialKey); }

void TutorialSecondLevel::Save() { StoreKey(kTutorialKey, kDoneValue); }

void TutorialSecondLevel::OnCreate() {
    Tutorial::OnCreate();
    if (!enable) return;
    if (_secondWave) _secondWave->OnActiveWave.Add(this, &TutorialSecondLevel::SecondWaveSetupTarget);
    if (_firstWave) _firstWave->OnActiveWave.Add(this, &TutorialSecondLevel::FirstWaveSetupTarget);
    if (tutorialEvasionLinkArea) tutorialEvasionLinkArea->OnLink.Add(this, &TutorialSecondLevel::TryDisableFirstTarget);
    // The wave and link subscriptions are already made, so a level without an enemy still shows
    // its markers; only the hook, release and death handling is left out.
    if (!_enemy) {
        platform::Log::Error("TutorialSecondLevel: " + Object().Name() + " has no enemy");
        return;
    }
    _bodyParts.clear();
    for (BodyPart* part : _enemy->GetComponentsInChildren<BodyPart>()) {
        _bodyParts.emplace_back(part);
        part->OnInitMagnetic.Add(this, &TutorialSecondLevel::InitMagnetic);
    }
    unInitMagnaticCount = static_cast<int>(_bodyParts.size());
    RopeController::Instance().OnHeadRopeReleased.Add(this, &TutorialSecondLevel::UnInitMagnetic);
    _enemy->OnDead().Add(this, &TutorialSecondLevel::DisableTutorial);
}

TargetIcon* TutorialSecondLevel::NewTarget(const platform::Handle<platform::SceneObject>& target, float scaleFactor) {
    if (!_targetViewHandler || !target) return nullptr;
    return _targetViewHandler->AddTarget(target->GetTransform(), platform::Vector3{0, 0, 0}, scaleFactor);
}

void TutorialSecondLevel::FirstWaveSetupTarget() {
    platform::Log::Info("Activate");
    firstTargetIcon = NewTarget(tutorialEvasionPoint, 1);
    if (firstTargetIcon) firstTargetIcon->Show();
    // Added only now, when there is a marker to take down; TryDisableFirstTarget removes it again.
    WaveController::Instance().OnNextWave.Add(this, &TutorialSecondLevel::TryDisableFirstTarget);
}

void TutorialSecondLevel::TryDisableFirstTarget() {
    // The link and the next wave both lead here, and whichever comes first does the work. A link
    // made before the first wave is active also returns here, with its subscription kept, so a
    // later link still counts.
    if (!firstTargetIcon) return;
    firstTargetIcon->Disable(true);
    firstTargetIcon.Reset();
    if (tutorialEvasionLinkArea) tutorialEvasionLinkArea->OnLink.Remove(this, &TutorialSecondLevel::TryDisableFirstTarget);
    WaveController::Instance().OnNextWave.Remove(this, &TutorialSecondLevel::TryDisableFirstTarget);
}

void TutorialSecondLevel::SecondWaveSetupTarget() {
    for (const auto& position : targetPositions) {
        TargetIcon* icon = NewTarget(position, 1);
        if (!icon) continue;
        icon->Show();
        _targetIcons.emplace_back(icon);
    }
    // Created but not shown: CheckShowTarget shows it when a single part is hooked.
    floorTargetIcon = NewTarget(floorTarget, kFloorScale);
}

void TutorialSecondLevel::InitMagnetic(BodyPart*) {
    ++initMagnaticCount;
    CheckShowTarget();
}

void TutorialSecondLevel::UnInitMagnetic() {
    // With nothing counted the markers already show the unhooked state, so a release of a rope
    // that held none of the enemy's parts changes nothing.
    if (initMagnaticCount == 0) return;
    initMagnaticCount = 0;
    CheckShowTarget();
}

void TutorialSecondLevel::CheckShowTarget() {
    // Once the enemy is dead its markers are gone and the lesson is over: a
    // hook on its remains must not start the floor pulse again.
    if (isEnemyDead) return;
    // Only a count of exactly 1 asks for the floor. The first hook gives 1: the part markers hide
    // and the floor marker shows. A second hook before a release gives 2 and a release gives 0,
    // and both bring the part markers back.
    const bool waitsForFloor = initMagnaticCount == 1;
    for (const auto& icon : _targetIcons) {
        if (!icon) continue;
        if (waitsForFloor)
            icon->Disable(false);
        else if (!icon->IsShown())
            icon->Show();
    }
    if (floorTargetIcon) {
        if (waitsForFloor)
            floorTargetIcon->Show();
        else if (floorTargetIcon->IsShown())
            floorTargetIcon->Disable(false);
    }
    if (_highlightArea) {
        if (waitsForFloor)
            _highlightArea->StartHighLight();
        else
            _highlightArea->StopHighLight();
    }
}

void TutorialSecondLevel::DisableTutorial() {
    // Nothing sets this back to false, so later hooks and releases still change the count but no
    // longer reach the markers.
    isEnemyDead = true;
    for (const auto& icon : _targetIcons)
        if (icon) icon->Disable(true);
    _targetIcons.clear();
    if (floorTargetIcon) floorTargetIcon->Disable(true);
    floorTargetIcon.Reset();
}

}  // namespace tethrix
