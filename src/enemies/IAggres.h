#pragma once
// Something that can be made aggressive.

namespace tethrix {

class IAggres {
public:
    virtual ~IAggres() = default;
    virtual void Aggro() = 0;
};

}  // namespace tethrix
