/*
 * Gathers the breakable meshes and loose parts of a broken copy on creation and sets them off when
 * Shatter is called.
 */
#include "objects/TossShardLogic.h"

#include "objects/InteractionObject.h"
#include "objects/ShatterObject.h"

namespace tethrix {

void TossShardLogic::OnCreate() {
    _shatterObjects.clear();
    for (ShatterObject* shatter : GetComponentsInChildren<ShatterObject>()) _shatterObjects.emplace_back(shatter);
    _interactionObjects.clear();
    for (InteractionObject* piece : GetComponentsInChildren<InteractionObject>()) _interactionObjects.emplace_back(piece);
}

void TossShardLogic::Shatter() {
    // Handles are tested at use, so pieces destroyed since they were collected are skipped.
    for (const auto& shatter : _shatterObjects)
        if (shatter) shatter->Shatter();
    for (const auto& piece : _interactionObjects)
        if (piece) piece->Interact();
}

}  // namespace tethrix
