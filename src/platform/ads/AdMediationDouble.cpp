/*
 * Plays the ad SDK by hand: shows consume availability and record their placement, and cue methods
 * raise the events the SDK would send. The showing state changes before the matching event, so
 * listeners of that event already read the new IsAdShowing.
 */
#include "platform/ads/AdMediationDouble.h"

namespace tethrix::platform {

void AdMediationDouble::ShowInterstitial(const std::string& placement) {
    if (!interstitialAvailable) {
        OnInterstitialShowFailed.Raise("no interstitial ready");
        return;
    }
    // One ready interstitial serves one show; a second call fails until availability is set again.
    interstitialAvailable = false;
    interstitialsShown.push_back(placement);
    SetAdShowing(true);
    OnInterstitialOpened.Raise();
}

void AdMediationDouble::ShowRewarded(const std::string& placement) {
    if (!rewardedAvailable) {
        OnRewardedShowFailed.Raise("no rewarded video ready");
        return;
    }
    rewardedAvailable = false;
    rewardedShown.push_back(placement);
    SetAdShowing(true);
    OnRewardedOpened.Raise();
}

void AdMediationDouble::Initialize() {
    initialized = true;
    OnInitialized.Raise();
}

void AdMediationDouble::ReadyInterstitial() {
    interstitialAvailable = true;
    OnInterstitialReady.Raise();
}

void AdMediationDouble::CloseInterstitial() {
    SetAdShowing(false);
    OnInterstitialClosed.Raise();
}

void AdMediationDouble::FailInterstitialShow(const std::string& message) {
    // Raises OnAdShowingChanged only if an ad was open.
    SetAdShowing(false);
    OnInterstitialShowFailed.Raise(message);
}

void AdMediationDouble::SetRewardedAvailable(bool available) {
    rewardedAvailable = available;
    OnRewardedAvailabilityChanged.Raise(available);
}

// Closing grants nothing; the reward is a separate cue.
void AdMediationDouble::CloseRewarded() {
    SetAdShowing(false);
    OnRewardedClosed.Raise();
}

void AdMediationDouble::FailRewardedShow(const std::string& message) {
    SetAdShowing(false);
    OnRewardedShowFailed.Raise(message);
}

}  // namespace tethrix::platform
