/*
 * Moves the enemy in a relay of two tasks: Walk steers frame by frame and ends on arrival, then
 * AttackDelay announces the attack, waits and starts a new Walk. The end of the game clears
 * canAttack, which breaks the relay at the next handover.
 */
#include "enemies/NavMeshActor.h"

#include "enemies/Enemy.h"
#include "flow/GameLoop.h"
#include "player/Player.h"

namespace tethrix {

void NavMeshActor::OnCreate() {
    enemy = GetComponentInParent<Enemy>();
    target = &Player::Instance().AiPoint().Object();
    // Walk does not read this flag: a walk under way goes on to its arrival, which then raises no
    // attack.
    GameLoop::Instance().OnEndGame.Add(this, [this] { canAttack = false; });
    if (enemy) enemy->OnDead().Add(this, &NavMeshActor::TryDisableAgent);
    if (noAgro) SetAgentEnabled(false);
}

void NavMeshActor::Aggro() {
    if (!noAgro) aggroLoop = StartTask(Walk());
}

void NavMeshActor::TryEnableAgent() {
    if (enabled) return;
    enabled = true;
    aggroLoop = StartTask(Walk());
    SetAgentEnabled(true);
}

void NavMeshActor::TryDisableAgent() {
    if (!enabled) return;
    enabled = false;
    if (aggroLoop) StopTask(aggroLoop);
    SetAgentEnabled(false);
    SetForward(0);
}

void NavMeshActor::SetForward(float value) {
    if (animator) animator->SetFloat(ForwardHash, value);
}

void NavMeshActor::SetAgentEnabled(bool value) {
    if (agent) agent->SetEnabled(value);
}

platform::FrameTask NavMeshActor::Walk() {
    while (agent) {
        SetAgentEnabled(puppet && puppet->IsAlive());
        // Steering needs an agent that stands on the mesh. One that is off it sits out this frame,
        // and the line above tries it again in the next.
        if (agent->Enabled() && !agent->IsOnNavMesh()) SetAgentEnabled(false);
        if (agent->Enabled()) {
            if (target) agent->SetDestination(target->GetTransform().Position());
            // A stop on arrival holds the agent; walking on has to let it go again.
            agent->SetStopped(false);
            SetForward(platform::Length(agent->Velocity()) * kForwardPerSpeed);
            // The remaining distance means little until the path is ready, hence the first test.
            // With a stopping distance of 1.5, a remaining 1.6 leaves 0.1 and counts as arrived;
            // 1.8 does not.
            if (!agent->PathPending() && agent->RemainingDistance() - agent->stoppingDistance <= kArrivalDistance) {
                agent->SetStopped(true);
                SetForward(0);
                StartTask(AttackDelay());
                co_return;
            }
        } else {
            SetForward(0);
        }
        co_await platform::NextFrame{};
    }
}

platform::FrameTask NavMeshActor::AttackDelay() {
    if (!canAttack) co_return;
    OnCanAttack.Raise();
    co_await platform::WaitSeconds{enemy ? enemy->AttackDelay() : 0.0f};
    // Checked again because the game may have ended during the wait.
    if (canAttack) StartTask(Walk());
}

}  // namespace tethrix
