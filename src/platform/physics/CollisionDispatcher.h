#pragma once
// Bullet's collision dispatcher with the narrow phase of settled pairs spread
// over worker threads.
//
// Each step the overlapping pairs are walked once, in Bullet's own order, on
// the calling thread. Pairs that need no collision test (both asleep) are
// passed over, as Bullet's default near callback, the one this dispatcher
// keeps, does. A pair whose two shapes are convex and whose algorithm already
// owns its one contact manifold allocates and frees nothing when it is
// processed and writes only that manifold, so it is put aside; every other
// pair (new pairs, compound and mesh shapes) is processed there and then, as
// Bullet would. The pairs put aside are then processed through `parallelFor`,
// in any order: each writes only its own manifold, so the contacts are the
// same bit for bit as Bullet's sequential walk, whatever the thread count.
//
// Capsules against boxes are tested in closed form (CapsuleBoxCollisionAlgorithm)
// instead of by Bullet's GJK.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

#include <functional>
#include <memory>
#include <vector>

namespace tethrix::platform {

class CollisionDispatcher final : public btCollisionDispatcher {
public:
    /// Runs `body(i)` once for every i in [0, count), on any threads, and returns when all have run.
    using ParallelFor = std::function<void(int count, const std::function<void(int)>& body)>;

    explicit CollisionDispatcher(btCollisionConfiguration* configuration);
    ~CollisionDispatcher() override;

    /// With none set, every pair is processed on the calling thread.
    void SetParallelFor(ParallelFor parallelFor) { parallelFor_ = std::move(parallelFor); }

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;
    /// Two static or kinematic objects never touch: the broadphase makes no
    /// pair of them, and a pair made before one became kinematic (a ragdoll
    /// carried by its animation) is passed over until it is simulated again.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_;
    ParallelFor parallelFor_;
    std::vector<btBroadphasePair*> settled_;
    btManifoldArray manifolds_;
};

}  // namespace tethrix::platform
