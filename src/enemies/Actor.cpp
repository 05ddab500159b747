/*
 * Runs an enemy's life around its puppet. Creation gathers the body parts and starts the fall
 * watch; root limb parts then report hits and losses here. A fall, a second lost limb, a forced
 * death and the off-camera report all go through Dead, which takes effect once. The body-part list
 * shrinks together with the severed muscles, because drag and the containment check work from it.
 */
#include "enemies/Actor.h"

#include "bodyparts/BodyPart.h"
#include "bodyparts/ConfigurablePoint.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <utility>

namespace tethrix {

namespace {
constexpr float kFallDepth = 2;  // the hip this far below where it started means a fall off the world
const int kLegsHash = platform::Animator::StringToHash("Legs");
}  // namespace

void Actor::OnCreate() {
    _bodyParts.clear();
    for (BodyPart* part : GetComponentsInChildren<BodyPart>()) _bodyParts.emplace_back(part);
    _aliveBodyPart.OnDisconnectedTwoPart.Add(this, [this] { Dead(); });
    // The baseline of the fall check, read before OverWorld starts comparing against it.
    if (hip) startYPos = hip->GetTransform().Position().y;
    StartTask(OverWorld());
    // The qualified call bypasses overrides, so a derived CallbacksInitialize is not reached from
    // here.
    Actor::CallbacksInitialize();
}

void Actor::OnStart() {
    // Standing still until the wave starts, it need not be simulated; a touch wakes it sooner.
    if (currentWave && !_isAggressive && !_isActorDead && puppet) puppet->Rest();
}

void Actor::Aggro() {
    // Set first, so that an OnStart running later does not put the puppet to rest.
    _isAggressive = true;
    if (puppet && puppet->IsResting()) puppet->SetAlive();
    Agress::Aggro();
}

void Actor::CallbacksInitialize() {
    if (!_configurablePoint) return;
    _configurablePoint->OnStartMove.Add(this, [this] { StopAttack(); });
    _configurablePoint->OnEndMove.Add(this, [this] { Attack(); });
}

void Actor::StopAttack() { OnStopAttack.Raise(); }

platform::FrameTask Actor::TurnBody(platform::Quaternion target, float duration) {
    if (!animator) co_return;
    platform::Transform& body = animator->GetTransform();
    const platform::Quaternion start = body.Rotation();
    float elapsed = 0;
    while (true) {
        elapsed += platform::Time::Delta();
        // With a duration of 0.5 and frames of 0.2 seconds, t goes 0.4, 0.8, 1.2 and the turn ends
        // on the third step.
        const float t = elapsed / duration;
        body.SetRotation(platform::Slerp(start, target, t));
        if (t > 1) co_return;
        co_await platform::NextFrame{};
    }
}

void Actor::LoseControl() {
    if (puppet) puppet->SetLimp();
}

void Actor::StandUp() {
    // MagneticBodyPart::EndMagnetic hits the actor just before calling this, so a fatal hit must
    // not be followed by getting up.
    if (_isActorDead) return;
    if (puppet) puppet->SetAlive();
}

void Actor::StandUp(float delay) { StartTask(StandUpAfter(delay)); }

platform::FrameTask Actor::StandUpAfter(float delay) {
    co_await platform::WaitSeconds{delay};
    StandUp();
}

platform::FrameTask Actor::OverWorld() {
    while (true) {
        // A hip that started at height 1 counts as fallen once below -1; without a hip the watch
        // never fires.
        if (hip && hip->GetTransform().Position().y < startYPos - kFallDepth) {
            Dead();
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

void Actor::Dead() {
    if (_isActorDead) return;
    if (puppet) puppet->SetLimp();
    health = 0;
    // Ends the fall watch and a pending delayed stand-up.
    StopAllTasks();
    // Set before Agress::Dead, so a nested call to Dead returns at once.
    _isActorDead = true;
    Agress::Dead();
}

void Actor::HitLeg(bool isLeft) { _aliveBodyPart.HitLeg(isLeft); }

void Actor::LegDisconnect() {
    _aliveBodyPart.LegDisconnect();
    if (animator) animator->SetFloat(kLegsHash, 1);
}

void Actor::HandDisconnect(bool isLeft) { _aliveBodyPart.HandDisconnect(isLeft); }

// The caller has already checked the puppet and the index. A muscle without a body or a BodyPart
// has no entry to remove.
void Actor::RemoveBodyPartOf(int muscleIndex) {
    const platform::Muscle& muscle = puppet->GetMuscle(muscleIndex);
    if (!muscle.rigidbody) return;
    BodyPart* part = muscle.rigidbody->GetComponent<BodyPart>();
    if (!part) return;
    std::erase_if(_bodyParts, [part](const platform::Handle<BodyPart>& held) { return held == part; });
}

void Actor::DisconnectMuscle(int muscleIndex) {
    if (!puppet || muscleIndex < 0 || muscleIndex >= puppet->MuscleCount()) return;
    // The list entries are found through the muscles' rigid bodies, so they are removed before
    // Sever changes the puppet.
    for (int child : puppet->GetMuscle(muscleIndex).children) RemoveBodyPartOf(child);
    RemoveBodyPartOf(muscleIndex);
    puppet->Sever(muscleIndex);
}

void Actor::ConfigurableAddForce(const platform::Vector3& direction, platform::RigidBody& rbPart, float distance,
                                 std::function<void()> OnEndMove) {
    // Without a tug handle the request is dropped and OnEndMove does not run.
    if (_configurablePoint) _configurablePoint->ConfigurableAddForce(direction, rbPart, distance, std::move(OnEndMove));
}

// Compares identity, so a part shed with its limb no longer counts as contained.
bool Actor::CheckContainsBodyPart(const BodyPart& bodyPart) const {
    return std::any_of(_bodyParts.begin(), _bodyParts.end(),
                       [&bodyPart](const platform::Handle<BodyPart>& held) { return held.Get() == &bodyPart; });
}

void Actor::SetDrag(float value) {
    // Shed parts have left the list and keep the drag they had; the null check skips destroyed
    // ones.
    for (const auto& part : _bodyParts)
        if (part) part->SetDrag(value);
}

void Actor::ForceDead() { Dead(); }

void Actor::OverCamActivate() { Dead(); }

}  // namespace tethrix
