#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionDispatcher.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/IslandSolver.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace tethrix::platform {

using namespace bullet;

namespace {

bool HasNoShape(const btCollisionObject* o) { return o->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE; }

/// Layers (group/mask, both ways) and: two objects that cannot move never pair,
/// nor does a body without colliders (an empty pair would still keep a
/// kinematic handle waking the bodies around it).
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (HasNoShape(a) || HasNoShape(b)) return false;
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;

PairKey KeyOf(const btCollisionObject* a, const btCollisionObject* b) {
    auto x = reinterpret_cast<std::uintptr_t>(a);
    auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool IsTriggerObject(const btCollisionObject* o) { return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0; }

/// Queries test only the object's layer against the query's mask (the objects'
/// own masks are for object pairs), and may leave triggers out.
bool QueryAccepts(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
    if (!PhysicsWorld::ColliderOf(o)) return false;
    if (triggers == QueryTriggers::Ignore && IsTriggerObject(o)) return false;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    return proxy && (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) != 0;
}

float QueryLength(float maxDistance) { return std::clamp(maxDistance, 0.0f, kMaxQueryDistance); }

RaycastHit MakeHit(const btCollisionObject* o, int child, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = Normalize(FromBt(normal));
    hit.distance = distance;
    hit.collider = PhysicsWorld::ColliderOf(o, child);
    hit.rigidbody = PhysicsWorld::BodyOf(o);
    return hit;
}

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

/// A Bullet query callback that sees only the objects the query accepts.
template <class Base>
struct Filtered : Base {
    template <class... Args>
    Filtered(LayerMask m, QueryTriggers t, Args&&... args) : Base(std::forward<Args>(args)...), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    LayerMask mask;
    QueryTriggers triggers;
};

struct ClosestRay final : Filtered<btCollisionWorld::ClosestRayResultCallback> {
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t) : Filtered(m, t, from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = ChildOf(r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;
};

struct AllRays final : Filtered<btCollisionWorld::RayResultCallback> {
    AllRays(const btVector3& f, const btVector3& t, LayerMask m, QueryTriggers tr) : Filtered(m, tr), from(f), to(t) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, ChildOf(r.m_localShapeInfo), r.m_hitFraction, n});
        return m_closestHitFraction;  // keep looking along the whole ray
    }
    struct Entry {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    btVector3 from, to;
    std::vector<Entry> hits;
};

struct ClosestSweep final : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
    ClosestSweep(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t) : Filtered(m, t, from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        child = ChildOf(r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;
};

/// Contacts of a probe object that is not in the world; points with distance ≤ 0 only.
struct Overlaps final : Filtered<btCollisionWorld::ContactResultCallback> {
    Overlaps(const btCollisionObject* p, LayerMask m, QueryTriggers t) : Filtered(m, t), probe(p) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeIsFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, probeIsFirst ? index1 : index0);
        if (!c) return 0;
        if (std::find_if(found.begin(), found.end(), [c](const Found& f) { return f.collider == c; }) != found.end())
            return 0;
        // Point on the other shape and its normal pointing at the probe.
        btVector3 point = probeIsFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        btVector3 normal = probeIsFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({c, other, point, normal});
        return 0;
    }
    struct Found {
        Collider* collider;
        const btCollisionObject* object;
        btVector3 point;
        btVector3 normal;
    };
    const btCollisionObject* probe;
    std::vector<Found> found;
};

