#pragma once
// Whether the device could reach the internet, as far as its network
// interfaces tell (no packet is sent).

namespace tethrix::platform {

enum class InternetReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkReachability {
public:
    static InternetReachability Current();
    /// Makes Current() answer `value` (tests, offline runs); Clear() returns to the device.
    static void Override(InternetReachability value);
    static void ClearOverride();
};

}  // namespace tethrix::platform
