/*
 * Settles duplicates through one static handle: the first instance created claims it and is marked
 * persistent, while any other returns before reaching either step.
 */
#include "services/ServicesKeepAlive.h"

#include "platform/scene/World.h"

namespace tethrix {

void ServicesKeepAlive::OnCreate() {
    if (first && first.Get() != this) {
        Object().SetActive(false);
        GetWorld().Destroy(&Object());
        return;
    }
    first = this;
    Object().MarkPersistent();
}

}  // namespace tethrix