/// Bullet's world, but a sleeping body's motion is not predicted each step:
/// it has none (Bullet damps and integrates every body, asleep or not, and a
/// level is full of sleeping ragdolls). Bodies woken later in the step are
/// integrated from their velocities as before.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    CollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    IslandSolver solver{0};
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<RigidBody*> bodies;   ///< in the world, parents before children
    std::vector<Collider*> statics;   ///< in the world
    std::vector<Collider*> pendingColliders;
    std::vector<RigidBody*> pendingBodies;
    std::vector<ConfigurableJoint*> joints;
    std::vector<RigidBody*> scratchBodies;
    std::vector<Collider*> scratchColliders;
    bool bodiesUnsorted = false;
    /// Bumped whenever an object joins or leaves the world or a static collider moves.
    std::uint64_t membershipVersion = 0;
    /// The world's versions at the last step that began with every body asleep;
    /// none while something is awake.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> restingAt;

    struct ConstraintEntry {
        btTypedConstraint* constraint;
        bool disableCollisions;
        bool inWorld;
    };
    std::vector<ConstraintEntry> constraints;

    struct Touch {
        PairKey key;
        int manifold;
    };
    std::vector<PairKey> touching;  ///< sorted
    std::vector<Touch> current;
    std::vector<PairKey> currentKeys;

    /// One manifold of each pair that started touching in the last step, deepest first:
    /// its deepest contact's distance and its index (valid until the next step).
    std::vector<std::pair<btScalar, int>> begins;

    static bool InWorld(const btRigidBody& b) {
        return &b == &btTypedConstraint::getFixedBody() || b.getBroadphaseHandle() != nullptr;
    }

    void RestoreConstraints() {
        for (ConstraintEntry& e : constraints) {
            if (e.inWorld || !InWorld(e.constraint->getRigidBodyA()) || !InWorld(e.constraint->getRigidBodyB())) continue;
            world.addConstraint(e.constraint, e.disableCollisions);
            e.inWorld = true;
        }
    }

    void SuspendConstraints(const btRigidBody* body) {
        for (ConstraintEntry& e : constraints) {
            if (!e.inWorld) continue;
            if (&e.constraint->getRigidBodyA() != body && &e.constraint->getRigidBodyB() != body) continue;
            world.removeConstraint(e.constraint);
            e.inWorld = false;
        }
    }

    void ForgetPairsOf(const btCollisionObject* object) {
        auto o = reinterpret_cast<std::uintptr_t>(object);
        std::erase_if(touching, [o](const PairKey& k) { return k.first == o || k.second == o; });
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Only moving objects need their boxes refreshed each step; static ones
    // are refreshed when code moves them.
    impl_->world.setForceUpdateAllAabbs(false);
    SetStepWorkers(-1);
    // Contact pairs go to the solver's threads in runs of a few dozen: one is
    // too little work to hand out, and a few runs not worth waking them for.
    // The islands are solved right after them.
    impl_->dispatcher.SetParallelFor([&pool = impl_->solver.Pool()](int count, const std::function<void(int)>& pair) {
        constexpr int kPairsPerTask = 32;
        constexpr int kParallelPairs = 8 * kPairsPerTask;
        if (count < kParallelPairs) {
            for (int i = 0; i < count; ++i) pair(i);
            return;
        }
        pool.Run(
            (count + kPairsPerTask - 1) / kPairsPerTask,
            [&](int task, int) {
                for (int i = task * kPairsPerTask, end = std::min(count, i + kPairsPerTask); i < end; ++i) pair(i);
            },
            true);
    });
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive nothing here: the world destroys its objects before
    // its subsystems. Whatever is left belongs to objects made without a scene.
    for (ConfigurableJoint* j : impl_->joints) j->physics_ = nullptr;
    for (auto& e : impl_->constraints)
        if (e.inWorld) impl_->world.removeConstraint(e.constraint);
    for (RigidBody* b : impl_->bodies) {
        impl_->world.removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->physics_ = nullptr;
        for (Collider* c : b->colliders_) c->physics_ = nullptr;
    }
    for (Collider* c : impl_->statics) {
        impl_->world.removeCollisionObject(c->object_.get());
        c->physics_ = nullptr;
    }
}

btDiscreteDynamicsWorld* PhysicsWorld::NativeWorld() { return &impl_->world; }

int PhysicsWorld::StepWorkers() const { return impl_->solver.Workers(); }

void PhysicsWorld::SetStepWorkers(int workers) {
    impl_->solver.SetWorkers(workers < 0 ? IslandSolver::HardwareWorkers() : workers);
    // Bullet gathers small islands into batches of this many constraints and
    // contacts to save calls into its solver; with threads, each island is a
    // batch of its own, so that a few enemies make as many tasks. Islands share
    // no rows, but a batch is solved for as many passes as the most any of its
    // joints asks for (a live puppet's), so without threads an island batched
    // with a live puppet gets its passes too: the results differ in their last
    // bits from those with threads.
    constexpr int kBulletBatchSize = 128;
    impl_->world.getSolverInfo().m_minimumSolverBatchSize = impl_->solver.Workers() > 0 ? 1 : kBulletBatchSize;
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (RigidBody* b : impl_->bodies)
        if (b->applied_.useGravity) b->body_->setGravity(ToBt(gravity));
}

