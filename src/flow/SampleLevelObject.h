#pragma once
// A clickable stand-in object of a level template: pressing the pointer on it
// raises OnClick.

#include "platform/base/Event.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

namespace tethrix {

class SampleLevelObject : public platform::Component, public platform::IPointerDownHandler {
public:
    platform::Event<> OnClick;

    void OnPointerDown(const platform::PointerEventData& data) override;
};

}  // namespace tethrix
