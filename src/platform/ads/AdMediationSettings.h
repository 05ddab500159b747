#pragma once

#include <string>

namespace tethrix::platform {

/// Settings of the ad mediation, a content asset (content/config/ads.json).
/// The app key is configuration: it is never written in code or to the log.
struct AdMediationSettings {
    std::string appKey;                   ///< the mediation's app key; empty for the stand-in
    float initializeDelay = 0.5f;         ///< seconds of game time until the SDK reports initialised
    float interstitialReadyDelay = 5.0f;  ///< seconds from a (re)load request until an interstitial is ready
    float rewardedReadyDelay = 5.0f;      ///< the same for rewarded videos
    float adDuration = 3.0f;              ///< seconds a shown advertisement stays on screen
};

}  // namespace tethrix::platform
