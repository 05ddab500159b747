#pragma once
// A pool of inactive copies of one template object. Copies are made in
// advance, handed out at a position, rotation and parent, and taken back
// deactivated. A pool that runs dry grows by multiplyCountPool copies; it
// never shrinks and never destroys an instance. Only idle instances are kept:
// one that is out is the client's until it comes back through Despawn.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace tethrix {

class Pool {
public:
    /// Makes `amount` inactive copies of `source` under the holder (the scene
    /// root without one). Without `parent` a copy stands at world `position`,
    /// with one at `position` relative to the holder. The template is replaced
    /// even when `amount` is less than 1.
    Pool& Populate(platform::SceneObject* source, int amount, const platform::Vector3& position,
                   const platform::Quaternion& rotation, platform::Transform* parent);
    /// The holder that idle instances live under (null: none).
    void SetParent(platform::Transform* parent);

    /// Hands out the most recently returned instance (growing first when none is
    /// idle) under `parent` (null: the scene root), at world `rotation` and at
    /// `position` (world without a parent, local with one), and calls its
    /// IPoolable's OnSpawn. Null only when the pool has no template to copy.
    platform::SceneObject* Spawn(const platform::Vector3& position, const platform::Quaternion& rotation,
                                 platform::Transform* parent);
    /// Deactivates `go`, calls its IPoolable's OnDespawn, moves it under the
    /// holder (if any, keeping its world placement) and keeps it for reuse. An
    /// object that is already idle in this pool is left as it is.
    void Despawn(platform::SceneObject& go);

    platform::Transform* ParentPool() const;
    platform::SceneObject* Prefab() const { return prefab.Get(); }
    /// Idle instances, the next one handed out last.
    const std::vector<platform::Handle<platform::SceneObject>>& Idle() const { return poolObjectsStack; }

private:
    platform::SceneObject* PopIdle();

    platform::Handle<platform::SceneObject> parentPool;  ///< the holder's object
    platform::Handle<platform::SceneObject> prefab;      ///< not owned
    std::vector<platform::Handle<platform::SceneObject>> poolObjectsStack;  ///< last in, first out

public:
    int multiplyCountPool = 5;  ///< copies made when a Spawn finds no idle instance
};

}  // namespace tethrix
