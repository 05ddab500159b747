#pragma once
// What a component on a pooled object is told by its pool.

namespace tethrix {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// The object has just been handed out and activated.
    virtual void OnSpawn() = 0;
    /// The object has just been deactivated and is going back to its pool.
    virtual void OnDespawn() = 0;
};

}  // namespace tethrix
