#pragma once
// An optional component of a pooled thrown object that wants to hear when the
// pool hands it out and takes it back.

namespace tethrix {

class ITossPoolable {
public:
    virtual ~ITossPoolable() = default;
    /// Just handed out and activated.
    virtual void OnSpawn() = 0;
    /// Just deactivated and taken back.
    virtual void OnDespawn() = 0;
};

}  // namespace tethrix
