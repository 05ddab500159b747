#pragma once
// An ad mediation for tests: nothing happens by itself; the test cues every
// SDK answer and reads back what was asked.

#include "platform/ads/AdMediation.h"

#include <string>
#include <vector>

namespace tethrix::platform {

class AdMediationDouble final : public AdMediation {
public:
    bool IsInitialized() const override { return initialized; }
    void LoadBanner(BannerPosition position) override { bannerRequests.push_back(position); }
    void ShowBanner() override { bannerVisible = true; }
    void HideBanner() override { bannerVisible = false; }
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    /// Opens the interstitial when one is available; otherwise reports the failure.
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded(const std::string& placement) override;

    // Cues.
    void Initialize();
    /// The SDK reports a loaded interstitial.
    void ReadyInterstitial();
    /// Availability as the next show will find it, without an event (a load that expired).
    void SetInterstitialAvailable(bool available) { interstitialAvailable = available; }
    void CloseInterstitial();
    void FailInterstitialShow(const std::string& message);
    void SetRewardedAvailable(bool available);
    void GrantReward() { OnRewardGranted.Raise(); }
    void ClickRewarded() { OnRewardedClicked.Raise(); }
    void CloseRewarded();
    void FailRewardedShow(const std::string& message);
    void ReportBannerLoaded() { OnBannerLoaded.Raise(); }

    // What was asked.
    std::vector<BannerPosition> bannerRequests;
    std::vector<std::string> interstitialsShown;  ///< placements of interstitials that opened
    std::vector<std::string> rewardedShown;       ///< placements of rewarded videos that opened
    bool bannerVisible = false;

private:
    bool initialized = false;
    bool interstitialAvailable = false;
    bool rewardedAvailable = false;
};

}  // namespace tethrix::platform
