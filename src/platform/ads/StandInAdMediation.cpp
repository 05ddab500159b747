/*
 * Plays the part of an ad service on timers alone: LateFrame counts down initialisation, then the
 * load of each slot, then the ad on screen, and raises the matching events. A show call succeeds
 * only with a ready slot and nothing else showing; Finish later frees the screen and starts the
 * reload. Timers move only by the dt passed to LateFrame.
 */
#include "platform/ads/StandInAdMediation.h"

#include "platform/log/Log.h"

#include <utility>

namespace tethrix::platform {

// The delay is read from the settings member because s has already been moved from; settings is
// declared before initializeLeft, so it is filled first.
StandInAdMediation::StandInAdMediation(AdMediationSettings s)
    : settings(std::move(s)), initializeLeft(settings.initializeDelay) {}

void StandInAdMediation::LoadBanner(BannerPosition position) {
    bannerPosition = position;
    bannerRequested = true;
    // Before initialisation the request is only remembered and LateFrame raises the event; a call
    // after loading just moves the banner.
    if (initialized && !bannerLoaded) {
        bannerLoaded = true;
        OnBannerLoaded.Raise();
    }
}

void StandInAdMediation::ShowBanner() {
    // A call before the banner has loaded is dropped, not queued.
    if (bannerLoaded) bannerVisible = true;
}

void StandInAdMediation::HideBanner() { bannerVisible = false; }

void StandInAdMediation::ShowInterstitial(const std::string& placement) {
    if (!interstitial.ready || showing != Showing::Nothing) {
        OnInterstitialShowFailed.Raise("no interstitial ready");
        return;
    }
    Log::Debug(Format("ads stand-in: interstitial at '{0}'", placement));
    interstitial.ready = false;
    showing = Showing::Interstitial;
    showLeft = settings.adDuration;
    SetAdShowing(true);
    OnInterstitialOpened.Raise();
}

void StandInAdMediation::ShowRewarded(const std::string& placement) {
    if (!rewarded.ready || showing != Showing::Nothing) {
        OnRewardedShowFailed.Raise("no rewarded video ready");
        return;
    }
    Log::Debug(Format("ads stand-in: rewarded video at '{0}'", placement));
    rewarded.ready = false;
    OnRewardedAvailabilityChanged.Raise(false);
    showing = Showing::Rewarded;
    showLeft = settings.adDuration;
    SetAdShowing(true);
    OnRewardedOpened.Raise();
}

void StandInAdMediation::Load(Slot& slot, float delay) {
    slot.ready = false;
    slot.loadLeft = delay;
}

void StandInAdMediation::Finish() {
    // The showing state is cleared and the reload started before any event, so a handler already
    // sees the screen free. The reward is raised before the close.
    Showing was = std::exchange(showing, Showing::Nothing);
    SetAdShowing(false);
    if (was == Showing::Interstitial) {
        Load(interstitial, settings.interstitialReadyDelay);
        OnInterstitialClosed.Raise();
    } else {
        Load(rewarded, settings.rewardedReadyDelay);
        OnRewardGranted.Raise();
        OnRewardedClosed.Raise();
    }
}

void StandInAdMediation::LateFrame(float dt) {
    if (!initialized) {
        initializeLeft -= dt;
        if (initializeLeft > 0) return;
        initialized = true;
        Load(interstitial, settings.interstitialReadyDelay);
        Load(rewarded, settings.rewardedReadyDelay);
        OnInitialized.Raise();
        if (bannerRequested && !bannerLoaded) {
            bannerLoaded = true;
            OnBannerLoaded.Raise();
        }
    }
    if (interstitial.loadLeft >= 0) {
        // Ready needs a value below zero: a delay of 1 with steps of 0.5 goes 0.5, 0, -0.5 and is
        // ready on the third step.
        interstitial.loadLeft -= dt;
        if (interstitial.loadLeft < 0) {
            interstitial.ready = true;
            OnInterstitialReady.Raise();
        }
    }
    if (rewarded.loadLeft >= 0) {
        rewarded.loadLeft -= dt;
        if (rewarded.loadLeft < 0) {
            rewarded.ready = true;
            OnRewardedAvailabilityChanged.Raise(true);
        }
    }
    if (showing != Showing::Nothing) {
        showLeft -= dt;
        if (showLeft <= 0) Finish();
    }
}

}  // namespace tethrix::platform
