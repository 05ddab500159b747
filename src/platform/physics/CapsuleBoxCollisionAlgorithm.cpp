#include "platform/physics/CapsuleBoxCollisionAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <array>

namespace tethrix::platform {

namespace {

/// Below this distance (units) between the segment and the inner box the
/// difference of the closest points is too short to give a normal, and Bullet's
/// own GJK turns to its penetration solver there as well.
constexpr btScalar kDeepDistance = 1e-3f;

struct Closest {
    btVector3 onSegment;
    btVector3 onBox;
    btScalar distance2;
};

/// The closest points of the segment p0 + t·d, t in [0, 1], and the box
/// [-half, half], all in the box's frame. The squared distance to the box is
/// convex along the segment and a plain quadratic between the parameters where
/// the segment crosses a face plane, so each such piece is solved exactly and
/// the smallest kept. Where the minimum is not unique (a segment parallel to a
/// face) the one nearest t = 0 is taken.
Closest SegmentBox(const btVector3& p0, const btVector3& d, const btVector3& half) {
    std::array<btScalar, 8> cuts;
    int count = 0;
    cuts[count++] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) continue;
        for (btScalar plane : {-half[axis], half[axis]}) {
            const btScalar t = (plane - p0[axis]) / d[axis];
            if (!(t > 0 && t < 1)) continue;
            int at = count++;  // kept in order: there are at most six
            for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    cuts[count++] = 1;

    Closest best{p0, p0, BT_LARGE_FLOAT};
    for (int piece = 0; piece + 1 < count; ++piece) {
        const btScalar from = cuts[piece], to = cuts[piece + 1];
        if (to <= from) continue;
        // On this piece every axis is either within the slab (adds nothing) or
        // past one of its planes (adds the squared overshoot).
        const btVector3 middle = p0 + d * ((from + to) * btScalar(0.5));
        btScalar a = 0, b = 0;
        for (int axis = 0; axis < 3; ++axis) {
            btScalar plane;
            if (middle[axis] > half[axis])
                plane = half[axis];
            else if (middle[axis] < -half[axis])
                plane = -half[axis];
            else
                continue;
            a += d[axis] * d[axis];
            b += (p0[axis] - plane) * d[axis];
        }
        const btScalar t = a > 0 ? std::clamp(-b / a, from, to) : from;
        const btVector3 onSegment = p0 + d * t;
        const btVector3 onBox(std::clamp(onSegment.x(), -half.x(), half.x()),
                              std::clamp(onSegment.y(), -half.y(), half.y()),
                              std::clamp(onSegment.z(), -half.z(), half.z()));
        const btScalar distance2 = (onSegment - onBox).length2();
        if (distance2 < best.distance2) best = {onSegment, onBox, distance2};
    }
    return best;
}

}  // namespace

btCollisionAlgorithm* CapsuleBoxCollisionAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    btCollisionAlgorithmCreateFunc* deep = configuration->getCollisionAlgorithmCreateFunc(
        body0->getCollisionShape()->getShapeType(), body1->getCollisionShape()->getShapeType());
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollisionAlgorithm));
    return new (memory) CapsuleBoxCollisionAlgorithm(ci, body0, body1, *deep);
}

CapsuleBoxCollisionAlgorithm::CapsuleBoxCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                           const btCollisionObjectWrapper* body0,
                                                           const btCollisionObjectWrapper* body1,
                                                           btCollisionAlgorithmCreateFunc& deep)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    btCollisionAlgorithmConstructionInfo shared(ci.m_dispatcher1, 0);
    shared.m_manifold = manifold_;
    deep_ = deep.CreateCollisionAlgorithm(shared, body0, body1);
}

CapsuleBoxCollisionAlgorithm::~CapsuleBoxCollisionAlgorithm() {
    deep_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(deep_);
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollisionAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                    const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                    btManifoldResult* result) {
    result->setPersistentManifold(manifold_);
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleBody = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxBody = capsuleFirst ? body1 : body0;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleBody->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxBody->getCollisionShape());

    // The capsule's segment in the box's frame; both shapes carry their scaling in their dimensions.
    const btTransform& boxPose = boxBody->getWorldTransform();
    const btTransform& capsulePose = capsuleBody->getWorldTransform();
    const btVector3 axis = capsulePose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btVector3 p0 = boxPose.invXform(capsulePose.getOrigin() - axis);
    const btVector3 p1 = boxPose.invXform(capsulePose.getOrigin() + axis);
    const Closest closest = SegmentBox(p0, p1 - p0, box->getHalfExtentsWithoutMargin());

    if (closest.distance2 < kDeepDistance * kDeepDistance) {
        deep_->processCollision(body0, body1, info, result);
    } else {
        const btScalar core = btSqrt(closest.distance2);
        const btVector3 outOfBox = boxPose.getBasis() * ((closest.onSegment - closest.onBox) / core);
        const btScalar distance = core - capsule->getRadius() - box->getMargin();
        const btScalar threshold = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        if (distance < threshold) {
            if (capsuleFirst)
                result->addContactPoint(outOfBox, boxPose(closest.onBox) + outOfBox * box->getMargin(), distance);
            else
                result->addContactPoint(-outOfBox, boxPose(closest.onSegment) - outOfBox * capsule->getRadius(),
                                        distance);
        }
    }
    if (ownManifold_) result->refreshContactPoints();
}

btScalar CapsuleBoxCollisionAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                             const btDispatcherInfo& info, btManifoldResult* result) {
    return deep_->calculateTimeOfImpact(body0, body1, info, result);
}

void CapsuleBoxCollisionAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_) manifolds.push_back(manifold_);
}

}  // namespace tethrix::platform
