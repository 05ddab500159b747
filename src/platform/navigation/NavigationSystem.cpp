/*
 * Keeps the mesh, the crowd and the agents in step. Rebuild gathers colliders and links through
 * CollectScene, bakes them, matches the baked links to their authored owners, then creates a crowd
 * and places the agents on it. FixedStep advances that crowd and does nothing while there is none.
 * linkRecords_ connects the two paths: Rebuild fills it, and SyncLinkActivation uses it to carry
 * later switches to the mesh.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/Collider.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace tethrix::platform {

// Defined here because the header only forward-declares dtCrowd.
void NavigationSystem::CrowdFree::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationSystem::NavigationSystem(World& world, NavMeshBuildSettings settings)
    : world_(&world), settings_(settings) {}

NavigationSystem::~NavigationSystem() {
    // Agents can outlive the system, so none may keep a pointer to it.
    for (NavMeshAgent* agent : agents_) agent->system_ = nullptr;
}

void NavigationSystem::SceneLoaded() { Rebuild(); }

void NavigationSystem::CollectScene(NavMeshInput& input) {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    for (NavMeshSurface* surface : world_->FindAll<NavMeshSurface>()) {
        if (!surface->Enabled()) continue;
        for (Collider* collider : surface->GetComponentsInChildren<Collider>()) {
            // The nearest surface above a collider decides for it.
            if (collider->GetComponentInParent<NavMeshSurface>() != surface || !collider->Enabled() ||
                !collider->IsStatic() || collider->isTrigger)
                continue;
            // Cleared for each collider so that one AddTriangles call holds one collider, which
            // makes each obstacle collider a solid shape of its own.
            vertices.clear();
            indices.clear();
            collider->AppendWorldTriangles(vertices, indices);
            input.AddTriangles(vertices, indices, !surface->walkable);
        }
    }

    linkRecords_.clear();
    for (OffMeshLink* link : world_->FindAll<OffMeshLink>()) {
        if (!link->Enabled()) continue;
        linkRecords_.push_back({Handle<OffMeshLink>(link), LinkRecord::kNotInMesh, link->activated});
        NavMeshLinkDesc desc;
        desc.start = link->StartPosition();
        desc.end = link->EndPosition();
        desc.radius = link->radius;
        desc.bidirectional = link->biDirectional;
        // Taken after the push, so the first link gets id 1 and 0 stays free to mean no owner.
        desc.userId = static_cast<std::uint32_t>(linkRecords_.size());
        input.links.push_back(desc);
    }
}

bool NavigationSystem::Rebuild(const NavMeshInput& extra) {
    NavMeshInput input;
    CollectScene(input);
    const std::size_t sceneLinks = input.links.size();
    input.Append(extra);
    // User id 0: no authored link behind it.
    for (std::size_t i = sceneLinks; i < input.links.size(); ++i) input.links[i].userId = 0;

    // Agents leave the crowd while it still exists, and the crowd goes before the mesh it was
    // initialised with.
    for (NavMeshAgent* agent : agents_) agent->Unplace();
    crowd_.reset();
    mesh_.reset();

    if (input.Empty()) {
        linkRecords_.clear();
        return false;
    }
    NavMeshBuildResult built = BuildNavMesh(input, settings_);
    if (!built.mesh) {
        Log::Error(built.error);
        linkRecords_.clear();
        return false;
    }
    mesh_ = std::move(built.mesh);

    // Detour drops links that start nowhere near the mesh; the rest may still miss it at an end.
    const auto& links = mesh_->Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        const NavMeshLinkInfo& info = links[i];
        if (info.userId > 0) {
            LinkRecord& record = linkRecords_[info.userId - 1];
            record.meshIndex = i;
            // Inactive links are baked too and then switched off, so activating one later needs no
            // rebuild.
            if (!record.activated) mesh_->SetLinkActive(i, false);
        }
        if (!info.connected) Log::Warning(UnconnectedLinkMessage(LinkOwner(info.userId)));
    }
    for (const LinkRecord& record : linkRecords_)
        if (record.meshIndex == LinkRecord::kNotInMesh) Log::Warning(UnconnectedLinkMessage(record.link));

    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->Detour())) {
        Log::Error("navigation: could not initialise the crowd");
        crowd_.reset();
        return false;
    }
    for (NavMeshAgent* agent : agents_) agent->PlaceAtObject();
    return true;
}

std::string NavigationSystem::UnconnectedLinkMessage(const Handle<OffMeshLink>& link) {
    return link ? Format("navigation mesh: the off-mesh link on '{}' does not reach the mesh at both ends",
                         link->Object().Name())
                : std::string("navigation mesh: an off-mesh link does not reach the mesh at both ends");
}

Handle<OffMeshLink> NavigationSystem::LinkOwner(std::uint32_t userId) const {
    if (userId == 0 || userId > linkRecords_.size()) return {};
    return linkRecords_[userId - 1].link;
}

// Applies only changes since the last step. It uses mesh_ unchecked, which holds because FixedStep
// returns early without a crowd, and a crowd is only made once a mesh exists.
void NavigationSystem::SyncLinkActivation() {
    for (LinkRecord& record : linkRecords_) {
        const OffMeshLink* link = record.link.Get();
        if (!link || link->activated == record.activated || record.meshIndex == LinkRecord::kNotInMesh) continue;
        record.activated = link->activated;
        mesh_->SetLinkActive(record.meshIndex, record.activated);
    }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    // Without a crowd the agent just waits in the list until Rebuild places it.
    if (crowd_) agent.PlaceAtObject();
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.Unplace();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::FixedStep(float dt) {
    if (!crowd_) return;
    SyncLinkActivation();
    // Link switches and the agents' own preparation come before the update so that this step
    // already sees them; results are read back afterwards.
    for (NavMeshAgent* agent : agents_) agent->BeforeCrowdStep(dt);
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_) agent->AfterCrowdStep(dt);
}

}  // namespace tethrix::platform
