#pragma once
// A marker with no behaviour: scenes put it on objects other code looks for by type.

#include "platform/scene/Component.h"

namespace tethrix {

class CheckOverWorld : public platform::Component {};

}  // namespace tethrix
