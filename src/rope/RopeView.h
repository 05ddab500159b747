#pragma once
// Draws one rope as a tube between two moving ends. Right after launch a
// whip-like wave runs out of the hand and dies down in 0.5 s; then the rope
// sags between the head and the hand; once the pair's second rope is fired the
// tube runs straight from one rope head to the other. The views are made in
// advance by the RopeController and never reused once hidden.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "rope/TubeRenderer.h"

namespace tethrix {

class RopeView : public platform::Component {
public:
    /// Gives the view its two ends and starts drawing. `direction` is the head
    /// rope's launch direction (unit length); it shapes the launch wave.
    void InitRope(platform::Transform& from, platform::Transform& to, const platform::Vector3& direction);
    /// Moves the second end (to the trail rope's head model); the rope is drawn straight from then on.
    void ChangeSecondParent(platform::Transform& secondParent);
    /// Hides the tube and stops drawing. Does nothing before InitRope; harmless when already hidden.
    void DisableRope();
    /// Sets the main texture tiling of the view's own material for a rope `value` units long.
    void ChangeTiling(float value);

    bool IsInit() const { return isInit; }
    bool ChangedParent() const { return changedParent; }
    /// The first end (the head rope's head model); null once it is gone.
    platform::Transform* From() const { return _from ? &_from->GetTransform() : nullptr; }
    /// The second end (the hand, later the trail rope's head model); null once it is gone.
    platform::Transform* To() const { return _to ? &_to->GetTransform() : nullptr; }

    // Authored.
    platform::Handle<TubeRenderer> tubeRenderer;

    /// Points along the rope while it waves or sags.
    static constexpr int kPercision = 40;
    /// Seconds the launch wave takes to die down.
    static constexpr float kWaveTime = 0.5f;

protected:
    void OnCreate() override;  // finds the mesh renderer on this object

private:
    platform::FrameTask RefreshRope();
    /// The point at `t` (0..1) on the straight line from the first end to the second.
    platform::Vector3 Along(float t) const;

    platform::Handle<platform::MeshRenderer> _meshRenderer;
    bool isInit = false;
    platform::Handle<platform::SceneObject> _from;
    platform::Handle<platform::SceneObject> _to;
    platform::Vector3 _direction{0, 0, 0};
    bool changedParent = false;
};

}  // namespace tethrix
