/*
 * Checks the rules for showing advertisements against a fake SDK, with game time moved on by
 * stepping frames. Requests enter through the static calls of MyAdsManager; the tests then play
 * the SDK's part on the ads object by making an advertisement ready, closing it or failing it. The
 * common thread is that an accepted request gets its callback once, whichever way the showing
 * ends, and that a new pause follows. Results are read from the callback counts, the ads shown and
 * the log.
 */
#include "services/ServicesFixture.h"

#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::ServicesFixture;

namespace {

// The SDK is initialised before the services are made, the reverse of the first lifetime test
// below. The banner request must come in both orders.
class MyAdsManagerTest : public ServicesFixture {
protected:
    MyAdsManagerTest() {
        ads->Initialize();
        MakeServices();
    }
    /// A request with a callback that counts its calls in `calls[tag]`.
    void Request(int tag) {
        // The tag is an index into calls, which has four entries, so it must be between 0 and 3.
        MyAdsManager::InterstitialShow([this, tag] { ++calls[static_cast<std::size_t>(tag)]; }, "default");
    }
    std::vector<int> calls = std::vector<int>(4, 0);
};

TEST_F(MyAdsManagerTest, ARequestBeforeTheFirstPauseEndsRunsTheCallbackAtOnceWithoutAnAdvertisement) {
    ads->ReadyInterstitial();
    // An advertisement is ready, but ten seconds are short of the first pause of sixty, so the
    // caller is let through without one.
    StepSeconds(10);
    Request(0);
    EXPECT_EQ(calls[0], 1);
    EXPECT_TRUE(ads->interstitialsShown.empty());
    EXPECT_TRUE(log.Contains("[MyAds] InterstitialShow isShowingAds - False interstitialTimerOver - False"));
}

TEST_F(MyAdsManagerTest, TheFirstPauseLastsSixtySecondsOfGameTime) {
    StepSeconds(59.9f);
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
    // 59.9 s and 60.1 s lie on either side of the limit.
    StepSeconds(0.2f);
    EXPECT_TRUE(MyAdsManager::IsInterstitialTimerOver());
}

TEST_F(MyAdsManagerTest, AnAdvertisementAfterThePauseHandsBackOnClosingThenAFortySecondPauseFollows) {
    ads->ReadyInterstitial();
    StepSeconds(65);
    Request(0);
    EXPECT_EQ(ads->interstitialsShown, (std::vector<std::string>{"default"}));
    EXPECT_TRUE(MyAdsManager::IsShowingAds());
    EXPECT_EQ(calls[0], 0);
    // The advertisement stays open for a while, and the callback must wait for the closing.
    StepSeconds(3);
    ads->CloseInterstitial();
    EXPECT_EQ(calls[0], 1);
    EXPECT_FALSE(MyAdsManager::IsShowingAds());

    ads->ReadyInterstitial();
    StepSeconds(20);
    // Twenty seconds after closing is inside the forty-second pause. The request is answered at
    // once and does not start the pause again, or the next one at 40.1 s would come too early.
    Request(1);
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(ads->interstitialsShown.size(), 1u);
    StepSeconds(20.1f);
    Request(2);
    EXPECT_EQ(ads->interstitialsShown.size(), 2u);
    EXPECT_EQ(calls[2], 0);
    EXPECT_EQ(calls[0], 1);
}

TEST_F(MyAdsManagerTest, RequestsWhileAnAdvertisementShowsAreIgnoredAndOnlyItsOwnCallbackRunsOnce) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    Request(0);
    // These two are dropped, not queued: their callbacks run neither now nor when the
    // advertisement closes.
    Request(1);
    Request(2);
    ads->CloseInterstitial();
    // A repeated closing report finds no callback left to run.
    ads->CloseInterstitial();
    EXPECT_EQ(calls, (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(MyAdsManagerTest, AnInterstitialGoneAtTheMomentOfShowingHandsBackAtOnceAndRestartsThePause) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    // Taken away after the pause has ended, so the request passes the timer check and fails only
    // at the showing itself.
    ads->SetInterstitialAvailable(false);
    Request(0);
    EXPECT_EQ(calls[0], 1);
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
    EXPECT_TRUE(log.Contains("[MyPelio] InterstitialShowFeedback - isReady False"));
    EXPECT_TRUE(log.Contains("Ads Event: video_ads_available interstitial default True"));
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
    // The new pause is the forty-second one: still running at 39.9 s, over at 40.1 s.
    StepSeconds(39.9f);
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
    StepSeconds(0.2f);
    EXPECT_TRUE(MyAdsManager::IsInterstitialTimerOver());
}

TEST_F(MyAdsManagerTest, AFailureToShowReportedByTheSdkStillHandsBackOnce) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    Request(0);
    ads->FailInterstitialShow("renderer lost");
    EXPECT_EQ(calls[0], 1);
    EXPECT_TRUE(log.Contains("OnInterstitialAdShowFailedEvent renderer lost"));
    // A closing report after the failure must not run the callback a second time.
    ads->CloseInterstitial();
    EXPECT_EQ(calls[0], 1);
}

TEST_F(MyAdsManagerTest, AnErrorReportedWhileShowingHandsBackAndStartsANewPause) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    Request(0);
    // Reported straight to the manager, not through the fake SDK as in the test above.
    Ads().FailedToShow("error 509");
    EXPECT_EQ(calls[0], 1);
    EXPECT_TRUE(log.Contains("[MyAds] error 509"));
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
}

