#pragma once
// A shin or foot: a lower part of a leg.

#include "bodyparts/LimbPart.h"
#include "bodyparts/RootFoot.h"

namespace tethrix {

class FootPart : public LimbPart {
protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    RootLimbPart* Root() const override { return _rootFoot.Get(); }

    platform::Handle<RootFoot> _rootFoot;  ///< authored: the root of its leg
};

}  // namespace tethrix
