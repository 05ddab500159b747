#pragma once

namespace tethrix {

/// Marker: a singleton holder that Singleton<T>::Instance() creates and that carries
/// a component implementing this survives scene loads.
class IDestroyOnLoad {
public:
    virtual ~IDestroyOnLoad() = default;

protected:
    IDestroyOnLoad() = default;
};

}  // namespace tethrix
