#pragma once
// The bridge between MyAdsManager and the ad-mediation SDK: shows what the
// manager asks for and reports the SDK's answers back. Without a mediation in
// the world it never has an advertisement ready.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

#include <string>

namespace tethrix::platform {
class AdMediation;
}

namespace tethrix {

class MyPelio : public platform::Component {
public:
    void InterstitialShow(std::string placeName);
    void RewardedShow(std::string placeName);
    void BannerShow();
    void BannerHide();

    bool bannerAutoShow = false;  ///< show the banner as soon as it has loaded

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    platform::AdMediation* Mediation() const;
    void LoadBanner();

    // The SDK's events.
    void OnSdkInitialized();
    void OnBannerLoaded();
    void OnInterstitialReady();
    void OnInterstitialLoadFailed();
    void OnInterstitialShowFailed(std::string message);
    void OnInterstitialClosed();
    void OnRewardedAvailabilityChanged(bool available);
    void OnRewardedClicked();
    void OnRewardGranted();
    void OnRewardedShowFailed(std::string message);
    void OnRewardedClosed();

    static inline platform::Handle<MyPelio> instance;
    std::string _mediationName;
    std::string _rewardedCurrentName;
};

}  // namespace tethrix
