#pragma once
// Something that dies once and says so.

#include "platform/base/Event.h"

namespace tethrix {

class IDeadable {
public:
    virtual ~IDeadable() = default;
    /// The death event; handlers may be added to it (the C++ form of reading, appending and writing back).
    virtual platform::Event<>& OnDead() = 0;
};

}  // namespace tethrix
