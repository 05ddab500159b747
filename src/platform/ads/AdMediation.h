#pragma once
// The ad-mediation SDK as the game sees it: initialisation, a banner, an
// interstitial and a rewarded video, and the SDK's events. Every event is
// raised on the main thread. Game code reaches it as a world subsystem
// (World::GetSubsystem<AdMediation>()); a world without one has no ads.

#include "platform/base/Event.h"
#include "platform/scene/World.h"

#include <string>

namespace tethrix::platform {

enum class BannerPosition { Top, Bottom };

class AdMediation : public Subsystem {
public:
    virtual bool IsInitialized() const = 0;
    /// Asks for a banner; OnBannerLoaded follows once it is there.
    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    /// Opens the ready interstitial, or raises OnInterstitialShowFailed.
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsRewardedAvailable() const = 0;
    /// Opens the ready rewarded video, or raises OnRewardedShowFailed.
    virtual void ShowRewarded(const std::string& placement) = 0;

    /// A full-screen advertisement covers the game; an interface panel follows this.
    bool IsAdShowing() const { return adShowing; }

    Event<> OnInitialized;
    Event<bool> OnAdShowingChanged;  ///< the new IsAdShowing()

    Event<> OnBannerLoaded;
    Event<> OnInterstitialReady;
    Event<> OnInterstitialLoadFailed;
    Event<std::string> OnInterstitialShowFailed;  ///< the SDK's message
    Event<> OnInterstitialOpened;
    Event<> OnInterstitialClosed;
    Event<bool> OnRewardedAvailabilityChanged;
    Event<> OnRewardedOpened;
    Event<> OnRewardedClicked;
    Event<> OnRewardGranted;
    Event<std::string> OnRewardedShowFailed;  ///< the SDK's message
    Event<> OnRewardedClosed;

protected:
    void SetAdShowing(bool showing) {
        if (adShowing == showing) return;
        adShowing = showing;
        OnAdShowingChanged.Raise(showing);
    }

private:
    bool adShowing = false;
};

}  // namespace tethrix::platform
