/*
 * Runs a rope pull on a body part from hook to arrival. InitMagnetic stores where the rope caught,
 * Magnetic hands over to MagneticStep, and an accepted pull becomes a MagneticLoop task that
 * steers the body every frame. StartMagnetic and EndMagnetic are the points where derived kinds
 * add their own effects. Thrown objects take a separate path through TossDamage.
 */
#include "bodyparts/BodyPart.h"

#include "enemies/Actor.h"
#include "fx/FxPresenter.h"
#include "platform/scene/SceneObject.h"
#include "rope/RopeView.h"

namespace tethrix {

namespace {
// A pull that has not brought the part this much closer (units) in this long has stalled.
constexpr float kStallDistance = 0.05f;
constexpr float kStallSeconds = 1.5f;
}  // namespace

void BodyPart::OnCreate() {
    actor = GetComponentInParent<Actor>();
    rigidbody = GetComponent<platform::RigidBody>();
}

void BodyPart::OnStart() { _muscleRelay = GetComponent<platform::MuscleRelay>(); }

void BodyPart::InitMagnetic(const MagneticPointData& magneticPointData) {
    // Raised before the new hook is stored, so a listener that asks for HookPoint still gets the
    // previous one.
    OnInitMagnetic.Raise(this);
    _magneticPointData = magneticPointData;
}

platform::Vector3 BodyPart::HookPoint() const { return _magneticPointData.Point(GetTransform().Position()); }

bool BodyPart::CheckMagneticBodyPart(const MagneticData& magneticData) {
    const platform::Transform* to = magneticData.to();
    if (!to) return false;
    const platform::Transform* hitCollider = to->Parent();
    if (hitCollider && hitCollider->Object().Layer() == kTossObjectLayer) return false;
    // The rope's other end may not be this same body. The null test comes first so that two
    // missing bodies do not count as a match.
    if (magneticData.part() && magneticData.part() == rigidbody.Get()) return false;
    return CheckMagneticDependency(magneticData);
}

bool BodyPart::CheckMagneticDependency(const MagneticData&) { return true; }

void BodyPart::Magnetic(const MagneticData& magneticData) { MagneticStep(magneticData); }

void BodyPart::MagneticStep(const MagneticData& magneticData) {
    // Raised before the boss and acceptance checks, so listeners also hear of pulls that go no
    // further.
    OnMagnetic.Raise(this);
    if (actor && actor->isBoss) {
        HideRope(magneticData);
        return;
    }
    if (CheckMagneticBodyPart(magneticData))
        StartTask(MagneticLoop(magneticData));
    else
        HideRope(magneticData);
}

void BodyPart::HideRope(const MagneticData& magneticData) {
    if (RopeView* view = magneticData.ropeView().Get()) view->DisableRope();
}

void BodyPart::StartMagnetic(const MagneticData&) { FxPresenter::Instance().SpawnDisconnectParticle(HookPoint()); }

// The data is taken by value because the task outlives the call that started it; a reference would
// dangle after the first wait.
platform::FrameTask BodyPart::MagneticLoop(MagneticData magneticData) {
    StartMagnetic(magneticData);
    // Infinity makes the first measured distance count as progress.
    float closest = platform::kInfinity;
    float stalledFor = 0;
    while (true) {
        const platform::Transform* to = magneticData.to();
        if (!rigidbody) co_return;
        // A target destroyed or deactivated under the pull (a helicopter that broke
        // apart) ends it as an arrival would: a dragged enemy must not stay limp for
        // good, or its wave could never finish. So does a pull meant to end on
        // arrival that gets no closer, the part caught on a ledge or a wall.
        const bool targetGone = !to || !to->Object().ActiveInHierarchy();
        const float distance = targetGone ? 0.0f : platform::Distance(HookPoint(), to->Position());
        // The closest distance moves only on a full gain, so slow progress adds up: from 6.00,
        // 5.97 keeps the timer running, while 5.94 resets it.
        if (distance < closest - kStallDistance) {
            closest = distance;
            stalledFor = 0;
        } else {
            stalledFor += GetWorld().GetClock().deltaTime;
        }
        // With a negative ropeDistance neither a stall nor the distance ends the pull, only a lost
        // target.
        const bool stalled = ropeDistance >= 0 && stalledFor >= kStallSeconds;
        if (!targetGone)
            rigidbody->SetVelocity(platform::Normalize(to->Position() - rigidbody->Position()) * magneticForce);
        // The comparison is strict: with ropeDistance 5, a distance of 5 goes on and 4.99 ends it.
        // A lost target needs its own test, as its distance of 0 would not pass a ropeDistance of
        // 0 or less.
        if (targetGone || stalled || distance < ropeDistance) {
            HideRope(magneticData);
            EndMagnetic();
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

// Control is dropped before the damage and the push, and standing up is requested last. A loose
// piece without an actor is still pushed.
void BodyPart::TossDamage(TossDamageData tossDamageData) {
    if (actor) {
        actor->LoseControl();
        actor->Hit(actor->DamageData().TossDamage);
    }
    if (rigidbody) rigidbody->AddForce(tossDamageData.Direction() * tossDamageData.Force(), platform::ForceMode::Force);
    if (actor) actor->StandUp(kStandUpAfterTossSeconds);
}

void BodyPart::SetDrag(float value) {
    if (rigidbody) rigidbody->drag = value;
}

// A running pull reads both fields each frame, so new values apply to it at once.
void BodyPart::ChangeDisconnectData(float newMagneticForce, float newRopeDistance) {
    magneticForce = newMagneticForce;
    ropeDistance = newRopeDistance;
}

std::vector<const platform::Muscle*> BodyPart::GetChildMuscle() const {
    std::vector<const platform::Muscle*> muscles;
    const platform::Muscle* own = _muscleRelay ? _muscleRelay->GetMuscle() : nullptr;
    if (!own) return muscles;
    muscles.push_back(own);
    // The puppet's child entries are indices into its muscles, not pointers, hence the lookup.
    for (int child : own->children) muscles.push_back(&_muscleRelay->puppet->GetMuscle(child));
    return muscles;
}

}  // namespace tethrix
