#pragma once
// Marks a hookable collider of a helicopter, so that a limb paired with one
// knows it is about to be torn off.

namespace tethrix {

class IHelicopterPart {
public:
    virtual ~IHelicopterPart() = default;
};

}  // namespace tethrix
