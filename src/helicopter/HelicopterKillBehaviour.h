#pragma once
// The kill of a boss level: a squadron of boss helicopters, hidden until Kill,
// flies in a second later, each to a random target on the boss. When every one
// of them hovers at its target the player stops walking and all dive together;
// the first crash wins the level one second later.

#include "helicopter/KillBossBehaviour.h"
#include "platform/physics/RigidBody.h"
#include "platform/tasks/FrameTask.h"

#include <cstdint>
#include <vector>

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class BossHelicopter;

class HelicopterKillBehaviour : public KillBossBehaviour {
public:
    static constexpr float kLaunchDelay = 1.0f;  ///< seconds from Kill to the squadron's start
    static constexpr float kWinDelay = 1.0f;     ///< seconds from the first crash to the win

    void Kill() override;
    void AddCounter();
    void WinGame();

    bool HasBlownUp() const { return blowUpHelicopter; }
    std::int32_t WaitingCount() const { return helicopterwaitCounter; }

    // Authored.
    std::vector<platform::Handle<BossHelicopter>> _helicopters;
    std::vector<platform::Handle<platform::RigidBody>> helicopterTargets;  ///< each should take a blow

protected:
    friend void RegisterHelicopterTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;

private:
    platform::FrameTask Launch();
    platform::FrameTask Win();

    std::int32_t helicopterwaitCounter = 0;
    bool blowUpHelicopter = false;
};

}  // namespace tethrix
