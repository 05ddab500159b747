/*
 * Walks an object along the mesh as a Detour crowd agent, except at off-mesh links, where the
 * agent leaves the crowd and is moved here. BeforeCrowdStep places the agent, follows outside
 * moves and sets its top speed; after the crowd's update, AfterCrowdStep reads back the result or
 * steps along the link, refreshes the remaining length, settles arrival and writes the transform.
 * An agent with placed_ set but crowdIndex_ at -1 is busy with a link. Place leads back into the
 * crowd and sends a kept destination again.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <limits>

namespace tethrix::platform {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// How far from the mesh an agent may be put and still be snapped onto it.
constexpr Vector3 kPlacementExtents{1.0f, 1.0f, 1.0f};
/// Vertical tolerance of the on-the-mesh test.
constexpr float kOnMeshHeight = 0.5f;
/// The crowd only eases into its goal; this close, the agent steps onto it.
constexpr float kArrivalSnap = 0.05f;
/// A destination this close to the current one keeps the current path.
constexpr float kSameTarget = 0.01f;
/// Below this horizontal speed the agent keeps its heading.
constexpr float kTurnMinSpeed = 0.1f;
/// Transform moves smaller than this are our own writes read back.
constexpr float kMovedByOthers = 1e-3f;

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

float Distance2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

dtCrowdAgentParams CrowdParams(const NavMeshAgent& agent, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = Clamp(agent.radius, 0.01f, NavigationSystem::kMaxAgentRadius);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.4 looks 4.8 units around for neighbours and
    // 12 ahead for path shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

// True from the request until the crowd has an answer; a valid path, a failed one and no target at
// all give false.
bool Requesting(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Enabling and placement.

void NavMeshAgent::OnEnable() {
    system_ = GetWorld().GetSubsystem<NavigationSystem>();
    if (!system_) {
        Log::Error(Format("NavMeshAgent on '{}': the world has no navigation system", Object().Name()));
        return;
    }
    system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
    system_ = nullptr;
    hasDestination_ = false;
    arrived_ = false;
    remaining_ = 0;
    // Without this, the first step after enabling would compare the object with a position written
    // before it was disabled.
    hasWritten_ = false;
}

// Takes the agent off first, so a failure leaves it unplaced and BeforeCrowdStep tries again from
// the object's position.
void NavMeshAgent::Place(const Vector3& meshPoint) {
    Unplace();
    const NavMesh* mesh = system_ ? system_->Mesh() : nullptr;
    if (!mesh || !system_->Crowd()) return;
    auto hit = mesh->FindNearest(meshPoint, kPlacementExtents);
    if (!hit) {
        // Once per stay off the mesh (it is tried again at every step, and an
        // owner may switch it off and on again every frame meanwhile).
        if (!warnedOffMesh_)
            Log::Warning(Format("NavMeshAgent on '{}': not close enough to the navigation mesh; it stands still "
                                "until its object is back near the mesh",
                                Object().Name()));
        warnedOffMesh_ = true;
        return;
    }
    warnedOffMesh_ = false;
    // Speed 0 is only a start value; BeforeCrowdStep sets the real one before the crowd next moves
    // the agent.
    const dtCrowdAgentParams params = CrowdParams(*this, 0);
    crowdIndex_ = system_->Crowd()->addAgent(&hit->position.x, &params);
    if (crowdIndex_ < 0) {
        Log::Error(Format("NavMeshAgent on '{}': the crowd is full ({} agents)", Object().Name(),
                          NavigationSystem::kMaxAgents));
        return;
    }
    placed_ = true;
    position_ = hit->position;
    velocity_ = vec::Zero;
    // The destination outlives Unplace, so after a warp or a landing the walk resumes here. An
    // arrived agent gets no target and stands still.
    if (hasDestination_ && !arrived_) RequestTarget();
    WriteTransform(0);
}

// Undoes the offset WriteTransform adds: with baseOffset 0.9, an object at height 1.0 searches the
// mesh around 0.1.
void NavMeshAgent::PlaceAtObject() { Place(GetTransform().Position() - vec::Up * baseOffset); }

// Leaves the destination, its mesh point and arrived_ alone, as Place needs them to resume. On a
// link the agent is already out of the crowd and only the link state is dropped.
void NavMeshAgent::Unplace() {
    if (crowdIndex_ >= 0 && system_ && system_->Crowd()) system_->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    placed_ = false;
    requestSent_ = false;
    velocity_ = vec::Zero;
    linkPhase_ = LinkPhase::None;
    link_ = {};
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_ || !system_->Mesh()) return false;
    // Cleared before Place, so that an agent warped away from its goal requests it again and walks
    // back.
    arrived_ = false;
    Place(position);
    return placed_;
}

// Destination.

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!placed_) return false;
    auto hit = system_->Mesh()->FindNearest(target, NavMesh::kPathEndExtents);
    if (!hit) return false;
    // Lets a caller repeat the same destination every frame without restarting the search. It
    // needs something to keep, though: a sent request, an arrival or a link under way. A mesh
    // point 0.005 away counts as the same, one 0.02 away does not.
    const bool sameTarget = hasDestination_ && (requestSent_ || arrived_ || linkPhase_ != LinkPhase::None) &&
                            Distance(hit->position, target_) <= kSameTarget;
    hasDestination_ = true;
    destination_ = target;
    if (sameTarget) return true;
    target_ = hit->position;
    targetPoly_ = hit->poly;
    arrived_ = false;
    if (linkPhase_ == LinkPhase::None) {
        RequestTarget();
    } else {
        // Off the crowd no request can be sent; landing does that through Place. Until then only
        // the length beyond the link is needed, as a straight line if no path is found.
        NavMeshPath tail = system_->Mesh()->FindPath(link_.endPos, target_);
        linkTail_ = tail.Found() ? tail.Length() : Distance(link_.endPos, target_);
    }
    UpdateRemaining();
    return true;
}

void NavMeshAgent::RequestTarget() {
    dtCrowd* crowd = system_->Crowd();
    // The destination's polygon may belong to an earlier build of the mesh.
    if (!system_->Mesh()->Detour()->isValidPolyRef(targetPoly_)) {
        auto hit = system_->Mesh()->FindNearest(destination_, NavMesh::kPathEndExtents);
        if (!hit) {
            hasDestination_ = false;
            return;
        }
        target_ = hit->position;
        targetPoly_ = hit->poly;
    }
    requestSent_ = crowd->requestMoveTarget(crowdIndex_, targetPoly_, &target_.x);
    // Unknown until the crowd has a path; BeforeCrowdStep leaves out the braking while this is
    // infinite.
    remaining_ = kInfinity;
}

// A link already begun is still walked to its end, but no target is sent on landing.
void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    remaining_ = 0;
    if (crowdIndex_ >= 0) system_->Crowd()->resetMoveTarget(crowdIndex_);
    requestSent_ = false;
}

bool NavMeshAgent::PathPending() const {
    if (!hasDestination_ || !placed_ || linkPhase_ != LinkPhase::None || crowdIndex_ < 0 || !requestSent_) return false;
    return Requesting(*system_->Crowd()->getAgent(crowdIndex_));
}

void NavMeshAgent::UpdateRemaining() {
    if (!hasDestination_ || arrived_) {
        remaining_ = 0;
        return;
    }
    switch (linkPhase_) {
    case LinkPhase::Approach:
        // With 1 unit to the link's start, 3 across and a tail of 6, this gives 10.
        remaining_ = Distance(position_, link_.startPos) + Distance(link_.startPos, link_.endPos) + linkTail_;
        return;
    case LinkPhase::OnLink:
        remaining_ = Distance(position_, link_.endPos) + linkTail_;
        return;
    case LinkPhase::None:
        break;
    }
    if (crowdIndex_ < 0 || !requestSent_) {
        remaining_ = kInfinity;
        return;
    }
    const dtCrowdAgent& ag = *system_->Crowd()->getAgent(crowdIndex_);
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
        remaining_ = kInfinity;
        return;
    }
    // The crowd's corners look only a few turns ahead: walk the whole corridor.
    const dtPathCorridor& corridor = ag.corridor;
    NavMeshPath path = system_->Mesh()->StraightPath(position_, ToVector(corridor.getTarget()), corridor.getPath(),
                                                     corridor.getPathCount());
    remaining_ = path.Found() ? path.Length() : Distance(position_, ToVector(corridor.getTarget()));
}

// Stepping.

void NavMeshAgent::BeforeCrowdStep(float dt) {
    if (!placed_) PlaceAtObject();
    if (!placed_) return;
    // Skipped while the caller carries the object over a link: following those moves would place
    // the agent anew and end the crossing.
    if (updatePosition && hasWritten_ && !CallerCrosses() &&
        Distance(GetTransform().Position(), written_) > kMovedByOthers) {
        // Someone else moved the object: the agent follows it.
        arrived_ = false;
        PlaceAtObject();
        if (!placed_) return;
    }
    if (crowdIndex_ < 0) return;

    // Brake so that the agent comes to stand at the stopping distance.
    float maxSpeed = stopped_ || !hasDestination_ || arrived_ ? 0.0f : speed;
    // The highest speed from which the acceleration can still stop in the distance left, v =
    // sqrt(2ad). With acceleration 8 and stopping distance 2, 3 units left allow 4, so a speed of
    // 3.5 stands; 2.25 left allow only 2.
    if (stoppingDistance > 0 && std::isfinite(remaining_))
        maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * acceleration * std::max(0.0f, remaining_ - stoppingDistance)));
    const dtCrowdAgentParams params = CrowdParams(*this, maxSpeed);
    system_->Crowd()->updateAgentParameters(crowdIndex_, &params);

    // A fresh path is planned inside the crowd's update, which would also start
    // the crowd's own crossing of a link that is already close: look first.
    const dtCrowdAgent& ag = *system_->Crowd()->getAgent(crowdIndex_);
    if (requestSent_ && ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) TakeOverLinkAhead(dt);
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    if (!placed_) return;
    // Without automatic crossing, whoever crosses the link moves the object.
    const bool callerCrosses = CallerCrosses();
    if (linkPhase_ != LinkPhase::None) {
        StepLink(dt);
    } else {
        const dtCrowdAgent& ag = *system_->Crowd()->getAgent(crowdIndex_);
        // The crowd has lost the mesh under the agent: the last position stays and the transform
        // is not touched.
        if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
            velocity_ = vec::Zero;
            return;
        }
        position_ = ToVector(ag.npos);
        velocity_ = ToVector(ag.vel);
        if (requestSent_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID) TakeOverLink(dt);
    }
    UpdateRemaining();

    // An agent with a larger stopping distance does not arrive in this sense: it is held by the
    // braking in BeforeCrowdStep and keeps its crowd target.
    if (linkPhase_ == LinkPhase::None && hasDestination_ && !arrived_ && stoppingDistance <= kArrivalSnap &&
        remaining_ <= kArrivalSnap) {
        // Put back without a target: it stands still on its goal.
        arrived_ = true;
        // ToVector copies the target before Place removes the crowd agent that holds it. arrived_
        // is already set, so Place sends no new request.
        Place(ToVector(system_->Crowd()->getAgent(crowdIndex_)->corridor.getTarget()));
        remaining_ = 0;
    }
    if (!callerCrosses) WriteTransform(dt);
}

float NavMeshAgent::LinkReach(float dt) const {
    // The crowd starts its own crossing within 2.25 radii; take over before that.
    const float r = Clamp(radius, 0.01f, NavigationSystem::kMaxAgentRadius);
    // Three radii, or for fast agents the crowd's own trigger plus two steps of travel. At radius
    // 0.4 and steps of 0.02 s, speed 3.5 gives 1.2 (against 1.04) and speed 10 gives 1.3.
    return std::max(3.0f * r, 2.25f * r + 2.0f * speed * dt);
}

void NavMeshAgent::TakeOverLink(float dt) {
    dtCrowdAgent& ag = *system_->Crowd()->getEditableAgent(crowdIndex_);
    const int n = ag.ncorners;
    // Detour cuts the corner list at the first link, so only the last corner can be one.
    if (n == 0 || !(ag.cornerFlags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return;
    if (Distance2D(position_, ToVector(&ag.cornerVerts[(n - 1) * 3])) > LinkReach(dt)) return;
    dtPolyRef refs[2];
    float start[3], end[3];
    const NavMesh& mesh = *system_->Mesh();
    // Drops the corridor up to and including the link and returns the ends in the direction of
    // travel; refs[1] is the link's polygon.
    if (!ag.corridor.moveOverOffmeshConnection(ag.cornerPolys[n - 1], refs, start, end, mesh.Query())) return;
    // The corridor now runs from the link's far end to the goal.
    NavMeshPath tail = mesh.StraightPath(ToVector(end), ToVector(ag.corridor.getTarget()), ag.corridor.getPath(),
                                         ag.corridor.getPathCount());
    // Must come last: BeginLink removes the crowd agent whose corridor the tail was measured on.
    BeginLink(refs[1], ToVector(start), ToVector(end), tail.Length());
}

// Does before the crowd's update what TakeOverLink does after it, with a path search of its own
// because the corridor is not planned yet. The search runs only if some link end is within reach.
void NavMeshAgent::TakeOverLinkAhead(float dt) {
    const NavMesh& mesh = *system_->Mesh();
    const float reach = LinkReach(dt);
    bool linkClose = false;
    for (const NavMeshLinkInfo& link : mesh.Links())
        linkClose = linkClose || Distance2D(position_, link.start) <= reach ||
                    (link.bidirectional && Distance2D(position_, link.end) <= reach);
    if (!linkClose) return;

    const dtCrowdAgent& ag = *system_->Crowd()->getAgent(crowdIndex_);
    dtQueryFilter filter;
    dtPolyRef polys[NavMesh::kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(mesh.Query()->findPath(ag.corridor.getFirstPoly(), targetPoly_, ag.npos, &target_.x, &filter,
                                              polys, &count, NavMesh::kMaxPathPolys)))
        return;
    // The first link polygon of the corridor is the next link on the way.
    for (int k = 0; k < count; ++k) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.Detour()->getTileAndPolyByRefUnsafe(polys[k], &tile, &poly);
        if (poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        float start[3], end[3];
        // The polygon before the link tells Detour from which side it is entered, and so which end
        // is the start.
        if (dtStatusFailed(
                mesh.Detour()->getOffMeshConnectionPolyEndPoints(k > 0 ? polys[k - 1] : 0, polys[k], start, end)) ||
            Distance2D(position_, ToVector(start)) > reach)
            return;
        // Only the polygons behind the link count; if there are none, the path is empty and the
        // tail 0.
        NavMeshPath tail = mesh.StraightPath(ToVector(end), target_, polys + k + 1, count - k - 1);
        BeginLink(polys[k], ToVector(start), ToVector(end), tail.Length());
        return;
    }
}

// placed_ stays true and position_ is kept, so StepLink goes on from where the crowd left the
// agent.
void NavMeshAgent::BeginLink(NavPolyRef linkPoly, const Vector3& start, const Vector3& end, float tail) {
    const dtOffMeshConnection* con = system_->Mesh()->Detour()->getOffMeshConnectionByRef(linkPoly);
    system_->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    requestSent_ = false;
    link_ = {true, start, end, system_->LinkOwner(con ? con->userId : 0)};
    linkTail_ = tail;
    linkPhase_ = LinkPhase::Approach;
}

void NavMeshAgent::StepLink(float dt) {
    // The walk up to the link is made in either mode; only the crossing itself depends on
    // autoTraverseOffMeshLink.
    const bool crossing = linkPhase_ == LinkPhase::Approach || autoTraverseOffMeshLink;
    // The dt test also guards the division below.
    if (!crossing || stopped_ || dt <= 0) {
        velocity_ = vec::Zero;
        return;
    }
    const Vector3 goal = linkPhase_ == LinkPhase::Approach ? link_.startPos : link_.endPos;
    const Vector3 next = MoveTowards(position_, goal, speed * dt);
    velocity_ = (next - position_) / dt;
    position_ = next;
    // The exact comparison relies on MoveTowards returning the goal itself once it is within the
    // step, 0.07 units at speed 3.5 and 0.02 s.
    if (position_ != goal) return;
    if (linkPhase_ == LinkPhase::Approach) {
        linkPhase_ = LinkPhase::OnLink;
        if (!autoTraverseOffMeshLink) velocity_ = vec::Zero;
    } else {
        FinishLink();
    }
}

// Off-mesh links.

bool NavMeshAgent::IsOnOffMeshLink() const { return linkPhase_ == LinkPhase::OnLink; }

// Empty during the approach, so callers see the link only once the agent stands at its start.
OffMeshLinkData NavMeshAgent::CurrentOffMeshLinkData() const {
    return linkPhase_ == LinkPhase::OnLink ? link_ : OffMeshLinkData{};
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (linkPhase_ == LinkPhase::OnLink) FinishLink();
}

void NavMeshAgent::FinishLink() {
    // Copied because Place takes a reference and Unplace clears link_ before the point is used.
    const Vector3 end = link_.endPos;
    Place(end);
}

bool NavMeshAgent::IsOnNavMesh() const {
    if (!placed_) return false;
    // An agent on a link has no crowd entry to ask, so this must come before the lookup.
    if (linkPhase_ != LinkPhase::None) return true;
    const dtCrowdAgent& ag = *system_->Crowd()->getAgent(crowdIndex_);
    return ag.state != DT_CROWDAGENT_STATE_INVALID && system_->Mesh()->IsOnMesh(position_, kOnMeshHeight);
}

// The transform.

bool NavMeshAgent::CallerCrosses() const { return linkPhase_ == LinkPhase::OnLink && !autoTraverseOffMeshLink; }

void NavMeshAgent::WriteTransform(float dt) {
    Transform& t = GetTransform();
    if (updatePosition) {
        written_ = position_ + vec::Up * baseOffset;
        t.SetPosition(written_);
        // Read back so that BeforeCrowdStep compares with what the transform really returns, and
        // rounding in it does not pass for a move by someone else.
        written_ = t.Position();
        hasWritten_ = true;
    }
    // Height is dropped so the object stays upright on slopes. At 120 degrees per second, a step
    // of 0.02 s turns it by at most 2.4 degrees; Place passes dt 0 and so does not turn it.
    const Vector3 flat{velocity_.x, 0, velocity_.z};
    if (updateRotation && dt > 0 && Length(flat) > kTurnMinSpeed)
        t.SetRotation(RotateTowards(t.Rotation(), LookRotation(flat), angularSpeed * dt));
}

}  // namespace tethrix::platform
