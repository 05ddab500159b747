/*
 * Describes the ad settings to the content registry: the asset's name, a key for each member and a
 * check on the timings. A setting added to the struct also needs a Field here to be known to the
 * registry.
 */
#include "platform/ads/AdsTypes.h"

#include "platform/ads/AdMediationSettings.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix::platform {

void RegisterAdsTypes(ComponentRegistry& registry) {
    registry.Asset<AdMediationSettings>("AdMediationSettings")
        .Field("appKey", &AdMediationSettings::appKey)
        .Field("initializeDelay", &AdMediationSettings::initializeDelay)
        .Field("interstitialReadyDelay", &AdMediationSettings::interstitialReadyDelay)
        .Field("rewardedReadyDelay", &AdMediationSettings::rewardedReadyDelay)
        .Field("adDuration", &AdMediationSettings::adDuration)
        .Check([](const AdMediationSettings& s) -> std::string {
            // Zero is a valid delay, but an adDuration of 0 is refused.
            if (s.initializeDelay < 0 || s.interstitialReadyDelay < 0 || s.rewardedReadyDelay < 0 || s.adDuration <= 0)
                return "delays must not be negative and adDuration must be positive";
            return {};
        });
}

}  // namespace tethrix::platform
