#pragma once
// Contacts between a capsule and a box in closed form, for Bullet's dispatcher.
//
// Ragdoll bones (capsules) lying on grounds, street blocks and crates (boxes)
// are most of the convex pairs of a level; Bullet tests them by GJK, at
// several thousand instructions a pair and step. Here the closest points of
// the capsule's segment and the box's inner box (Bullet keeps a box's margin
// inside its half extents, so the shape is that inner box grown by the margin)
// are found directly, and the contact goes into the manifold exactly as
// Bullet's convex pair algorithm puts it there: one point per call, its normal
// from the second body to the first, its point on the second body's surface,
// its distance signed (negative when they overlap), kept up to the manifold's
// contact-breaking threshold, the manifold refreshed afterwards.
//
// When the segment reaches the inner box (a capsule pushed in deeper than its
// radius and the margin) the closest points no longer give a normal, and that
// call is handed to Bullet's own algorithm, which runs its penetration solver.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;
class btPersistentManifold;

namespace tethrix::platform {

class CapsuleBoxCollisionAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    /// Makes the algorithm for a capsule and a box, in either order. Register it
    /// with the dispatcher for both orders of the two shape types.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        /// `bullet` gives the algorithm used for deep overlaps; it must outlive this.
        explicit CreateFunc(btCollisionConfiguration& bullet) : configuration(&bullet) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionConfiguration* configuration;
    };

    /// Uses `ci.m_manifold` when given (a compound's shared one), else owns a new one.
    CapsuleBoxCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& deep);
    ~CapsuleBoxCollisionAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    /// Bullet's convex pair algorithm on the same manifold. Made up front so
    /// that processing a pair never allocates (pairs run on worker threads).
    btCollisionAlgorithm* deep_ = nullptr;
};

}  // namespace tethrix::platform
