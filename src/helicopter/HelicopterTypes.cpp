/*
 * Tells the component registry which helicopter components exist and which of their members can be
 * filled in by name. Each entry ties a string to a member pointer, so renaming a member in code
 * leaves its registered name unchanged. Runtime state such as counters, flags and task handles is
 * not registered.
 */
#include "helicopter/HelicopterTypes.h"

#include "helicopter/BossHelicopter.h"
#include "helicopter/Helicopter.h"
#include "helicopter/HelicopterKillBehaviour.h"
#include "helicopter/HelicopterPart.h"
#include "helicopter/KillerBoss.h"
#include "enemies/Actor.h"
#include "platform/content/ComponentRegistry.h"
#include "route/FinishLinkPoint.h"

namespace tethrix {

void RegisterHelicopterTypes(platform::ComponentRegistry& registry) {
    // The first two fields are inherited, so their pointers name InteractiveObject.
    registry.Component<Helicopter>("Helicopter")
        .Field("_collider", &InteractiveObject::_collider)
        .Field("highlightColor", &InteractiveObject::highlightColor)
        .Field("helicopterBody", &Helicopter::helicopterBody)
        .Field("wiggleHeight", &Helicopter::wiggleHeight)
        .Field("blowParticle", &Helicopter::blowParticle)
        .Field("tossShardLogicPrefab", &Helicopter::tossShardLogicPrefab)
        .Field("flySpeed", &Helicopter::flySpeed);
    registry.Component<HelicopterPart>("HelicopterPart")
        .Field("_meshCollider", &HelicopterPart::_meshCollider)
        .Field("_meshParent", &HelicopterPart::_meshParent);
    // BossHelicopter does not derive from Helicopter, so it binds its own wreck template and
    // explosion.
    registry.Component<BossHelicopter>("BossHelicopter")
        .Field("tossShardLogicPrefab", &BossHelicopter::tossShardLogicPrefab)
        .Field("blowParticle", &BossHelicopter::blowParticle);
    // The base is registered as a component in its own right, although its Kill does nothing.
    registry.Component<KillBossBehaviour>("KillBossBehaviour").Field("_actor", &KillBossBehaviour::_actor);
    // The inherited _actor is bound here again, through the base class pointer.
    registry.Component<HelicopterKillBehaviour>("HelicopterKillBehaviour")
        .Field("_actor", &KillBossBehaviour::_actor)
        .Field("_helicopters", &HelicopterKillBehaviour::_helicopters)
        .Field("helicopterTargets", &HelicopterKillBehaviour::helicopterTargets);
    // The second handle has the base type, so it can refer to a HelicopterKillBehaviour and reach
    // its Kill by virtual call.
    registry.Component<KillerBoss>("KillerBoss")
        .Field("_finishLinkPoint", &KillerBoss::_finishLinkPoint)
        .Field("_killBossBehaviour", &KillerBoss::_killBossBehaviour);
}

}  // namespace tethrix
