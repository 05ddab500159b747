#pragma once
// Counts the deaths of the scene's enemies and announces when all are dead.

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"

#include <string_view>
#include <vector>

namespace tethrix {

class Agress;

class EnemyHandler : public Singleton<EnemyHandler> {
public:
    static constexpr std::string_view kTypeName = "EnemyHandler";

    platform::Event<> OnActorDead;      ///< after every death, the count already raised
    platform::Event<> OnAllActorsDead;

    /// One more death: raises OnActorDead, then OnAllActorsDead when the count reaches the start count.
    void CheckAllDeadActor();
    /// Deaths in percent of the enemies there were at creation; 0 in a scene without enemies.
    float GetPercentDeadActor() const;

    int StartActorCount() const { return startActorCount; }
    int DeadActorCount() const { return deadActorCount; }

protected:
    void OnCreate() override;  // collects the active ragdoll enemies and listens to each one's OnDead

private:
    std::vector<platform::Handle<Agress>> _actors;
    int startActorCount = 0;
    int deadActorCount = 0;
};

}  // namespace tethrix
