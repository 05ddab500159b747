#pragma once
// A forearm or hand: a lower part of an arm.

#include "bodyparts/LimbPart.h"
#include "bodyparts/RootHand.h"

namespace tethrix {

class HandPart : public LimbPart {
protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    RootLimbPart* Root() const override { return _rootHand.Get(); }

    platform::Handle<RootHand> _rootHand;  ///< authored: the root of its arm
};

}  // namespace tethrix
