#pragma once
// The root of a broken copy of an object (a crate, a barrel, a helicopter):
// what a thrown object leaves in the scene when it breaks. Its breakable meshes
// are cut into pieces and its loose parts knocked away.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tethrix {

class InteractionObject;
class ShatterObject;

class TossShardLogic : public platform::Component {
public:
    /// Shatters every collected ShatterObject, then lets go of every collected
    /// InteractionObject, each in the order they were collected.
    void Shatter();

protected:
    void OnCreate() override;  // collects both kinds among the active descendants

private:
    std::vector<platform::Handle<ShatterObject>> _shatterObjects;
    std::vector<platform::Handle<InteractionObject>> _interactionObjects;
};

}  // namespace tethrix
