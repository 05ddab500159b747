/*
 * Runs interstitials and rewarded videos over one shared showing flag and one shared pause. A show
 * request stores the caller's callback, sets the flag and raises an action; the listener answers
 * through the matching feedback method. Closing takes the callback out, resets the flags, restarts
 * the pause and only then calls back. The state is static, but the pause is a task on the
 * component, so closing needs a live instance while requesting does not.
 */
#include "services/MyAdsManager.h"

#include "platform/ads/NetworkReachability.h"
#include "platform/log/Log.h"
#include "services/LogText.h"
#include "services/MyAnalyticsManager.h"

#include <utility>

namespace tethrix {

using platform::Log;
using platform::Format;

MyAdsManager::Shared MyAdsManager::shared;

void MyAdsManager::OnCreate() {
    // A later manager leaves both the instance and the shared state as they are.
    if (instance) return;
    instance = this;
    // A new first manager is a new run of the app: nothing of an earlier one carries over.
    shared = Shared{};
}

void MyAdsManager::OnStart() {
    // Another manager's timer would set the shared flag after its own pause and cut the instance's
    // pause short.
    if (IsInstance()) RestartInterstitialTimer(interstitialFirstTimer);
}

void MyAdsManager::RestartInterstitialTimer(float seconds) {
    // One pause runs at a time: a closing during a running pause starts the wait over instead of
    // adding a second timer.
    StopAllTasks();
    StartTask(InterstitialTimer(seconds));
}

platform::FrameTask MyAdsManager::InterstitialTimer(float seconds) {
    co_await platform::WaitSeconds{seconds};
    shared._interstitialTimerOver = true;
    if (interstitialAutoShow) InterstitialShow(nullptr, "default");
}

void MyAdsManager::InterstitialShow(InterstitialCallback interstitialClosed, const std::string& placeName) {
    Log::Info(Format("[MyAds] InterstitialShow isShowingAds - {0} interstitialTimerOver - {1}",
                     BoolText(shared._isShowingAds), BoolText(shared._interstitialTimerOver)));
    if (shared._isShowingAds) return;
    if (shared._isInterstitialLoaded && shared._interstitialTimerOver) {
        // Everything is stored before the event is raised, because a listener can answer inside
        // Raise. A failed show then reaches InterstitialClosed at once, which must find the
        // callback and have the last word on the showing flag.
        shared._interstitialClosed = std::move(interstitialClosed);
        shared._isShowingAds = true;
        shared._isInterstitialLoaded = false;
        InterstitialShowAction.Raise(placeName);
        return;
    }
    // Nothing ready or the pause still running: the caller goes on within this call, and neither
    // the flags nor the timer change.
    if (interstitialClosed) interstitialClosed();
}

void MyAdsManager::InterstitialLoaded() {
    Log::Info("[MyAds] InterstitialLoaded");
    shared._isInterstitialLoaded = true;
}

// A true result leaves the showing flag set until the closing arrives. A false one closes here, so
// the caller's callback has already run when the not_available event is reported.
void MyAdsManager::InterstitialShowFeedback(bool result, const std::string& placeName, const std::string& mediatorName) {
    Log::Info(Format("[{0}] InterstitialShowFeedback - isReady {1}", mediatorName, BoolText(result)));
    if (result) {
        ReportAdsEvent("video_ads_available", "interstitial", placeName, "success");
        ReportAdsEvent("video_ads_started", "interstitial", placeName, "success");
        ReportAdsEvent("video_ads_watch", "interstitial", placeName, "success");
        return;
    }
    if (MyAdsManager* manager = Instance()) manager->InterstitialClosed();
    ReportAdsEvent("video_ads_available", "interstitial", placeName, "not_available");
}

void MyAdsManager::InterstitialClosed() {
    Log::Info("[MyAds] InterstitialClosed");
    // The state is settled before the caller goes on, so a request made from
    // inside the callback meets the new pause instead of a showing advertisement.
    InterstitialCallback callback = std::exchange(shared._interstitialClosed, nullptr);
    shared._isShowingAds = false;
    shared._interstitialTimerOver = false;
    RestartInterstitialTimer(interstitialLoopTimer);
    if (callback) callback();
}

void MyAdsManager::FailedToShow(const std::string& errorCode) {
    // The stored callback tells which kind of advertisement failed, with the interstitial checked
    // first. With neither stored, clearing the flag is all that happens.
    shared._isShowingAds = false;
    Log::Info("[MyAds] " + errorCode);
    // Whoever waits on the failed advertisement still gets control back.
    if (shared._interstitialClosed)
        InterstitialClosed();
    else if (shared._rewardedClosed)
        RewardedClosed(false, "");
}

void MyAdsManager::RewardedLoaded(bool loaded) {
    Log::Info(Format("[MyAds] RewardedLoaded() - {0}", BoolText(loaded)));
    shared._isRewardedLoaded = loaded;
    OnRewardedLoaded.Raise(loaded);
}

void MyAdsManager::RewardedShow(RewardedCallback rewardedClosed, const std::string& placeName) {
    Log::Info(Format("[MyAds] RewardedShow isShowingAds = {0} _isRewardedLoaded = {1}", BoolText(shared._isShowingAds),
                     BoolText(shared._isRewardedLoaded)));
    // A refused request gets its false directly and is not stored, so the callback of a video
    // already showing is not overwritten.
    if (shared._isShowingAds || !shared._isRewardedLoaded) {
        if (rewardedClosed) rewardedClosed(false);
        return;
    }
    shared._rewardedClosed = std::move(rewardedClosed);
    Log::Info(Format("[MyAds] RewardedShowAction(placeName = {0})", placeName));
    shared._isShowingAds = true;
    // Availability is used up by the request and returns only with the next RewardedLoaded(true).
    shared._isRewardedLoaded = false;
    RewardedShowAction.Raise(placeName);
}

void MyAdsManager::RewardedShowFeedback(bool available, const std::string& placeName, const std::string& mediatorName) {
    Log::Info(Format("[{0}] RewardedShowFeedback - isReady {1}", mediatorName, BoolText(available)));
    // The watch event is missing here on purpose of order: a video counts as watched in
    // RewardedClosed, once it has ended.
    if (available) {
        ReportAdsEvent("video_ads_available", "rewarded", placeName, "success");
        ReportAdsEvent("video_ads_started", "rewarded", placeName, "success");
        return;
    }
    if (MyAdsManager* manager = Instance()) manager->RewardedClosed(false, placeName);
    ReportAdsEvent("video_ads_available", "rewarded", placeName, "not_available");
}

// `available` says that a video was shown to its closing and only decides the watch event. Whether
// the reward was earned comes from the flag RewardedReward set earlier.
void MyAdsManager::RewardedClosed(bool available, const std::string& placeName) {
    Log::Info("[MyAds] RewardedClosed");
    if (available) ReportAdsEvent("video_ads_watch", "rewarded", placeName, "success");
    RewardedCallback callback = std::exchange(shared._rewardedClosed, nullptr);
    // Copied and reset before the callback runs, so a video requested from inside it starts
    // without the old reward.
    bool gotReward = shared._gotReward;
    shared._gotReward = false;
    shared._rewardedClicked = false;
    shared._isShowingAds = false;
    // A rewarded video pushes back the next interstitial too: with a loop pause of 40, one closing
    // at second 100 keeps interstitials away until about second 140.
    shared._interstitialTimerOver = false;
    RestartInterstitialTimer(interstitialLoopTimer);
    if (callback) callback(gotReward);
    OnRewardedLoaded.Raise(false);
}

void MyAdsManager::ReportAdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                                  const std::string& result) {
    bool connection = platform::NetworkReachability::Current() != platform::InternetReachability::NotReachable;
    MyAnalyticsManager::AdsEvent(name, adType, placement, result, connection);
}

}  // namespace tethrix