TEST_F(MyAdsManagerTest, ARequestMadeFromInsideTheClosingCallbackIsAnsweredAtOnce) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    // By the time the outer callback runs, the showing state must already be cleared and the new
    // pause begun. Otherwise the inner request would be ignored and calls[1] would stay 0.
    MyAdsManager::InterstitialShow([this] { Request(1); }, "default");
    ads->ReadyInterstitial();
    ads->CloseInterstitial();
    EXPECT_EQ(calls[1], 1);
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
}

TEST_F(MyAdsManagerTest, AShownAdvertisementIsReportedAsAvailableStartedAndWatched) {
    ads->ReadyInterstitial();
    StepSeconds(61);
    // Drops the lines logged so far, so that the exact comparison covers this one request.
    log.Clear();
    Request(0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[MyAds] InterstitialShow isShowingAds - False interstitialTimerOver - True",
                               "[MyPelio] InterstitialShowFeedback - isReady True",
                               "Ads Event: video_ads_available interstitial default True",
                               "Ads Event: video_ads_started interstitial default True",
                               "Ads Event: video_ads_watch interstitial default True",
                           }));
}

TEST_F(MyAdsManagerTest, AutoShowOpensAnInterstitialWhenThePauseRunsOut) {
    Ads().interstitialAutoShow = true;
    ads->ReadyInterstitial();
    // No request is made in this test; the end of the sixty-second pause has to open the
    // advertisement.
    StepSeconds(61);
    EXPECT_EQ(ads->interstitialsShown, (std::vector<std::string>{"default"}));
}

TEST_F(MyAdsManagerTest, AnAutoShowTheSdkCannotServeStartsTheNextPauseFromInsideTheTimer) {
    Ads().interstitialAutoShow = true;
    ads->ReadyInterstitial();
    ads->SetInterstitialAvailable(false);
    // The first pause ends at 60 s with nothing to show, so the next one begins there and ends at
    // about 100 s. It is still running at 61 s, and the forty seconds further down reach 101 s.
    StepSeconds(61);
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
    ads->ReadyInterstitial();
    StepSeconds(40);
    EXPECT_EQ(ads->interstitialsShown, (std::vector<std::string>{"default"}));
}

TEST_F(MyAdsManagerTest, ARewardedVideoReportsWhetherTheRewardWasGranted) {
    std::vector<bool> results;
    auto show = [&] { MyAdsManager::RewardedShow([&](bool got) { results.push_back(got); }, "bonus"); };
    // Nothing is available yet, so this reports false at once and leaves no entry in
    // rewardedShown. That is why there are three results but two showings.
    show();
    ads->SetRewardedAvailable(true);
    show();
    ads->GrantReward();
    ads->CloseRewarded();
    ads->SetRewardedAvailable(true);
    show();
    // Closed without a granted reward, so the result is false. The grant from the showing before
    // must not carry over.
    ads->CloseRewarded();
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ads->rewardedShown, (std::vector<std::string>{"bonus", "bonus"}));
    EXPECT_FALSE(MyAdsManager::IsInterstitialTimerOver());
}

struct RewardListener : Component {
    std::vector<bool> heard;
    void OnRewarded(bool available) { heard.push_back(available); }
};

TEST_F(MyAdsManagerTest, ARewardedListenerHearsTheCurrentAvailabilityAtOnceAndThenEachChange) {
    ads->SetRewardedAvailable(true);
    auto* listener = Make("button")->AddComponent<RewardListener>();
    // Enabling calls the listener at once with the present state, which is the first true in the
    // list. The false is the change that follows, and the last change comes after disabling and is
    // not heard.
    MyAdsManager::RewardedEnable(listener, &RewardListener::OnRewarded);
    ads->SetRewardedAvailable(false);
    MyAdsManager::RewardedDisable(listener, &RewardListener::OnRewarded);
    ads->SetRewardedAvailable(true);
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

TEST_F(MyAdsManagerTest, BannerRequestsGoThroughTheBridge) {
    // The request was already made while the fixture was set up, without any call to BannerShow().
    EXPECT_EQ(ads->bannerRequests, (std::vector<BannerPosition>{BannerPosition::Bottom}));
    MyAdsManager::BannerShow();
    EXPECT_TRUE(ads->bannerVisible);
    MyAdsManager::BannerHide();
    EXPECT_FALSE(ads->bannerVisible);
}

class ServicesLifetimeTest : public ServicesFixture {};

TEST_F(ServicesLifetimeTest, TheBridgeAsksForABannerOnceTheSdkIsInitialised) {
    MakeServices();
    // The services alone must not ask for a banner; the request waits for the SDK.
    EXPECT_TRUE(ads->bannerRequests.empty());
    ads->Initialize();
    EXPECT_EQ(ads->bannerRequests, (std::vector<BannerPosition>{BannerPosition::Bottom}));
}

TEST_F(ServicesLifetimeTest, ALaterCopyOfTheServicesObjectRemovesItselfAndTheFirstSurvivesSceneLoads) {
    MakeServices();
    EXPECT_TRUE(services->IsPersistent());
    MyAdsManager* first = MyAdsManager::Instance();
    SceneObject* copy = MakeServicesObject();
    EXPECT_FALSE(copy->ActiveSelf());
    // The copy is switched off at once, but its removal is checked only after a frame has passed.
    Step();
    EXPECT_EQ(world.FindAll<MyAdsManager>(true).size(), 1u);
    EXPECT_EQ(MyAdsManager::Instance(), first);
    // One subscriber shows that the copy left no handler behind; a second one would answer each
    // request twice.
    EXPECT_EQ(MyAdsManager::InterstitialShowAction.Count(), 1);
}

}  // namespace
