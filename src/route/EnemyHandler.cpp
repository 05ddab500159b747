/*
 * Collects the actors once at creation, subscribes to their deaths and counts those against that
 * fixed total.
 */
#include "route/EnemyHandler.h"

#include "enemies/Actor.h"

namespace tethrix {

void EnemyHandler::OnCreate() {
    _actors.clear();
    for (Actor* actor : GetWorld().FindAll<Actor>()) _actors.emplace_back(actor);
    startActorCount = static_cast<int>(_actors.size());
    for (const auto& actor : _actors) actor->OnDead().Add(this, &EnemyHandler::CheckAllDeadActor);
}

void EnemyHandler::CheckAllDeadActor() {
    ++deadActorCount;
    OnActorDead.Raise();
    // Equality raises this only on the death that reaches the total, not on later ones.
    if (deadActorCount == startActorCount) OnAllActorsDead.Raise();
}

float EnemyHandler::GetPercentDeadActor() const {
    if (startActorCount == 0) return 0.0f;
    // With 3 of 4 dead this gives 75.
    return static_cast<float>(deadActorCount) / static_cast<float>(startActorCount) * 100.0f;
}

}  // namespace tethrix
