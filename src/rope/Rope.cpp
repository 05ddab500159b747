/*
 * Carries a fired rope from launch to landing. Init takes the head or trail role from the
 * RopeController, registers the head model there and starts the distance check of that role. The
 * checks run frame by frame and set isDisabled on a break; GetCollision reads that flag, so a
 * broken rope still sticks but hooks nothing. Landing fills the attachment data before a trail
 * rope asks for the connection, and raises OnEndPath last, which is what a trail rope that landed
 * first waits for.
 */
#include "rope/Rope.h"

#include "flow/GameLoop.h"
#include "fx/FxPresenter.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "rope/IClearAmmoMesh.h"
#include "rope/IParent.h"
#include "rope/RopeController.h"
#include "rope/RopeView.h"
#include "services/MyVibration.h"

namespace tethrix {

using platform::Transform;
using platform::Vector3;

namespace {
/// A head rope fired after a tap on an active interactive object never breaks by distance.
constexpr float kInfinitiBreakRopeDistance = 999.0f;
}  // namespace

void Rope::Init(Vector3 direction, std::vector<platform::Handle<AmmoModifier>> ammoModifiers, float damageCoefficient,
                float kickBackCoefficient) {
    Ammo::Init(direction, std::move(ammoModifiers), damageCoefficient, kickBackCoefficient);
    isParented = false;
    isConnected = false;
    ShootGun& shootGun = ShootGun::Instance();
    ropeBreakDistance = shootGun.RopeBreakDistance();
    // After a win the rope still launches as plain ammo, but the controller hears nothing of it:
    // the role does not flip and no view is taken.
    if (GameLoop::Instance().IsWinGame()) return;

    Transform* head = AmmoMeshLocal();
    if (!head) {
        platform::Log::Error("Rope: " + Object().Name() + " has no head model (ammoMeshLocal)");
        return;
    }
    RopeController& controller = RopeController::Instance();
    // Must be read before controller.Init, which flips the shared role; read afterwards, a head
    // rope would take itself for a trail rope.
    isHead = RopeController::IsHead();
    controller.Init(*head, *this, platform::Normalize(direction));
    if (isHead) {
        ropeBreakDistance = shootGun.InfinitiBreakRopeDistance() ? kInfinitiBreakRopeDistance
                                                                 : shootGun.RopeBreakDistance();
        checker = StartTask(CheckHeadDistance());
        controller.TrailRopeInHand();
    } else {
        // From here the view runs between the two rope heads, so the head rope's distance to the
        // hand no longer counts.
        if (controller.headRope) controller.headRope->TryStopChecker();
        controller.TrailRopeOutHand();
        StartTask(CheckTrailDistance());
    }
}

void Rope::TryStopChecker() {
    if (checker) StopTask(checker);
}

platform::FrameTask Rope::CheckHeadDistance() {
    while (true) {
        RopeController& controller = RopeController::Instance();
        // Once the controller has let go of this rope (the player landed, the
        // level started over) it is no longer stretched to the hand, and must
        // not break the pair fired after it.
        if (controller.headRope != this) co_return;
        Transform* head = AmmoMeshLocal();
        const Transform& hand = Player::Instance().AmmoHandPoint();
        if (head && platform::Distance(head->Position(), hand.Position()) > ropeBreakDistance) {
            // Forgetting the head rope also makes the next shot a head rope again, so no trail
            // rope is fired for a broken one.
            controller.ClearMainRope();
            isDisabled = true;
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

platform::FrameTask Rope::CheckTrailDistance() {
    // Both handles are taken once, before the first wait, so the check stays with its own pair
    // after a newer head rope replaces the controller's.
    const platform::Handle<Rope> headRope = RopeController::Instance().headRope;
    const platform::Handle<RopeView> ropeView = RopeController::CurrentRopeView();
    // Without a head rope (the role outlived a scene load) there is nothing to be stretched from.
    while (headRope) {
        Transform* head = AmmoMeshLocal();
        Transform* otherHead = headRope->AmmoMeshLocal();
        if (head && otherHead && platform::Distance(head->Position(), otherHead->Position()) > ropeBreakDistance) {
            if (ropeView) ropeView->DisableRope();
            isDisabled = true;
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

// An IParent's mesh parent wins; the muscle's target is tried only when that gives null. The head
// model is used unchecked, so the caller must have made sure it exists.
bool Rope::ParentToHitPart(const platform::Collision& other) {
    Transform* head = AmmoMeshLocal();
    platform::SceneObject& hit = other.collider->Object();
    IParent* parent = hit.GetComponent<IParent>();
    Transform* meshParent = parent ? parent->meshParent() : nullptr;
    if (auto* relay = hit.GetComponent<platform::MuscleRelay>()) {
        if (!meshParent) {
            const platform::Muscle* muscle = relay->GetMuscle();
            if (muscle && muscle->target) meshParent = &muscle->target->GetTransform();
        }
    }
    if (!meshParent) return false;
    head->SetParent(meshParent, true);
    return true;
}

void Rope::GetCollision(const platform::Collision& other) {
    Ammo::GetCollision(other);
    Transform* head = AmmoMeshLocal();
    // A hit that stops here does not count as a landing: isConnected stays false and OnEndPath is
    // not raised.
    if (!head || !other.collider || !other.transform) return;
    Transform& hitTransform = *other.transform;
    Transform& colliderTransform = other.collider->GetTransform();
    const Vector3 contact = other.ContactCount() > 0 ? other.GetContact(0).point : GetTransform().Position();
    const Vector3 normal = other.ContactCount() > 0 ? other.GetContact(0).normal : platform::vec::Up;

    // The rigid body's parents are searched first, then the collider's, so a collider without a
    // body can still lead to a pullable thing.
    IMagntetic* thing = other.rigidbody ? other.rigidbody->GetComponentInParent<IMagntetic>() : nullptr;
    if (!thing) thing = other.collider->GetComponentInParent<IMagntetic>();
    magneticObject = thing;
    transformObject = &hitTransform.Object();

    if (!isDisabled && thing) {
        haveMagneticObject = true;
        // The second value is the offset from the hit transform to the rope: a rope at (3, 2, 0)
        // on an object at (1, 2, 0) gives (2, 0, 0).
        thing->InitMagnetic(MagneticPointData(hitTransform, GetTransform().Position() - hitTransform.Position()));
        isParented = ParentToHitPart(other);
    }

    platform::SceneObject* point = GetWorld().CreateObject("Magnetic Point");
    point->GetTransform().SetPosition(contact);
    // As a child of the collider the point moves along with what was hit.
    point->GetTransform().SetParent(&colliderTransform, true);
    magneticPoint = point;
    // Has to be filled before Connect below, which may copy it at once to hand it to the other
    // rope's thing.
    currentMagneticData = MagneticData(other.rigidbody, point->GetTransform(), colliderTransform, contact,
                                       RopeController::CurrentRopeView());

    RopeController& controller = RopeController::Instance();
    if (!isHead) controller.Connect(*this);

    if (platform::RigidBody* body = Rigidbody()) body->isKinematic = true;
    if (platform::Collider* own = GetCollider()) own->SetEnabled(false);
    if (auto* cleaner = other.collider->GetComponent<IClearAmmoMesh>()) cleaner->AddAmmoMesh(*head);

    // Rotation comes before position because the lift uses the head's new up direction. On a floor
    // at height 0 with normal (0, 1, 0) the head ends up at height 0.2.
    head->SetRotation(platform::LookRotation(platform::vec::Right, normal));
    head->SetPosition(other.collider->ClosestPointOnBounds(GetTransform().Position()) + head->Up() * kSurfaceLift);
    if (!isParented) head->SetParent(&hitTransform, true);

    // Only the head rope the controller still holds is the one in hand: one
    // it let go of (broken, or the player landed) must not take the hand from
    // a newer head rope, as its distance check must not break the newer pair.
    if (isHead && controller.headRope == this) controller.TrailRopeOutHand();
    MyVibration::Haptic(HapticKind::LightImpact);
    FxPresenter::Instance().SpawnDustParticle(
        platform::MoveTowards(contact, Player::Instance().RotateDeadObject().Position(), kDustTowardCamera));
    platform::Log::Debug(platform::Format("Rope: {0} rope landed on {1}{2}", isHead ? "head" : "trail",
                                          hitTransform.Object().Name(), haveMagneticObject ? ", hooked" : ""));
    // Set before the event, so listeners already see this rope as landed.
    isConnected = true;
    OnEndPath.Raise();
}

}  // namespace tethrix
