/*
 * Waits for the part beside it to come off, then walks from each muscle to its bone and on to that
 * bone's direct children to find what to paint.
 */
#include "enemies/ChangeMaterialOnDisconnectRootPart.h"

#include "bodyparts/DisconnectedPart.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

void ChangeMaterialOnDisconnectRootPart::OnCreate() {
    _disconnectedPart = GetComponent<DisconnectedPart>();
    if (_disconnectedPart) _disconnectedPart->OnDisconnect.Add(this, &ChangeMaterialOnDisconnectRootPart::ChangeMaterial);
}

void ChangeMaterialOnDisconnectRootPart::ChangeMaterial() {
    if (!_disconnectedPart) return;
    for (const platform::Muscle* muscle : _disconnectedPart->GetChildMuscle()) {
        platform::SceneObject* bone = muscle->target.Get();
        // A muscle whose target is gone is passed over, so the rest of the limb still turns grey.
        if (!bone) continue;
        for (platform::Transform* piece : bone->GetTransform().Children()) {
            if (auto* renderer = piece->Object().GetComponent<platform::MeshRenderer>()) {
                renderer->SetMaterial(grayMaterial);
                // Of children A without a renderer and B and C with one, only B is painted.
                break;
            }
        }
    }
}

}  // namespace tethrix
