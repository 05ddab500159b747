/*
 * Passes a press to the event's subscribers first, then to the handler components on the
 * receiver's own object.
 */
#include "platform/input/PlayAreaReceiver.h"

namespace tethrix::platform {

void PlayAreaReceiver::Receive(const PointerEventData& data) {
    OnPointerDown.Raise(data);
    ExecutePointerDown(Object(), data);
}

}  // namespace tethrix::platform
