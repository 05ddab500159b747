/*
 * Makes the player-side enums, records, assets and components known to the content registry, so
 * authored data can name them and fill their fields. Each field entry pairs a content name with a
 * member pointer, and that string is independent of the C++ name: renaming a member alone leaves
 * existing content valid, while changing the string breaks content that uses it.
 */
#include "player/PlayerTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "player/Ammo.h"
#include "player/AmmoContainer.h"
#include "player/AmmoModifier.h"
#include "player/AmmoType.h"
#include "player/LocalAmmoMesh.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "player/ThrowAnimationCallback.h"
#include "route/AgentLinkMover.h"
#include "route/PointLinkMover.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tethrix {

void RegisterPlayerTypes(platform::ComponentRegistry& registry) {
    std::vector<std::pair<std::string, AmmoType>> ammoTypes;
    // The names come from AmmoTypeName, so a type added to kAmmoTypes is registered here without
    // another edit, under the same name the log messages use.
    for (AmmoType type : kAmmoTypes) ammoTypes.emplace_back(std::string(AmmoTypeName(type)), type);
    registry.Enum<AmmoType>("AmmoType", std::move(ammoTypes));
    // These rows are written by hand, so a new ModifierType enumerator needs its own row before
    // content can name it.
    registry.Enum<ModifierType>("ModifierType", {{"None", ModifierType::None},
                                                 {"GrenadeModifier", ModifierType::GrenadeModifier},
                                                 {"OneShotModifier", ModifierType::OneShotModifier}});

    registry.Record<AmmoData>("AmmoData")
        .Field("ammoType", &AmmoData::ammoType)
        .Field("ammo", &AmmoData::ammo)
        .Field("ammoIcon", &AmmoData::ammoIcon);
    registry.Asset<AmmoContainer>("AmmoContainer")
        .Field("ammos", &AmmoContainer::ammos)
        .Check([](const AmmoContainer& container) {
            // insert reports false for a type already in the set, so entries Rope, Knife, Rope
            // fail at the third and the message names that type. An empty string means no
            // duplicate was found.
            std::set<AmmoType> seen;
            for (const AmmoData& data : container.ammos)
                if (!seen.insert(data.ammoType).second)
                    return "ammos: two entries for " + std::string(AmmoTypeName(data.ammoType));
            return std::string();
        });

    RegisterAmmoFields(registry.Component<Ammo>("Ammo"));
    registry.Component<LocalAmmoMesh>("LocalAmmoMesh")
        .Field("canActivateParticle", &LocalAmmoMesh::canActivateParticle);
    registry.Component<ThrowAnimationCallback>("ThrowAnimationCallback")
        .Operation("Throw", &ThrowAnimationCallback::Throw);
    // ammoModifiers has no entry, so content cannot set it through this registration.
    registry.Component<ShootGun>("ShootGun")
        .Field("_gameConfig", &ShootGun::_gameConfig)
        .Field("ammoContainer", &ShootGun::ammoContainer)
        .Field("reloadTime", &ShootGun::reloadTime)
        .Field("defaultKickBackForce", &ShootGun::defaultKickBackForce)
        .Field("defaultForceValue", &ShootGun::defaultForceValue)
        .Field("defaultDamageCoefficientVelue", &ShootGun::defaultDamageCoefficientVelue)
        .Field("ammoTypeKey", &ShootGun::ammoTypeKey);
    registry.Component<Player>("Player")
        .Field("health", &Player::health)
        .Field("rotateDeadObject", &Player::rotateDeadObject)
        .Field("_throwAnimationCallback", &Player::_throwAnimationCallback)
        .Field("tossAimPoint", &Player::tossAimPoint)
        .Field("characterBody", &Player::characterBody)
        .Field("aiPoint", &Player::aiPoint)
        .Field("navMeshAgent", &Player::navMeshAgent)
        .Field("_agentLinkMover", &Player::_agentLinkMover)
        .Field("_pointLinkMover", &Player::_pointLinkMover)
        .Field("mainHandAnimator", &Player::mainHandAnimator)
        .Field("ammoHandPoint", &Player::ammoHandPoint);
}

}  // namespace tethrix
