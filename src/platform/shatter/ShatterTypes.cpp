/*
 * Binds four Shatterable fields to string names through member pointers, so content can set them
 * by name; a renamed string no longer matches content written with the old one.
 */
#include "platform/shatter/ShatterTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/shatter/Shatterable.h"

namespace tethrix::platform {

void RegisterShatterTypes(ComponentRegistry& registry) {
    registry.Component<Shatterable>("Shatterable")
        .Field("generation", &Shatterable::generation)
        .Field("pieceCount", &Shatterable::pieceCount)
        .Field("spread", &Shatterable::spread)
        .Field("massIfNone", &Shatterable::massIfNone);
}

}  // namespace tethrix::platform
