#pragma once
// Something a directed blow can strike.

#include "enemies/HitData.h"

namespace tethrix {

class IHittable {
public:
    virtual ~IHittable() = default;
    virtual void Hit(HitData hitData) = 0;
};

}  // namespace tethrix
