/*
 * Passes the finish point's OnEndLink on to the behaviour's Kill; if either handle is empty,
 * nothing starts.
 */
#include "helicopter/KillerBoss.h"

#include "helicopter/KillBossBehaviour.h"
#include "route/FinishLinkPoint.h"

namespace tethrix {

void KillerBoss::OnCreate() {
    if (_finishLinkPoint) _finishLinkPoint->OnEndLink.Add(this, &KillerBoss::TryKillBoss);
}

void KillerBoss::TryKillBoss() {
    if (_killBossBehaviour) _killBossBehaviour->Kill();
}

}  // namespace tethrix