void PhysicsWorld::SetLayerMatrix(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    // Re-adding is the only way Bullet filters existing pairs again.
    for (Collider* c : impl_->statics) c->builtLayer_ = -1;
    for (RigidBody* b : impl_->bodies) b->applied_.layer = -1;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kStaticCollider:
            return static_cast<Collider*>(object->getUserPointer());
        case kBody: {
            auto* body = static_cast<RigidBody*>(object->getUserPointer());
            const auto& list = body->shapeColliders_;
            if (list.empty()) return nullptr;
            if (childIndex >= 0 && childIndex < static_cast<int>(list.size())) return list[static_cast<std::size_t>(childIndex)];
            return list.front();
        }
        default:
            return nullptr;
    }
}

RigidBody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    return object && object->getUserIndex() == kBody ? static_cast<RigidBody*>(object->getUserPointer()) : nullptr;
}

// --- membership -------------------------------------------------------------

void PhysicsWorld::QueueCollider(Collider* collider) {
    if (collider->pending_) return;
    collider->pending_ = true;
    impl_->pendingColliders.push_back(collider);
}

void PhysicsWorld::ForgetCollider(Collider* collider) {
    std::erase(impl_->pendingColliders, collider);
    collider->pending_ = false;
}

void PhysicsWorld::QueueBody(RigidBody* body) {
    if (std::find(impl_->pendingBodies.begin(), impl_->pendingBodies.end(), body) == impl_->pendingBodies.end())
        impl_->pendingBodies.push_back(body);
}

void PhysicsWorld::DropPendingBody(RigidBody* body) { std::erase(impl_->pendingBodies, body); }

void PhysicsWorld::RefreshBounds(btCollisionObject* object) { impl_->world.updateSingleAabb(object); }

void PhysicsWorld::ForgetBody(RigidBody* body) {
    DropPendingBody(body);
    if (body->body_) {
        const btRigidBody* native = body->body_.get();
        // Constraints on a body that is going away are dropped; their owners delete them.
        std::erase_if(impl_->constraints, [native](const Impl::ConstraintEntry& e) {
            return &e.constraint->getRigidBodyA() == native || &e.constraint->getRigidBodyB() == native;
        });
    }
    for (ConfigurableJoint* j : impl_->joints) j->BodyGone(body);
}

void PhysicsWorld::AddObject(btCollisionObject* object, int layer, bool isBody) {
    ++impl_->membershipVersion;
    auto group = static_cast<int>(LayerBit(layer));
    auto mask = static_cast<int>(matrix_.Mask(layer));
    if (isBody)
        impl_->world.addRigidBody(static_cast<btRigidBody*>(object), group, mask);
    else
        impl_->world.addCollisionObject(object, group, mask);
}

void PhysicsWorld::RemoveObject(btCollisionObject* object, bool isBody) {
    ++impl_->membershipVersion;
    if (isBody) {
        impl_->SuspendConstraints(static_cast<btRigidBody*>(object));
        impl_->world.removeRigidBody(static_cast<btRigidBody*>(object));
    } else {
        impl_->world.removeCollisionObject(object);
    }
    impl_->ForgetPairsOf(object);
}

void PhysicsWorld::AddStatic(Collider* c) {
    c->EnsureShape();
    if (!c->object_) {
        c->object_ = std::make_unique<btCollisionObject>();
        c->object_->setUserPointer(c);
        c->object_->setUserIndex(kStaticCollider);
    }
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Asleep, as Bullet keeps its own static bodies: a sleeping body lying on
    // scenery then costs no contact tests until something wakes it.
    o->forceActivationState(ISLAND_SLEEPING);
    const Transform& t = c->GetTransform();
    Vector3 center = t.Rotation() * c->ScaledCenter(t.LossyScale());
    o->setWorldTransform(ToBt(t.Position() + center, t.Rotation()));
    c->builtLayer_ = c->Object().Layer();
    c->builtTrigger_ = c->isTrigger;
    c->syncedVersion_ = t.Version();
    AddObject(o, c->builtLayer_, false);
    impl_->statics.push_back(c);
}

void PhysicsWorld::RemoveStatic(Collider* c) {
    auto it = std::find(impl_->statics.begin(), impl_->statics.end(), c);
    if (it == impl_->statics.end()) return;
    impl_->statics.erase(it);
    RemoveObject(c->object_.get(), false);
}

