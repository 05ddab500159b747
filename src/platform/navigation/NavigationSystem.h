#pragma once
// The navigation subsystem: builds the scene's navigation mesh when a scene
// has loaded (and on demand), owns the Detour crowd, and steps every enabled
// NavMeshAgent with the fixed step.
//
// Geometry: the static colliders under each NavMeshSurface (walkable floor, or
// obstacles), plus every enabled OffMeshLink (its `activated` flag switches it
// on and off at any time); code-made scenes and tests may add raw triangles and
// links of their own. The application adds it after the physics world:
//     world.AddSubsystem<NavigationSystem>(world);

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/scene/World.h"

#include <memory>
#include <string>
#include <vector>

class dtCrowd;

namespace tethrix::platform {

class NavMeshAgent;
class OffMeshLink;

class NavigationSystem : public Subsystem {
public:
    explicit NavigationSystem(World& world, NavMeshBuildSettings settings = {});
    ~NavigationSystem() override;

    void FixedStep(float dt) override;
    void SceneLoaded() override;

    /// Rebuilds the mesh from the scene, plus `extra` geometry and links, and puts
    /// every enabled agent back on it. False when there is nothing walkable, or
    /// (logged) when the build failed; agents are then off the mesh.
    bool Rebuild(const NavMeshInput& extra = {});
    /// The current mesh, or null before the first successful build.
    const NavMesh* Mesh() const { return mesh_.get(); }
    const NavMeshBuildSettings& Settings() const { return settings_; }

    /// Most agents a scene may have at once.
    static constexpr int kMaxAgents = 128;
    /// Largest agent radius the crowd handles.
    static constexpr float kMaxAgentRadius = 2.0f;

private:
    friend class NavMeshAgent;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void CollectScene(NavMeshInput& input);
    void SyncLinkActivation();
    /// The authored link behind a baked link's user id, if any.
    Handle<OffMeshLink> LinkOwner(std::uint32_t userId) const;
    static std::string UnconnectedLinkMessage(const Handle<OffMeshLink>& link);
    dtCrowd* Crowd() const { return crowd_.get(); }

    struct CrowdFree {
        void operator()(dtCrowd* crowd) const;
    };

    World* world_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<dtCrowd, CrowdFree> crowd_;
    std::vector<NavMeshAgent*> agents_;  ///< enabled agents; each removes itself when disabled
    /// Authored links by user id - 1, with the activation last applied to the mesh.
    struct LinkRecord {
        static constexpr std::size_t kNotInMesh = static_cast<std::size_t>(-1);
        Handle<OffMeshLink> link;
        std::size_t meshIndex = kNotInMesh;  ///< into NavMesh::Links()
        bool activated = true;
    };
    std::vector<LinkRecord> linkRecords_;
};

}  // namespace tethrix::platform
