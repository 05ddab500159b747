#pragma once
// The built-in ad mediation: no network, no real advertisements. It reports
// ready advertisements after the configured delays; a shown one covers the
// screen (IsAdShowing) for adDuration seconds of game time, then closes, and
// the next one starts loading.

#include "platform/ads/AdMediation.h"
#include "platform/ads/AdMediationSettings.h"

namespace tethrix::platform {

class StandInAdMediation final : public AdMediation {
public:
    explicit StandInAdMediation(AdMediationSettings settings = {});

    bool IsInitialized() const override { return initialized; }
    void LoadBanner(BannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialAvailable() const override { return interstitial.ready; }
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedAvailable() const override { return rewarded.ready; }
    void ShowRewarded(const std::string& placement) override;

    bool IsBannerVisible() const { return bannerVisible; }
    BannerPosition BannerPlace() const { return bannerPosition; }

    void LateFrame(float dt) override;

private:
    struct Slot {
        float loadLeft = -1;  ///< seconds until ready; negative while not loading
        bool ready = false;
    };
    enum class Showing { Nothing, Interstitial, Rewarded };

    void Load(Slot& slot, float delay);
    void Finish();

    AdMediationSettings settings;
    float initializeLeft;
    bool initialized = false;
    bool bannerRequested = false;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    Slot interstitial;
    Slot rewarded;
    Showing showing = Showing::Nothing;
    float showLeft = 0;
};

}  // namespace tethrix::platform