void PhysicsWorld::AddBody(RigidBody* b) {
    AddObject(b->body_.get(), b->applied_.layer, true);
    if (!b->applied_.useGravity) b->body_->setGravity(btVector3(0, 0, 0));
    b->inWorld_ = true;
    impl_->bodies.push_back(b);
    impl_->bodiesUnsorted = true;
    impl_->RestoreConstraints();
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
    if (!b->inWorld_) return;
    b->inWorld_ = false;
    std::erase(impl_->bodies, b);
    RemoveObject(b->body_.get(), true);
}

void PhysicsWorld::RegisterJoint(ConfigurableJoint* joint) { impl_->joints.push_back(joint); }

void PhysicsWorld::UnregisterJoint(ConfigurableJoint* joint) { std::erase(impl_->joints, joint); }

void PhysicsWorld::AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    ++constraintsVersion_;
    // A joint pulls on its bodies: a carried one is let go.
    for (btRigidBody* end : {&constraint->getRigidBodyA(), &constraint->getRigidBodyB()})
        if (RigidBody* body = BodyOf(end)) body->LetGo();
    impl_->constraints.push_back({constraint, disableCollisionsBetweenLinkedBodies, false});
}

bool PhysicsWorld::JoinedToOthers(const std::vector<RigidBody*>& bodies) const {
    auto among = [&bodies](const btRigidBody& end) {
        const RigidBody* body = BodyOf(&end);
        return body && std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    };
    return std::any_of(impl_->constraints.begin(), impl_->constraints.end(), [&among](const Impl::ConstraintEntry& e) {
        return among(e.constraint->getRigidBodyA()) != among(e.constraint->getRigidBodyB());
    });
}

bool PhysicsWorld::FreeBodyIn(const Bounds& box, const std::vector<RigidBody*>& bodies,
                              const std::function<bool(RigidBody&)>& counts) {
    struct Finder : btBroadphaseAabbCallback {
        const std::vector<RigidBody*>& bodies;
        const std::function<bool(RigidBody&)>& counts;
        bool found = false;
        Finder(const std::vector<RigidBody*>& b, const std::function<bool(RigidBody&)>& c) : bodies(b), counts(c) {}
        // Bullet's tree walk goes on whatever this returns.
        bool process(const btBroadphaseProxy* proxy) override {
            if (found) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            RigidBody* other = BodyOf(object);
            // A kinematic body is always awake; one that is only carried yields as the caller does.
            if (!other || other->IsCarried() || !object->hasContactResponse()) return true;
            if (!other->applied_.isKinematic && !other->IsStirred()) return true;
            if (std::find(bodies.begin(), bodies.end(), other) != bodies.end()) return true;
            for (const RigidBody* body : bodies) {
                const btBroadphaseProxy* own = body->body_ ? body->body_->getBroadphaseHandle() : nullptr;
                if (own && (own->m_collisionFilterGroup & proxy->m_collisionFilterMask) &&
                    (proxy->m_collisionFilterGroup & own->m_collisionFilterMask)) {
                    found = counts(*other);
                    break;
                }
            }
            return !found;
        }
    } finder(bodies, counts);
    impl_->world.getBroadphase()->aabbTest(ToBt(box.min), ToBt(box.max), finder);
    return finder.found;
}

Bounds PhysicsWorld::BoundsOf(const RigidBody& body) {
    // Read as it is: asking for the native body would check every field for a rebuild.
    const btBroadphaseProxy* proxy = body.body_ && body.inWorld_ ? body.body_->getBroadphaseHandle() : nullptr;
    if (!proxy) return {body.Position(), body.Position()};
    return {FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax)};
}

void PhysicsWorld::RemoveConstraint(btTypedConstraint* constraint) {
    auto it = std::find_if(impl_->constraints.begin(), impl_->constraints.end(),
                           [constraint](const Impl::ConstraintEntry& e) { return e.constraint == constraint; });
    if (it == impl_->constraints.end()) return;
    ++constraintsVersion_;
    if (it->inWorld) impl_->world.removeConstraint(constraint);
    impl_->constraints.erase(it);
}

