#include "platform/physics/CollisionDispatcher.h"

#include "platform/physics/CapsuleBoxCollisionAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace tethrix::platform {

namespace {

bool Convex(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return btBroadphaseProxy::isConvex(object->getCollisionShape()->getShapeType());
}

/// Whether processing `pair` can neither create nor free algorithms or manifolds.
bool Settled(const btBroadphasePair& pair, btManifoldArray& scratch) {
    if (!pair.m_algorithm || !Convex(pair.m_pProxy0) || !Convex(pair.m_pProxy1)) return false;
    // Convex algorithms make their manifold on first use and keep it until the
    // pair leaves the cache; one that owns it now has nothing left to allocate.
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    return scratch.size() == 1;
}

/// Walks the pairs in Bullet's order: settled ones are put aside, the rest are processed at once.
struct SortingCallback final : btOverlapCallback {
    SortingCallback(const btDispatcherInfo& dispatchInfo, btCollisionDispatcher& owner, btManifoldArray& manifolds,
                    std::vector<btBroadphasePair*>& settled)
        : info(dispatchInfo), dispatcher(owner), scratch(manifolds), aside(settled) {}

    bool processOverlap(btBroadphasePair& pair) override {
        // Bullet's near callback does nothing at all for such a pair (two sleeping bodies, say).
        if (!dispatcher.needsCollision(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                       static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
            return false;
        if (Settled(pair, scratch))
            aside.push_back(&pair);
        else
            dispatcher.getNearCallback()(pair, dispatcher, info);
        return false;  // pairs stay in the cache
    }

    const btDispatcherInfo& info;
    btCollisionDispatcher& dispatcher;
    btManifoldArray& scratch;
    std::vector<btBroadphasePair*>& aside;
};

}  // namespace

CollisionDispatcher::CollisionDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      capsuleBox_(std::make_unique<CapsuleBoxCollisionAlgorithm::CreateFunc>(*configuration)) {
    registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox_.get());
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleBox_.get());
}

CollisionDispatcher::~CollisionDispatcher() = default;

bool CollisionDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

void CollisionDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& dispatchInfo, btDispatcher* dispatcher) {
    if (!parallelFor_) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, dispatchInfo, dispatcher);
        return;
    }
    settled_.clear();
    SortingCallback sorting(dispatchInfo, *this, manifolds_, settled_);
    pairCache->processAllOverlappingPairs(&sorting, dispatcher, dispatchInfo);
    parallelFor_(static_cast<int>(settled_.size()),
                 [this, &dispatchInfo](int i) { getNearCallback()(*settled_[i], *this, dispatchInfo); });
}

}  // namespace tethrix::platform
