#pragma once
// The play area: every press that no interface element takes ends here. The
// first enabled receiver on an active object gets it, raises OnPointerDown and
// hands it to the pointer-down handlers on its own object, so the launcher can
// either subscribe to the event or sit on the receiver's object as a handler:
//
//     // the launcher, when it wakes (the scene puts a PlayAreaReceiver on its object)
//     GetComponent<PlayAreaReceiver>()->OnPointerDown.Add(this, &ShootGun::OnTap);
//     void ShootGun::OnTap(const PointerEventData& data);

#include "platform/base/Event.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

namespace tethrix::platform {

class PlayAreaReceiver : public Component {
public:
    Event<const PointerEventData&> OnPointerDown;

    /// Called by the input system with a press that reached the play area.
    void Receive(const PointerEventData& data);
};

}  // namespace tethrix::platform
