#include "platform/ads/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <optional>

namespace tethrix::platform {
namespace {

std::optional<InternetReachability>& Forced() {
    static std::optional<InternetReachability> forced;
    return forced;
}

}  // namespace

InternetReachability NetworkReachability::Current() {
    if (Forced()) return *Forced();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return InternetReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable;
}

void NetworkReachability::Override(InternetReachability value) { Forced() = value; }

void NetworkReachability::ClearOverride() { Forced().reset(); }

}  // namespace tethrix::platform
