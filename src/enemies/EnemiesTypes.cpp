/*
 * Tells the component registry which enemy types exist, under which text names, and which of their
 * fields and operations can be reached by name. The five actor types go through one shared lambda,
 * so a field added there appears on all five at once. Callback components that enemies add to
 * their animator's object at run time are registered too, because clips call their operations by
 * name. The strings are independent of the C++ identifiers: renaming a member leaves its
 * registered name as it was.
 */
#include "enemies/EnemiesTypes.h"

#include "bodyparts/ConfigurablePoint.h"
#include "enemies/Actor.h"
#include "enemies/Agress.h"
#include "enemies/BigEnemy.h"
#include "enemies/ChangeMaterialOnDead.h"
#include "enemies/ChangeMaterialOnDisconnectRootPart.h"
#include "enemies/DamageAreaView.h"
#include "enemies/DamageView.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHandHitCallback.h"
#include "enemies/EnemyRange.h"
#include "enemies/EnemyRangeThrowCallback.h"
#include "enemies/EnemyHitCallback.h"
#include "enemies/EnemyStompingCallback.h"
#include "enemies/EnemyStompingJumpCallback.h"
#include "enemies/FlashColorMaterialOnAgressorDamage.h"
#include "enemies/HandStompingEnemy.h"
#include "enemies/NavMeshActor.h"
#include "platform/content/ComponentRegistry.h"
#include "route/LinkPoint.h"

#include <type_traits>

