/*
 * Describes the body part types to the component registry, giving each a name and the fields that
 * content can set. The kinds derived from BodyPart go through one helper that adds the shared pull
 * fields; the tug handle and the limb record are registered directly. The classes name this
 * function as a friend where it needs their protected members.
 */
#include "bodyparts/BodyPartsTypes.h"

#include "bodyparts/AliveBodyPart.h"
#include "bodyparts/Armor.h"
#include "bodyparts/BigHipBodyPart.h"
#include "bodyparts/BigMagneticBodyPart.h"
#include "bodyparts/BodyPart.h"
#include "bodyparts/ConfigurablePoint.h"
#include "bodyparts/FootPart.h"
#include "bodyparts/HandPart.h"
#include "bodyparts/HeadPart.h"
#include "bodyparts/HipBodyPart.h"
#include "bodyparts/MagneticBodyPart.h"
#include "bodyparts/RootFoot.h"
#include "bodyparts/RootHand.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

void RegisterBodyPartsTypes(platform::ComponentRegistry& registry) {
    // The pointer argument only carries the type T and is never dereferenced, so null will do. The
    // builder is returned so that a kind can chain its own fields after the two shared ones.
    const auto bodyPart = [&registry]<class T>(const char* name, T*) {
        platform::TypeBuilder<T> builder = registry.Component<T>(name);
        builder.Field("magneticForce", &BodyPart::magneticForce).Field("ropeDistance", &BodyPart::ropeDistance);
        return builder;
    };
    // The shared fields are added anew for each type, so a new kind registered without this helper
    // would lack them.
    bodyPart("BodyPart", static_cast<BodyPart*>(nullptr));
    bodyPart("MagneticBodyPart", static_cast<MagneticBodyPart*>(nullptr));
    bodyPart("HipBodyPart", static_cast<HipBodyPart*>(nullptr));
    bodyPart("BigMagneticBodyPart", static_cast<BigMagneticBodyPart*>(nullptr));
    bodyPart("BigHipBodyPart", static_cast<BigHipBodyPart*>(nullptr));
    bodyPart("HeadPart", static_cast<HeadPart*>(nullptr)).Field("_meshParent", &HeadPart::_meshParent);
    bodyPart("Armor", static_cast<Armor*>(nullptr));
    bodyPart("DisconnectedPart", static_cast<DisconnectedPart*>(nullptr))
        .Field("isDisconnected", &DisconnectedPart::isDisconnected);
    // The pull counts of the roots come from the actor's damage table at creation.
    bodyPart("RootHand", static_cast<RootHand*>(nullptr)).Field("isLeft", &RootHand::isLeft);
    bodyPart("RootFoot", static_cast<RootFoot*>(nullptr)).Field("isLeft", &RootFoot::isLeft);
    bodyPart("HandPart", static_cast<HandPart*>(nullptr)).Field("_rootHand", &HandPart::_rootHand);
    bodyPart("FootPart", static_cast<FootPart*>(nullptr)).Field("_rootFoot", &FootPart::_rootFoot);

    // Not a BodyPart, so it skips the helper and its pull fields.
    registry.Component<ConfigurablePoint>("ConfigurablePoint").Field("tugPinWeight", &ConfigurablePoint::tugPinWeight);

    // A plain record, since AliveBodyPart is no component. Only the starting counts are listed;
    // the lost-limb count and the side flags begin at their defaults of 0 and true.
    registry.Record<AliveBodyPart>("AliveBodyPart")
        .Field("handCount", &AliveBodyPart::handCount)
        .Field("legCount", &AliveBodyPart::legCount);
}

}  // namespace tethrix