void PhysicsWorld::ResolvePending() {
    // Bodies first: a body that became active claims the colliders below it.
    while (!impl_->pendingBodies.empty()) {
        auto bodies = std::move(impl_->pendingBodies);
        impl_->pendingBodies.clear();
        for (RigidBody* b : bodies) {
            if (!b->IsActiveAndEnabled() || b->inWorld_) continue;
            for (Collider* c : b->GetComponentsInChildren<Collider>()) {
                if (!c->IsActiveAndEnabled() || c->body_ == b || c->FindBody() != b) continue;
                if (c->body_) {
                    RigidBody* previous = c->body_;
                    std::erase(previous->colliders_, c);
                    previous->stale_ = true;
                    if (previous->inWorld_) previous->Rebuild();
                } else {
                    RemoveStatic(c);
                }
                ForgetCollider(c);
                c->body_ = b;
                b->colliders_.push_back(c);
            }
            b->stale_ = true;
            b->Rebuild();
        }
    }
    if (!impl_->pendingColliders.empty()) {
        auto colliders = std::move(impl_->pendingColliders);
        impl_->pendingColliders.clear();
        std::vector<RigidBody*> touched;
        for (Collider* c : colliders) {
            c->pending_ = false;
            if (!c->IsActiveAndEnabled() || c->body_) continue;
            RigidBody* b = c->FindBody();
            if (b && b->physics_ == this) {
                c->body_ = b;
                b->colliders_.push_back(c);
                b->stale_ = true;
                if (std::find(touched.begin(), touched.end(), b) == touched.end()) touched.push_back(b);
            } else {
                AddStatic(c);
            }
        }
        for (RigidBody* b : touched) b->Rebuild();
    }
    impl_->RestoreConstraints();
}

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld* physics) : physics_(physics) {
    if (physics_ && physics_->queryBatches_++ == 0) physics_->batchSynced_ = false;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
    if (physics_) --physics_->queryBatches_;
}

void PhysicsWorld::Sync() {
    if (queryBatches_ > 0) {
        if (batchSynced_) return;
        batchSynced_ = true;
    }
    ResolvePending();
    impl_->scratchColliders.clear();
    for (Collider* c : impl_->statics) {
        if (c->ShapeOutdated() || c->builtLayer_ != c->Object().Layer() || c->builtTrigger_ != c->isTrigger) {
            impl_->scratchColliders.push_back(c);
            continue;
        }
        const Transform& t = c->GetTransform();
        if (t.Version() != c->syncedVersion_) {
            Vector3 center = t.Rotation() * c->ScaledCenter(t.LossyScale());
            c->object_->setWorldTransform(ToBt(t.Position() + center, t.Rotation()));
            impl_->world.updateSingleAabb(c->object_.get());
            c->syncedVersion_ = t.Version();
            ++impl_->membershipVersion;
        }
    }
    // A new shape, layer or trigger flag: Bullet filters and sizes objects as they are added.
    for (Collider* c : impl_->scratchColliders) {
        RemoveStatic(c);
        AddStatic(c);
    }
    // Over a copy: applying new settings may take a body out and put it back at the end.
    impl_->scratchBodies = impl_->bodies;
    for (RigidBody* b : impl_->scratchBodies) {
        bool shapeChanged = b->stale_;
        for (Collider* c : b->colliders_) {
            if (c->ShapeOutdated() || c->isTrigger != c->builtTrigger_) shapeChanged = true;
            if (&c->Object() != &b->Object() && c->GetTransform().Version() != c->syncedVersion_) shapeChanged = true;
        }
        if (shapeChanged || b->CurrentSettings() != b->applied_) {
            b->Rebuild();
        } else if (b->GetTransform().Version() != b->syncedVersion_) {
            b->PlaceBody();
        }
    }
}

// --- the step ---------------------------------------------------------------

