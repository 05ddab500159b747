#pragma once
// The physics subsystem: one Bullet world per World, stepped once per fixed
// step. Each step, in this order: pending colliders and bodies join the
// simulation, transforms moved by code teleport their bodies, kinematic moves
// are driven, the simulation advances one step, poses are written back to the
// transforms, touching pairs are compared with the previous step's, and the
// collision-begin events of new pairs are sent (after the step, never inside
// the simulation; the deepest touch first, as it began earliest in the step).
// Colliders and bodies that become active join at the next step or query;
// those that become inactive leave at once. Add it to the World
// before any object that has physics components.

#include "platform/math/Ray.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btTypedConstraint;

namespace tethrix::platform {

class Collider;
class ConfigurableJoint;
class RigidBody;

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world of `world`, or null when it has none.
    static PhysicsWorld* Of(const World& world) { return world.GetSubsystem<PhysicsWorld>(); }

    void FixedStep(float dt) override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    const LayerCollisionMatrix& LayerMatrix() const { return matrix_; }
    /// Replaces the layer matrix; every object is filtered again.
    void SetLayerMatrix(const LayerCollisionMatrix& matrix);

    // Queries. Rays and sweeps of unlimited length stop at kMaxQueryDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, LayerMask mask = kDefaultQueryLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider the ray passes through, nearest first (one hit per collider).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultQueryLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Sweeps a sphere along the ray; a collider the sphere already overlaps at
    /// the start is hit at distance 0.
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                    LayerMask mask = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Colliders that overlap the sphere, each once, in no particular order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    /// Threads besides the main one that share the independent pieces of a
    /// step: contact pairs and simulation islands (results are the same bit for
    /// bit with any number); by default one less than the cores, at most 3. A
    /// negative count restores that.
    int StepWorkers() const;
    void SetStepWorkers(int workers);

    /// Brings pending colliders, bodies, constraints and transforms moved by
    /// code into the simulation now (queries and body operations do this themselves).
    void Sync();

    /// While one is open, queries sync once, at the first, rather than each
    /// time: for a run of queries with nothing moved or changed between them
    /// (the autoplay bot's aiming), which so finds just what each query would.
    class QueryBatch {
    public:
        explicit QueryBatch(PhysicsWorld* physics);
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        PhysicsWorld* physics_;
    };

    // For other engine layers only (ragdolls). Game code never calls these.
    btDiscreteDynamicsWorld* NativeWorld();
    /// Queues a constraint; it joins the simulation at the next sync, and is
    /// held out while one of its bodies is out of the world. The caller keeps
    /// ownership and must remove it before deleting it or its bodies.
    void AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies);
    /// Takes a constraint out at once (it is never called during a step).
    void RemoveConstraint(btTypedConstraint* constraint);
    /// Whether a constraint joins one of `bodies` to a body not among them.
    bool JoinedToOthers(const std::vector<RigidBody*>& bodies) const;
    /// Changes whenever a constraint is added or removed.
    std::uint64_t ConstraintsVersion() const { return constraintsVersion_; }
    /// Whether a body not among `bodies`, kinematic or stirred (RigidBody::IsStirred:
    /// simulated and not about to sleep) but not carried, overlaps the box on a
    /// layer that can touch one of them, and `counts` says it matters. The broadphase has the boxes of the
    /// last sync: between steps, where the bodies ended the last one.
    bool FreeBodyIn(const Bounds& box, const std::vector<RigidBody*>& bodies,
                    const std::function<bool(RigidBody&)>& counts);
    /// The box around the body's shapes, as the broadphase has it.
    static Bounds BoundsOf(const RigidBody& body);

    /// The collider behind a Bullet object (and compound child index, -1 when
    /// unknown); null for objects the physics layer did not make.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
    /// The body behind a Bullet object, or null for static colliders and foreign objects.
    static RigidBody* BodyOf(const btCollisionObject* object);

    /// Fixed steps taken so far.
    std::uint64_t StepCount() const { return stepCount_; }
    /// Of those, the steps passed over because every body slept and nothing
    /// had changed since the last step (nothing could move in them).
    std::uint64_t RestingSteps() const { return restingSteps_; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class ConfigurableJoint;

    struct Impl;

    void QueueCollider(Collider* collider);
    void ForgetCollider(Collider* collider);
    void QueueBody(RigidBody* body);
    void ForgetBody(RigidBody* body);
    void DropPendingBody(RigidBody* body);
    void RefreshBounds(btCollisionObject* object);
    void AddStatic(Collider* collider);
    void RemoveStatic(Collider* collider);
    void AddBody(RigidBody* body);
    void RemoveBody(RigidBody* body);
    void AddObject(btCollisionObject* object, int layer, bool isBody);
    void RemoveObject(btCollisionObject* object, bool isBody);
    void ResolvePending();
    /// Whether any body is awake for the coming step.
    bool PushTransforms(float dt);
    void WriteBack();
    void DiffContacts();
    void Dispatch();
    void RegisterJoint(ConfigurableJoint* joint);
    void UnregisterJoint(ConfigurableJoint* joint);

    World* world_;
    std::unique_ptr<Impl> impl_;
    LayerCollisionMatrix matrix_;
    std::uint64_t stepCount_ = 0;
    std::uint64_t restingSteps_ = 0;
    std::uint64_t constraintsVersion_ = 0;
    int queryBatches_ = 0;       ///< open QueryBatch scopes
    bool batchSynced_ = false;   ///< the open batches have synced
};

}  // namespace tethrix::platform
