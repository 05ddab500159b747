#pragma once
// A breakable mesh of a broken object. Shatter() waits one frame, takes the
// mesh out of its parent and has the engine cut it into pieces at shatterPoint.
// Each piece carries a copy of this component: as it is created it pushes
// itself away and then checks twice a second whether it has fallen out of the
// level (15 units under the fog plane, or 50 under its start height when the
// scene has no fog plane), and removes itself when it has.

#include "platform/base/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/shatter/Shatterable.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class ShatterObject : public platform::Component {
public:
    /// Seconds between two fall-out checks of a piece.
    static constexpr float kFallCheckInterval = 0.5f;

    platform::Handle<platform::Shatterable> shatterTool;  ///< authored: cuts this mesh
    platform::Handle<platform::RigidBody> _rigidbody;     ///< authored: the mesh's body
    platform::Handle<platform::SceneObject> shatterPoint;  ///< authored: where the cut starts
    float additionForceMultiply = 1;                       ///< scales the z push of a piece
    float startYPosition = 0;                              ///< a piece's world height when made

    /// Cuts the mesh one frame from now.
    void Shatter();

protected:
    void OnCreate() override;  // interpolation on; a piece pushes itself away and starts its fall-out check

private:
    platform::FrameTask ShatterNextFrame();
    platform::FrameTask CheckFallOut();
};

}  // namespace tethrix
