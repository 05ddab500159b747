/*
 * Runs the squadron by events: Kill starts Launch, which activates the helicopters after a delay.
 * Their OnWaitForAttack events are counted in AddCounter, which orders the dive, and their
 * OnBlowUp events reach WinGame, which starts the delayed win.
 */
#include "helicopter/HelicopterKillBehaviour.h"

#include "flow/GameLoop.h"
#include "helicopter/BossHelicopter.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "player/Player.h"

#include <cstddef>

namespace tethrix {

void HelicopterKillBehaviour::OnCreate() {
    for (platform::Handle<BossHelicopter>& helicopter : _helicopters) {
        if (!helicopter) continue;
        helicopter->Object().SetActive(false);
        helicopter->OnWaitForAttack.Add(this, &HelicopterKillBehaviour::AddCounter);
        helicopter->OnBlowUp.Add(this, &HelicopterKillBehaviour::WinGame);
    }
}

void HelicopterKillBehaviour::Kill() { StartTask(Launch()); }

platform::FrameTask HelicopterKillBehaviour::Launch() {
    co_await platform::WaitSeconds{kLaunchDelay};
    const int targets = static_cast<int>(helicopterTargets.size());
    platform::Log::Debug(platform::Format("Helicopters: a squadron of {} flies in", _helicopters.size()));
    for (platform::Handle<BossHelicopter>& helicopter : _helicopters) {
        if (!helicopter) continue;
        // Drawn separately for each helicopter, so several may share a target. With no targets it
        // gets an empty handle, which its approach treats as already reached.
        const int index = platform::Random::Range(0, targets);
        helicopter->Object().SetActive(true);
        helicopter->Activate(targets > 0 ? helicopterTargets[static_cast<std::size_t>(index)]
                                         : platform::Handle<platform::RigidBody>{});
    }
}

void HelicopterKillBehaviour::AddCounter() {
    ++helicopterwaitCounter;
    // Compared for equality, so the order goes out on one arrival only: with three helicopters the
    // first two return here and the third sends all of them diving.
    if (static_cast<std::size_t>(helicopterwaitCounter) != _helicopters.size()) return;
    platform::Log::Debug("Helicopters: the squadron dives");
    Player::Instance().StopNavMeshMove();
    for (platform::Handle<BossHelicopter>& helicopter : _helicopters)
        if (helicopter) helicopter->ContinueAttack();
}

void HelicopterKillBehaviour::WinGame() {
    // Every crashing helicopter reports here, but only the first may start the win; the flag is
    // set before the task so later crashes return.
    if (blowUpHelicopter) return;
    blowUpHelicopter = true;
    StartTask(Win());
}

platform::FrameTask HelicopterKillBehaviour::Win() {
    co_await platform::WaitSeconds{kWinDelay};
    GameLoop::Instance().WinGame();
}

}  // namespace tethrix
