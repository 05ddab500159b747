/*
 * Passes show requests from the ads manager's static events to the mediation SDK, and SDK events
 * back to the manager. The SDK side is connected in OnCreate and the manager side in OnStart, both
 * only for the first bridge created, so each request gets one answer. A show request is answered
 * with feedback inside the same call; the closing or failure of an accepted one arrives later as
 * an SDK event.
 */
#include "services/MyPelio.h"

#include "platform/ads/AdMediation.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "services/MyAdsManager.h"

namespace tethrix {

using platform::AdMediation;
using platform::Log;

// Looked up on each use and null when the world has no mediation, so callers check the result
// first.
AdMediation* MyPelio::Mediation() const { return GetWorld().GetSubsystem<AdMediation>(); }

void MyPelio::OnCreate() {
    // A second connected bridge would show and answer each request twice.
    if (instance) return;
    instance = this;
    _mediationName = "MyPelio";
    AdMediation* sdk = Mediation();
    // The instance is already set here, so OnStart still connects the requests; each show request
    // then gets a negative feedback instead of none.
    if (!sdk) return;
    sdk->OnBannerLoaded.Add(this, &MyPelio::OnBannerLoaded);
    sdk->OnInterstitialReady.Add(this, &MyPelio::OnInterstitialReady);
    sdk->OnInterstitialLoadFailed.Add(this, &MyPelio::OnInterstitialLoadFailed);
    sdk->OnInterstitialShowFailed.Add(this, &MyPelio::OnInterstitialShowFailed);
    sdk->OnInterstitialClosed.Add(this, &MyPelio::OnInterstitialClosed);
    sdk->OnRewardedAvailabilityChanged.Add(this, &MyPelio::OnRewardedAvailabilityChanged);
    sdk->OnRewardedClicked.Add(this, &MyPelio::OnRewardedClicked);
    sdk->OnRewardGranted.Add(this, &MyPelio::OnRewardGranted);
    sdk->OnRewardedShowFailed.Add(this, &MyPelio::OnRewardedShowFailed);
    sdk->OnRewardedClosed.Add(this, &MyPelio::OnRewardedClosed);
    // An SDK that is already initialized may not raise the event again, so the banner is loaded
    // directly in that case.
    if (sdk->IsInitialized())
        LoadBanner();
    else
        sdk->OnInitialized.Add(this, &MyPelio::OnSdkInitialized);
}

void MyPelio::OnStart() {
    if (instance.Get() != this) return;
    MyAdsManager::InterstitialShowAction.Add(this, &MyPelio::InterstitialShow);
    MyAdsManager::RewardedShowAction.Add(this, &MyPelio::RewardedShow);
    MyAdsManager::BannerShowAction.Add(this, &MyPelio::BannerShow);
    MyAdsManager::BannerHideAction.Add(this, &MyPelio::BannerHide);
}

// Needs a mediation and does not check for one: OnCreate calls it after its null check, and the
// other caller is the SDK's own event.
void MyPelio::LoadBanner() { Mediation()->LoadBanner(platform::BannerPosition::Bottom); }

void MyPelio::OnSdkInitialized() { LoadBanner(); }

void MyPelio::InterstitialShow(std::string placeName) {
    AdMediation* sdk = Mediation();
    // Availability is asked afresh, since the manager's loaded flag only records an earlier
    // report. A negative answer makes the manager close the request, so the requester's callback
    // runs before this method returns.
    bool shown = sdk && sdk->IsInterstitialAvailable();
    if (shown) sdk->ShowInterstitial(placeName);
    MyAdsManager::InterstitialShowFeedback(shown, placeName, _mediationName);
}

void MyPelio::RewardedShow(std::string placeName) {
    // The SDK's closing and failure events carry no placement name, so it is kept for them, and
    // set before the show in case one arrives during that call.
    _rewardedCurrentName = placeName;
    AdMediation* sdk = Mediation();
    bool shown = sdk && sdk->IsRewardedAvailable();
    if (shown) sdk->ShowRewarded(placeName);
    MyAdsManager::RewardedShowFeedback(shown, placeName, _mediationName);
}

void MyPelio::BannerShow() {
    if (AdMediation* sdk = Mediation()) sdk->ShowBanner();
}

void MyPelio::BannerHide() {
    if (AdMediation* sdk = Mediation()) sdk->HideBanner();
}

void MyPelio::OnBannerLoaded() {
    if (bannerAutoShow) BannerShow();
}

void MyPelio::OnInterstitialReady() { MyAdsManager::InterstitialLoaded(); }

void MyPelio::OnInterstitialLoadFailed() { Log::Info("OnInterstitialLoadFailedEvent"); }

// A show that fails after it was accepted ends like a normal closing: the requester's callback
// runs and a new pause begins.
void MyPelio::OnInterstitialShowFailed(std::string message) {
    Log::Info("OnInterstitialAdShowFailedEvent " + message);
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->InterstitialClosed();
}

void MyPelio::OnInterstitialClosed() {
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->InterstitialClosed();
}

void MyPelio::OnRewardedAvailabilityChanged(bool available) { MyAdsManager::RewardedLoaded(available); }

void MyPelio::OnRewardedClicked() { MyAdsManager::RewardedClicked(); }

// Only sets a flag; RewardedClosed reads and resets it, so the grant has to arrive before the
// closing event to count for this video.
void MyPelio::OnRewardGranted() { MyAdsManager::RewardedReward(); }

void MyPelio::OnRewardedShowFailed(std::string message) {
    Log::Info("OnRewardedVideoAdShowFailedEven " + message);
    // Passing false keeps the failed video from being reported as watched.
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->RewardedClosed(false, _rewardedCurrentName);
}

void MyPelio::OnRewardedClosed() {
    Log::Info("OnRewardedVideoAdClosedEvent");
    // True means the video ran and closed, not that the reward was granted.
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->RewardedClosed(true, _rewardedCurrentName);
}

}  // namespace tethrix
