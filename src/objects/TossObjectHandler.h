#pragma once
// Republishes the throws of every thrown object, for listeners that know no
// single object (the first level's tutorial, the autoplay bot).

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"

#include <string_view>

namespace tethrix {

class TossObject;

class TossObjectHandler : public Singleton<TossObjectHandler> {
public:
    static constexpr std::string_view kTypeName = "TossObjectHandler";

    platform::Event<platform::Handle<TossObject>> OnStartFly;      ///< a throw started
    platform::Event<platform::Handle<TossObject>> OnEndFly;        ///< a throw landed or broke
    platform::Event<platform::Handle<TossObject>> OnStartMagnetic;  ///< a rope hooked a thrown object

    void CallbackStartFly(TossObject& tossObject) { OnStartFly.Raise(&tossObject); }
    void CallbackEndFly(TossObject& tossObject) { OnEndFly.Raise(&tossObject); }
    void CallbackStartMagnetic(TossObject& tossObject) { OnStartMagnetic.Raise(&tossObject); }
};

}  // namespace tethrix
