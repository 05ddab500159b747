/*
 * Tells the component registry which classes content can name, which of their members it can fill
 * in and which methods it can invoke. Classes built on InteractiveObject pass through a shared
 * template that adds the inherited fields, then chain their own onto the returned builder. The
 * strings are separate from the C++ names: renaming a member leaves its key alone, while editing a
 * string changes the key.
 */
#include "objects/ObjectsTypes.h"

#include "objects/InteractionObject.h"
#include "objects/InteractiveObject.h"
#include "objects/ShatterObject.h"
#include "objects/StaticBlowObject.h"
#include "objects/TossObject.h"
#include "objects/TossObjectCollider.h"
#include "objects/TossObjectHandler.h"
#include "objects/TossObjectPresenter.h"
#include "objects/TossShardLogic.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

namespace {

/// Registers T with the fields every hookable object shares.
template <class T>
platform::TypeBuilder<T> InteractiveObjectType(platform::ComponentRegistry& registry, const char* name) {
    platform::TypeBuilder<T> builder = registry.Component<T>(name);
    // These member pointers belong to InteractiveObject, so T must derive from it; other
    // components call registry.Component directly.
    builder.Field("_collider", &InteractiveObject::_collider).Field("highlightColor", &InteractiveObject::highlightColor);
    return builder;
}

}  // namespace

void RegisterObjectsTypes(platform::ComponentRegistry& registry) {
    InteractiveObjectType<InteractiveObject>(registry, "InteractiveObject");
    registry.Component<InteractionObject>("InteractionObject");
    // BlowUp is an operation, not a value. Invoked by itself it explodes without switching the
    // object off, because that step belongs to MagneticLoop.
    InteractiveObjectType<StaticBlowObject>(registry, "StaticBlowObject")
        .Field("blowUpRadius", &StaticBlowObject::blowUpRadius)
        .Field("blowDamage", &StaticBlowObject::blowDamage)
        .Field("blowUpForce", &StaticBlowObject::blowUpForce)
        .Field("blowUpParticle", &StaticBlowObject::blowUpParticle)
        .Operation("BlowUp", &StaticBlowObject::BlowUp);
    // A value given to startYPosition does not last on a cut piece: OnCreate overwrites it with
    // the piece's height.
    registry.Component<ShatterObject>("ShatterObject")
        .Field("shatterTool", &ShatterObject::shatterTool)
        .Field("_rigidbody", &ShatterObject::_rigidbody)
        .Field("shatterPoint", &ShatterObject::shatterPoint)
        .Field("additionForceMultiply", &ShatterObject::additionForceMultiply)
        .Field("startYPosition", &ShatterObject::startYPosition);
    registry.Component<TossShardLogic>("TossShardLogic").Operation("Shatter", &TossShardLogic::Shatter);

    // Thrown objects and their pool.
    InteractiveObjectType<TossObject>(registry, "TossObject")
        .Field("tossShardLogicPrefab", &TossObject::tossShardLogicPrefab)
        .Field("_gameConfig", &TossObject::_gameConfig)
        .Field("damage", &TossObject::damage)
        .Operation("EndToss", &TossObject::EndToss);
    registry.Component<TossObjectCollider>("TossObjectCollider");
    registry.Component<TossObjectHandler>("TossObjectHandler");
    registry.Component<TossObjectPresenter>("TossObjectPresenter").Field("_tossObjects", &TossObjectPresenter::_tossObjects);
}

}  // namespace tethrix
