#pragma once
// Whether a hookable thing is within the player's rope reach right now. The
// launcher reads it when a tap picks its target.

namespace tethrix {

class IActiveRoped {
public:
    virtual ~IActiveRoped() = default;
    virtual bool GetIsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
};

}  // namespace tethrix