namespace tethrix {

void RegisterEnemiesTypes(platform::ComponentRegistry& registry) {
    // health is protected, and the friend declaration in Agress is what lets this function take
    // its address. Aggro is virtual, so a call through this pointer runs the override of the
    // object's real class.
    registry.Component<Agress>("Agress").Field("health", &Agress::health).Operation("Aggro", &Agress::Aggro);

    // A Record, not a Component: DamageData is a plain struct without the component base.
    registry.Record<DamageData>("DamageData")
        .Field("HandConnectDamage", &DamageData::HandConnectDamage)
        .Field("HandDisconnectDamage", &DamageData::HandDisconnectDamage)
        .Field("HandAmountMagneticBeforeDicsonnect", &DamageData::HandAmountMagneticBeforeDicsonnect)
        .Field("FootConnectDamage", &DamageData::FootConnectDamage)
        .Field("FootDisconnectDamage", &DamageData::FootDisconnectDamage)
        .Field("FootAmountMagneticBeforeDicsonnect", &DamageData::FootAmountMagneticBeforeDicsonnect)
        .Field("BodyPartMagneticDamage", &DamageData::BodyPartMagneticDamage)
        .Field("TossDamage", &DamageData::TossDamage);

    // A lambda shares this function's access to the protected authored fields.
    const auto registerActor = [&registry]<class T>(std::type_identity<T>, const char* name) {
        // The deduced return type is a value, so the caller receives the builder itself and can go
        // on chaining fields that only its own type has.
        return registry.Component<T>(name)
            .Field("health", &T::health)
            .Field("_damageData", &T::_damageData)
            .Field("_configurablePoint", &T::_configurablePoint)
            .Field("attackDelay", &T::attackDelay)
            .Field("animator", &T::animator)
            .Field("hip", &T::hip)
            .Field("puppet", &T::puppet)
            .Field("isBoss", &T::isBoss)
            .Field("_aliveBodyPart", &T::_aliveBodyPart)
            .Operation("Aggro", &T::Aggro)
            .Operation("ForceDead", &T::ForceDead);
    };
    // The empty type_identity argument lets T be deduced; a lambda's template parameter could
    // otherwise only be given through an explicit operator() call.
    registerActor(std::type_identity<Actor>{}, "Actor");
    registerActor(std::type_identity<Enemy>{}, "Enemy");
    // BigEnemy adds no members, yet needs its own entry to be told apart from Enemy by name.
    registerActor(std::type_identity<BigEnemy>{}, "BigEnemy");
    registerActor(std::type_identity<HandStompingEnemy>{}, "HandStompingEnemy");
    // Continues the chain from the lambda: nine shared fields plus these six make fifteen for
    // EnemyRange.
    registerActor(std::type_identity<EnemyRange>{}, "EnemyRange")
        .Field("rotationByPlayerBeforeThrow", &EnemyRange::rotationByPlayerBeforeThrow)
        .Field("gloabalTossLinkPoint", &EnemyRange::gloabalTossLinkPoint)
        .Field("deadRadius", &EnemyRange::deadRadius)
        .Field("throwDelay", &EnemyRange::throwDelay)
        .Field("leftHandAim", &EnemyRange::leftHandAim)
        .Field("rightHandAim", &EnemyRange::rightHandAim);
    registry.Component<EnemyRangeThrowCallback>("EnemyRangeThrowCallback")
        .Operation("PlayerThrow", &EnemyRangeThrowCallback::PlayerThrow);

    registry.Component<EnemyStompingCallback>("EnemyStompingCallback")
        .Operation("StartStomping", &EnemyStompingCallback::StartStomping)
        .Operation("Stomping", &EnemyStompingCallback::Stomping);
    registry.Component<EnemyStompingJumpCallback>("EnemyStompingJumpCallback")
        .Operation("StartStompingJump", &EnemyStompingJumpCallback::StartStompingJump)
        .Operation("StompingJump", &EnemyStompingJumpCallback::StompingJump);
    // StartHandHit and HandHit each just raise an event. A clip that calls them must use exactly
    // these strings.
    registry.Component<EnemyHandHitCallback>("EnemyHandHitCallback")
        .Operation("StartHandHit", &EnemyHandHitCallback::StartHandHit)
        .Operation("HandHit", &EnemyHandHitCallback::HandHit);
    registry.Component<EnemyHitCallback>("EnemyHitCallback").Operation("PlayerHit", &EnemyHitCallback::PlayerHit);

    // Kept out of registerActor, which compiles only for types that have all of its members, such
    // as health and _damageData.
    registry.Component<NavMeshActor>("NavMeshActor")
        .Field("noAgro", &NavMeshActor::noAgro)
        .Field("puppet", &NavMeshActor::puppet)
        .Field("agent", &NavMeshActor::agent)
        .Field("animator", &NavMeshActor::animator)
        .Operation("Aggro", &NavMeshActor::Aggro)
        .Operation("TryEnableAgent", &NavMeshActor::TryEnableAgent)
        .Operation("TryDisableAgent", &NavMeshActor::TryDisableAgent);

    // Damage presentation.
    registry.Component<DamageAreaView>("DamageAreaView")
        .Field("startColor", &DamageAreaView::startColor)
        .Field("endColor", &DamageAreaView::endColor);
    // No fields: the image and the player are found at creation, and the flash values are
    // constants.
    registry.Component<DamageView>("DamageView");
    registry.Component<FlashColorMaterialOnAgressorDamage>("FlashColorMaterialOnAgressorDamage")
        .Field("_meshRenderers", &FlashColorMaterialOnAgressorDamage::_meshRenderers)
        .Field("_skinnedMeshRenderers", &FlashColorMaterialOnAgressorDamage::_skinnedMeshRenderers);
    registry.Component<ChangeMaterialOnDead>("ChangeMaterialOnDead")
        .Field("grayMaterial", &ChangeMaterialOnDead::grayMaterial)
        .Field("skinnedMeshRenderers", &ChangeMaterialOnDead::skinnedMeshRenderers)
        .Field("meshRenderers", &ChangeMaterialOnDead::meshRenderers);
    // Only the material is authored here; the pieces to paint are looked up through the muscles
    // when the limb comes off.
    registry.Component<ChangeMaterialOnDisconnectRootPart>("ChangeMaterialOnDisconnectRootPart")
        .Field("grayMaterial", &ChangeMaterialOnDisconnectRootPart::grayMaterial);
}

}  // namespace tethrix
