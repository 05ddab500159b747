#pragma once
// What an object watched by the OverCamChecker is told.

namespace tethrix {

class IOverCam {
public:
    virtual ~IOverCam() = default;
    /// The object has drifted sideways out of the camera's view; called at most once per registration.
    virtual void OverCamActivate() = 0;
};

}  // namespace tethrix
