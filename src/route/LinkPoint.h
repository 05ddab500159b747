#pragma once
// A place on the route the player reaches by rope: hooked by the first rope of
// a pair, it makes the player hop onto its MovePoint (PointLinkMover). It is
// an interactive object, so it pulses while the player is within rope reach,
// and not while the player hops to it or stands on it.

#include "objects/InteractiveObject.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"
#include "rope/IMagntetic.h"

namespace tethrix {

class LinkPoint : public InteractiveObject, public IMagntetic {
public:
    /// Route points pulse towards their own colour, so a place to hop to reads
    /// apart from the things there are to pull (authored values replace it).
    static constexpr platform::Color kHighlightColor{0.0f, 0.9f, 1.0f, 1.0f};
    LinkPoint() { highlightColor = kHighlightColor; }

    platform::Event<> OnEndLink;    ///< the player's hop onto this point reached its landing moment
    platform::Event<> OnUnLink;     ///< the player left this point
    platform::Event<> OnLink;       ///< a rope linked the player to this point
    platform::Event<> OnDisabled;   ///< this component was disabled or its object deactivated

    bool IsPlayerLinked() const { return isPlayerLinked; }
    bool IsVertical() const { return isVertical; }

    /// Only while the rope controller has the trail rope in hand: raises OnLink,
    /// marks the player linked and sends the player here. False otherwise, with nothing changed.
    bool TryLink(float rotateDelay);
    void InitMagnetic(const MagneticPointData& magneticPointData) override;  ///< TryLink(0)
    void Magnetic(const MagneticData& magneticData) override;               ///< a route point is a fixed anchor: nothing
    /// Called by the player right after a move here has started.
    virtual void ForceLink() {}

    /// A move here starts: no highlight while the player goes to or stands on it.
    void TryActivate();
    /// A move elsewhere starts from here: the highlight check resumes.
    void Deactivate();
    /// The player left this point.
    void UnLink();
    /// The landing moment of a hop onto this point.
    void EndLink();
    /// Puts the player back under its own parent when `linkPoint` is this point.
    void Reparent(platform::Handle<LinkPoint> linkPoint);
    /// Authoring: creates the missing marker children at local zero.
    void CreatePoints();
    /// Authoring, ground points only: drops MovePoint from RaycastPoint onto
    /// the ground (layer 9) up to 100 units below. Nothing runs it in play.
    void PlaceOnGround();

    static constexpr int kGroundLayer = 9;
    static constexpr float kGroundRayLength = 100;

    // Authored.
    bool isVertical = true;  ///< a raised point (ledge): leaving it hops down to ReturnPoint
    platform::Handle<platform::SceneObject> LookAtTarget;  ///< faced once the hop lands
    platform::Handle<platform::SceneObject> MovePoint;     ///< where the player's feet go
    platform::Handle<platform::SceneObject> RaycastPoint;  ///< ground points: dropped onto layer 9 to place MovePoint
    platform::Handle<platform::SceneObject> ReturnPoint;   ///< raised points: where leaving hops down to

protected:
    void OnCreate() override;   // also subscribes Reparent to the player's OnGetOffLinkPoint
    void OnEnable() override;   // TryCheckStart, free again
    void OnDisable() override;  // OnDisabled (replaces the base's fade)

private:
    bool isPlayerLinked = false;
};

}  // namespace tethrix
