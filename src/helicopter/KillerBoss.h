#pragma once
// Starts the level's kill behaviour when the player's hop onto the finish
// route point lands.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix {

class FinishLinkPoint;
class KillBossBehaviour;

class KillerBoss : public platform::Component {
public:
    void TryKillBoss();

    // Authored.
    platform::Handle<FinishLinkPoint> _finishLinkPoint;
    platform::Handle<KillBossBehaviour> _killBossBehaviour;

protected:
    void OnCreate() override;  // subscribes TryKillBoss to the finish point's OnEndLink
};

}  // namespace tethrix
