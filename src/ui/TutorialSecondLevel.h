#pragma once
// The second level's lesson. At the first wave a marker points at a route
// point to evade to; it goes once the player links there or the wave is
// done. At the second wave markers sit on the enemy's parts; once one part
// is hooked and waits for its partner, they give way to a marker on the
// floor and the floor area pulses: hook the floor to drag the enemy. When
// the enemy dies the markers go.
//
// The count of hooked parts follows what really waits: it rises as a rope
// hooks one of the enemy's parts and falls to zero whenever the rope
// controller's head rope stops waiting for its partner, whatever the pull
// then does (a drag, a tug, a refusal) or if the rope breaks or is let go.

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"
#include "ui/Tutorial.h"

#include <vector>

namespace tethrix {

class Actor;
class BodyPart;
class HighlightArea;
class LinkPoint;
class TargetIcon;
class TargetViewHandler;
class Wave;

class TutorialSecondLevel : public Tutorial {
public:
    static constexpr const char* kTutorialKey = "TutorialSecondLevel";
    static constexpr const char* kDoneValue = "Tutor2";
    static constexpr float kFloorScale = 2;

    bool LoadData() override;  ///< runs while "TutorialSecondLevel" is absent
    void Save() override;      ///< stores "Tutor2"

    /// Enemy parts hooked and waiting for their partner.
    int InitMagnaticCount() const { return initMagnaticCount; }
    TargetIcon* FirstTargetIcon() const { return firstTargetIcon.Get(); }
    TargetIcon* FloorTargetIcon() const { return floorTargetIcon.Get(); }
    const std::vector<platform::Handle<TargetIcon>>& TargetIcons() const { return _targetIcons; }

    // Authored.
    platform::Handle<TargetViewHandler> _targetViewHandler;
    platform::Handle<LinkPoint> tutorialEvasionLinkArea;             ///< the route point to evade to
    platform::Handle<platform::SceneObject> tutorialEvasionPoint;    ///< marked for the evasion
    platform::Handle<Wave> _firstWave;
    platform::Handle<Wave> _secondWave;
    platform::Handle<HighlightArea> _highlightArea;                  ///< on the floor
    std::vector<platform::Handle<platform::SceneObject>> targetPositions;  ///< marked on the enemy
    platform::Handle<platform::SceneObject> floorTarget;
    platform::Handle<Actor> _enemy;                                  ///< the second wave's enemy

protected:
    void OnCreate() override;  // TryInit, then, when enabled, the subscriptions

private:
    void FirstWaveSetupTarget();
    void TryDisableFirstTarget();
    void SecondWaveSetupTarget();
    void InitMagnetic(BodyPart* part);
    void UnInitMagnetic();
    void CheckShowTarget();
    void DisableTutorial();
    /// A new marker following `target`, not shown; null when none could be made.
    TargetIcon* NewTarget(const platform::Handle<platform::SceneObject>& target, float scaleFactor);

    std::vector<platform::Handle<BodyPart>> _bodyParts;
    int initMagnaticCount = 0;
    int unInitMagnaticCount = 0;  ///< the enemy's body parts
    platform::Handle<TargetIcon> floorTargetIcon;
    std::vector<platform::Handle<TargetIcon>> _targetIcons;
    platform::Handle<TargetIcon> firstTargetIcon;
    bool isEnemyDead = false;
};

}  // namespace tethrix