bool PhysicsWorld::PushTransforms(float dt) {
    bool anyAwake = false;
    for (RigidBody* b : impl_->bodies) {
        btRigidBody* rb = b->body_.get();
        if (b->MovedByCode()) {
            // A kinematic body left where it is sleeps: Bullet wakes whatever an
            // awake kinematic body overlaps, every step (armour on a corpse at
            // rest would keep it awake for ever). Moved or placed, it wakes.
            const bool moves = b->hasMovePosition_ || b->hasMoveRotation_ || b->placedSinceStep_;
            b->placedSinceStep_ = false;
            if (!moves && rb->getActivationState() != ISLAND_SLEEPING) {
                rb->setLinearVelocity(btVector3(0, 0, 0));
                rb->setAngularVelocity(btVector3(0, 0, 0));
                rb->setInterpolationWorldTransform(rb->getWorldTransform());
                rb->forceActivationState(ISLAND_SLEEPING);
            } else if (moves && rb->getActivationState() != DISABLE_DEACTIVATION) {
                rb->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
        b->preStepVelocity_ = FromBt(rb->getLinearVelocity());
        if (!b->hasMovePosition_ && !b->hasMoveRotation_) {
            anyAwake = anyAwake || rb->getActivationState() != ISLAND_SLEEPING;
            continue;
        }
        anyAwake = true;
        const btTransform& pose = rb->getWorldTransform();
        Quaternion rot = b->hasMoveRotation_ ? b->moveRotation_ : FromBt(pose.getRotation());
        Vector3 pos = b->hasMovePosition_ ? b->movePosition_ : FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * b->comLocal_;
        btTransform target = ToBt(pos + rot * b->comLocal_, rot);
        rb->setWorldTransform(target);
        if (b->MovedByCode()) {
            // The step derives the kinematic velocity from the last pose to this one.
            btVector3 lin, ang;
            btTransformUtil::calculateVelocity(rb->getInterpolationWorldTransform(), target, dt, lin, ang);
            b->preStepVelocity_ = FromBt(lin);
        } else {
            rb->setInterpolationWorldTransform(target);
            rb->activate(true);
        }
    }
    return anyAwake;
}

void PhysicsWorld::WriteBack() {
    if (impl_->bodiesUnsorted) {
        for (RigidBody* b : impl_->bodies) {
            b->depth_ = 0;
            for (const Transform* t = b->GetTransform().Parent(); t; t = t->Parent()) ++b->depth_;
        }
        std::stable_sort(impl_->bodies.begin(), impl_->bodies.end(),
                         [](const RigidBody* a, const RigidBody* b) { return a->depth_ < b->depth_; });
        impl_->bodiesUnsorted = false;
    }
    // Parents first, so a child's pose is written after its parent moved it;
    // a resting child whose moving parent dragged its transform gets its own pose back.
    for (RigidBody* b : impl_->bodies) {
        const btRigidBody* rb = b->body_.get();
        bool moved = b->MovedByCode() ? (b->hasMovePosition_ || b->hasMoveRotation_) : rb->isActive();
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        Transform& t = b->GetTransform();
        if (!moved && t.Version() == b->syncedVersion_) continue;
        const btTransform& pose = rb->getWorldTransform();
        Quaternion q = FromBt(pose.getRotation());
        Vector3 p = FromBt(pose.getOrigin()) - q * b->comLocal_;
        t.SetPositionAndRotation(p, q);
        b->syncedVersion_ = t.Version();
        for (Collider* c : b->colliders_) c->syncedVersion_ = c->GetTransform().Version();
    }
}

void PhysicsWorld::DiffContacts() {
    Impl& m = *impl_;
    m.current.clear();
    btDispatcher* d = m.world.getDispatcher();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* man = d->getManifoldByIndexInternal(i);
        for (int j = 0; j < man->getNumContacts(); ++j) {
            if (man->getContactPoint(j).getDistance() <= 0) {
                m.current.push_back({KeyOf(man->getBody0(), man->getBody1()), i});
                break;
            }
        }
    }
    std::sort(m.current.begin(), m.current.end(),
              [](const Impl::Touch& a, const Impl::Touch& b) { return a.key < b.key || (a.key == b.key && a.manifold < b.manifold); });
    // The keys are addresses, which depend on what the heap held before, so they do not order
    // the events. The deepest touch goes out first: a body that met two things in one step met
    // that one earlier (a rope hooks what it flew into, not what it grazed after). Ties keep
    // Bullet's manifold order, which follows the simulation alone.
    auto deepest = [d](int i) {
        const btPersistentManifold* man = d->getManifoldByIndexInternal(i);
        btScalar depth = 0;
        for (int j = 0; j < man->getNumContacts(); ++j) depth = std::min(depth, man->getContactPoint(j).getDistance());
        return depth;
    };
    m.currentKeys.clear();
    m.begins.clear();
    auto prev = m.touching.begin();
    for (const Impl::Touch& t : m.current) {
        if (!m.currentKeys.empty() && m.currentKeys.back() == t.key) continue;
        m.currentKeys.push_back(t.key);
        while (prev != m.touching.end() && *prev < t.key) ++prev;
        if (prev != m.touching.end() && *prev == t.key) continue;
        m.begins.push_back({deepest(t.manifold), t.manifold});
    }
    std::swap(m.touching, m.currentKeys);
    std::sort(m.begins.begin(), m.begins.end());
}

void PhysicsWorld::Dispatch() {
    Impl& m = *impl_;
    if (m.begins.empty()) return;
    struct Side {
        Handle<SceneObject> colliderObject;
        Handle<SceneObject> bodyObject;
        Collision collision;
    };
    std::vector<Side> sides;
    sides.reserve(m.begins.size() * 2);
    btDispatcher* d = m.world.getDispatcher();
    for (const auto& [depth, index] : m.begins) {
        const btPersistentManifold* man = d->getManifoldByIndexInternal(index);
        const btCollisionObject* a = man->getBody0();
        const btCollisionObject* b = man->getBody1();
        if (IsTriggerObject(a) || IsTriggerObject(b)) continue;
        Side sa, sb;
        for (int j = 0; j < man->getNumContacts(); ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            if (pt.getDistance() > 0) continue;
            Collider* ca = ColliderOf(a, pt.m_index0);
            Collider* cb = ColliderOf(b, pt.m_index1);
            if (!ca || !cb) continue;
            Vector3 n = FromBt(pt.m_normalWorldOnB);  // from B towards A
            sa.collision.contacts.push_back({FromBt(pt.getPositionWorldOnB()), n, pt.getDistance(), ca, cb});
            sb.collision.contacts.push_back({FromBt(pt.getPositionWorldOnA()), -n, pt.getDistance(), cb, ca});
        }
        if (sa.collision.contacts.empty()) continue;
        RigidBody* ba = BodyOf(a);
        RigidBody* bb = BodyOf(b);
        Vector3 va = ba ? ba->preStepVelocity_ : Vector3(0);
        Vector3 vb = bb ? bb->preStepVelocity_ : Vector3(0);
        auto fill = [](Side& side, Collider* other, RigidBody* otherBody, Collider* self, RigidBody* selfBody, Vector3 rel) {
            side.collision.collider = other;
            side.collision.rigidbody = otherBody;
            side.collision.transform = &other->GetTransform();
            side.collision.object = &other->Object();
            side.collision.relativeVelocity = rel;
            side.colliderObject = &self->Object();
            if (selfBody && &selfBody->Object() != &self->Object()) side.bodyObject = &selfBody->Object();
        };
        Collider* ca = sa.collision.contacts.front().thisCollider;
        Collider* cb = sa.collision.contacts.front().otherCollider;
        fill(sa, cb, bb, ca, ba, vb - va);
        fill(sb, ca, ba, cb, bb, va - vb);
        sides.push_back(std::move(sa));
        sides.push_back(std::move(sb));
    }
    for (Side& side : sides) {
        if (SceneObject* o = side.colliderObject.Get()) world_->SendCollisionBegin(*o, side.collision);
        if (SceneObject* o = side.bodyObject.Get()) world_->SendCollisionBegin(*o, side.collision);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    // Joints first: a joint that connects now joins in this step's sync.
    for (std::size_t i = 0; i < impl_->joints.size(); ++i) impl_->joints[i]->BeforeStep(dt);
    Sync();
    const bool anyAwake = PushTransforms(dt);
    // With every body asleep and nothing joined, parted or moved since a step
    // that began so too (and left the sleepers' velocities at zero), a step
    // can change nothing: no contact is tested, no island solved. Whatever
    // wakes a body (a force, a move, a placement, a joint, a body coming or
    // going) makes the next step a real one. The broadphase still takes its
    // pass: its tree tidies itself a little at each, and the order in which
    // it finds pairs once things move again follows from that.
    const std::pair versions{impl_->membershipVersion, constraintsVersion_};
    const bool unchanged = !anyAwake && impl_->restingAt == versions;
    impl_->restingAt = anyAwake ? std::nullopt : std::optional(versions);
    ++stepCount_;
    if (unchanged) {
        ++restingSteps_;
        impl_->world.computeOverlappingPairs();
    } else {
        impl_->world.stepSimulation(dt, 1, dt);
    }
    WriteBack();
    for (std::size_t i = 0; i < impl_->joints.size(); ++i) impl_->joints[i]->AfterStep();
    if (unchanged) return;
    DiffContacts();
    Dispatch();
}

// --- queries ----------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Sync();
    float length = QueryLength(maxDistance);
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + ray.direction * length);
    ClosestRay cb(from, to, mask, triggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = MakeHit(cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return hit.collider != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Sync();
    float length = QueryLength(maxDistance);
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + ray.direction * length);
    AllRays cb(from, to, mask, triggers);
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    for (const auto& e : cb.hits) {
        RaycastHit h = MakeHit(e.object, e.child, from.lerp(to, e.fraction), e.normal, e.fraction * length);
        if (!h.collider) continue;
        // A mesh or compound can report one collider more than once: keep the nearest.
        if (std::any_of(hits.begin(), hits.end(), [&h](const RaycastHit& x) { return x.collider == h.collider; })) continue;
        hits.push_back(h);
    }
    return hits;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                              QueryTriggers triggers) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // A sweep misses shapes it starts inside, so look for those first.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(ray.origin, kIdentity));
    Overlaps overlaps(&probe, mask, triggers);
    impl_->world.contactTest(&probe, overlaps);
    if (!overlaps.found.empty()) {
        const auto& f = overlaps.found.front();
        hit = MakeHit(f.object, -1, f.point, f.normal, 0);
        hit.collider = f.collider;
        return true;
    }
    // Along the line of sight through the broadphase, nearest hit first kept:
    // spheres, capsules and boxes are solved in closed form, the rest by Bullet.
    struct Sweep final : btBroadphaseRayCallback {
        Sweep(const btVector3& origin, const btVector3& dir, float length, const btSphereShape& s, LayerMask m,
              QueryTriggers t)
            : from(origin), direction(dir), sphere(s), mask(m), triggers(t) {
            for (int axis = 0; axis < 3; ++axis) {
                m_rayDirectionInverse[axis] = dir[axis] == 0 ? BT_LARGE_FLOAT : 1 / dir[axis];
                m_signs[axis] = m_rayDirectionInverse[axis] < 0;
            }
            m_lambda_max = length;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!QueryAccepts(object, mask, triggers)) return true;
            SphereSweepHit found;
            switch (SweepSphere(*object->getCollisionShape(), object->getWorldTransform(), from, direction,
                                sphere.getRadius(), m_lambda_max, found)) {
                case SphereSweep::kMissed: break;
                case SphereSweep::kHit: Keep(object, -1, found); break;
                case SphereSweep::kNotSolved: {
                    const btTransform start(btQuaternion::getIdentity(), from);
                    const btTransform end(btQuaternion::getIdentity(), from + direction * m_lambda_max);
                    ClosestSweep cb(start.getOrigin(), end.getOrigin(), mask, triggers);
                    btCollisionWorld::objectQuerySingle(&sphere, start, end, const_cast<btCollisionObject*>(object),
                                                        object->getCollisionShape(), object->getWorldTransform(), cb, 0);
                    if (cb.hasHit())
                        Keep(object, cb.child,
                             {cb.m_closestHitFraction * m_lambda_max, cb.m_hitPointWorld, cb.m_hitNormalWorld});
                    break;
                }
            }
            return true;
        }
        void Keep(const btCollisionObject* object, int child, const SphereSweepHit& found) {
            // From here on only a nearer touch counts.
            m_lambda_max = found.distance;
            nearest = object;
            nearestChild = child;
            hit = found;
        }
        btVector3 from;
        btVector3 direction;
        const btSphereShape& sphere;
        LayerMask mask;
        QueryTriggers triggers;
        const btCollisionObject* nearest = nullptr;
        int nearestChild = -1;
        SphereSweepHit hit;
    };
    const btVector3 direction = ToBt(Normalize(ray.direction));
    Sweep sweep(ToBt(ray.origin), direction, QueryLength(maxDistance), sphere, mask, triggers);
    const btVector3 extent(sphere.getRadius(), sphere.getRadius(), sphere.getRadius());
    impl_->world.getBroadphase()->rayTest(sweep.from, sweep.from + direction * sweep.m_lambda_max, sweep, -extent,
                                          extent);
    if (!sweep.nearest) return false;
    hit = MakeHit(sweep.nearest, sweep.nearestChild, sweep.hit.point, sweep.hit.normal, sweep.hit.distance);
    return hit.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, kIdentity));
    Overlaps overlaps(&probe, mask, triggers);
    impl_->world.contactTest(&probe, overlaps);
    std::vector<Collider*> out;
    out.reserve(overlaps.found.size());
    for (const auto& f : overlaps.found) out.push_back(f.collider);
    return out;
}

}  // namespace tethrix::platform
