/*
 * Reports whether the device seems connected, from the browser's online flag or the system's
 * interface list, unless an override is set. Neither source tells carrier data apart, so a
 * connection is reported as local area network.
 */
#include "platform/ads/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <optional>

namespace tethrix::platform {
namespace {

std::optional<InternetReachability>& Forced() {
    // Created on first use and shared by Current, Override and ClearOverride.
    static std::optional<InternetReachability> forced;
    return forced;
}

}  // namespace

InternetReachability NetworkReachability::Current() {
    if (Forced()) return *Forced();
#ifdef __EMSCRIPTEN__
    // The browser knows no interfaces, only whether it is online; it cannot tell carrier data from a LAN.
    const bool online = EM_ASM_INT({ return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0; });
    return online ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return InternetReachability::NotReachable;
    bool up = false;
    // Loopback does not count: a machine with only that interface up is NotReachable. The search
    // stops at the first match.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    // The list belongs to the caller and must be freed.
    freeifaddrs(list);
    return up ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable;
#endif
}

void NetworkReachability::Override(InternetReachability value) { Forced() = value; }

void NetworkReachability::ClearOverride() { Forced().reset(); }

}  // namespace tethrix::platform
