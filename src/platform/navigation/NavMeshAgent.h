#pragma once
// An agent that walks its object over the navigation mesh (a Detour crowd
// agent stepped by the NavigationSystem with the fixed step). It writes its
// object's position every step - the mesh surface, about a cell above the
// floor, raised by baseOffset - and turns it along its velocity when
// updateRotation is on. Moving the object from elsewhere puts the agent where
// it was moved; moved off the mesh, it stands still until its object is back
// near it. Disabling the component takes the agent off the mesh and forgets
// its path; enabling puts it on the mesh where its object stands, or, when
// that is off the mesh, says so (a warning) and waits in the same way.
//
// Off-mesh links: the agent walks up to a link's start and then stands on the
// link (IsOnOffMeshLink). With autoTraverseOffMeshLink it crosses at its
// speed by itself; without, it waits there - leaving its transform to the
// caller - until CompleteOffMeshLink() puts it at the far end, from where it
// walks on to its destination.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

#include <cmath>

namespace tethrix::platform {

class NavigationSystem;
class OffMeshLink;

struct OffMeshLinkData {
    bool valid = false;        ///< the agent is on a link
    Vector3 startPos;          ///< where the crossing starts, on the mesh, in the direction of travel
    Vector3 endPos;            ///< where it lands, on the mesh
    Handle<OffMeshLink> offMeshLink;  ///< the authored link, empty for links made in code
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;               ///< units per second
    float angularSpeed = 120.0f;      ///< degrees per second, for updateRotation
    float acceleration = 8.0f;        ///< units per second squared
    float stoppingDistance = 0.0f;    ///< brakes to stand this far from the destination
    float baseOffset = 0.0f;          ///< the object's pivot above the mesh surface
    float radius = 0.4f;
    float height = 1.8f;
    bool autoTraverseOffMeshLink = true;
    bool updateRotation = true;
    bool updatePosition = true;

    /// Asks for a path; false when the agent is not on the mesh or no mesh point is near `target`.
    bool SetDestination(const Vector3& target);
    /// The requested destination (as given).
    Vector3 Destination() const { return destination_; }
    /// Length left along the path to its end (the destination, or the reachable
    /// point nearest to it); infinity while the path is pending or when none was
    /// found, 0 without a destination.
    float RemainingDistance() const { return remaining_; }
    bool PathPending() const;
    /// A path was found and is being followed (or has been walked to its end).
    bool HasPath() const { return hasDestination_ && !PathPending() && std::isfinite(remaining_); }
    /// Forgets the destination; the agent brakes to a stop.
    void ResetPath();

    /// A stopped agent keeps its path and brakes; resuming walks on.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }

    Vector3 Velocity() const { return velocity_; }
    /// Placed on the mesh and standing over a polygon.
    bool IsOnNavMesh() const;
    bool IsOnOffMeshLink() const;
    OffMeshLinkData CurrentOffMeshLinkData() const;
    /// Ends the crossing of the current link: the agent stands at its end and walks on.
    void CompleteOffMeshLink();
    /// Moves the agent to the mesh point nearest `position`; keeps the destination.
    bool Warp(const Vector3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    enum class LinkPhase { None, Approach, OnLink };

    // Steps, called by the system around the crowd update.
    void Place(const Vector3& meshPoint);
    void PlaceAtObject();
    void Unplace();
    void BeforeCrowdStep(float dt);
    void AfterCrowdStep(float dt);
    void RequestTarget();
    void TakeOverLink(float dt);
    void TakeOverLinkAhead(float dt);
    void BeginLink(NavPolyRef linkPoly, const Vector3& start, const Vector3& end, float tail);
    float LinkReach(float dt) const;
    void StepLink(float dt);
    void FinishLink();
    void UpdateRemaining();
    bool CallerCrosses() const;
    void WriteTransform(float dt);

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    bool placed_ = false;            ///< on the mesh: in the crowd or crossing a link
    Vector3 position_{};             ///< on the mesh surface, without the base offset
    Vector3 velocity_{};
    Vector3 written_{};              ///< the last position written to the transform
    bool hasWritten_ = false;

    bool hasDestination_ = false;
    Vector3 destination_{};
    Vector3 target_{};               ///< the destination put onto the mesh
    NavPolyRef targetPoly_ = 0;
    bool requestSent_ = false;       ///< the crowd has the current target
    bool arrived_ = false;
    bool stopped_ = false;
    float remaining_ = 0;

    LinkPhase linkPhase_ = LinkPhase::None;
    OffMeshLinkData link_;
    float linkTail_ = 0;             ///< path length from the link's end to the destination
    bool warnedOffMesh_ = false;
};

}  // namespace tethrix::platform
