/*
 * Runs a simulated ad service against stepped world time and checks that its events come after the
 * set delays and in the right order. Handlers write events into a trace that the tests compare
 * whole, so an extra or misplaced event fails too. The last test covers a double that uses no
 * clock: it moves on only when the test calls it.
 */
#include "platform/ads/AdMediationDouble.h"
#include "platform/ads/StandInAdMediation.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class StandInAdMediationTest : public TestWorld {
protected:
    StandInAdMediationTest() {
        AdMediationSettings settings;
        // The delays add up: an interstitial is ready at 0.5 + 2.0 = 2.5 s and a rewarded video at
        // 0.5 + 3.0 = 3.5 s.
        settings.initializeDelay = 0.5f;
        settings.interstitialReadyDelay = 2.0f;
        settings.rewardedReadyDelay = 3.0f;
        settings.adDuration = 4.0f;
        ads = &world.AddSubsystem<StandInAdMediation>(settings);
        // Subscribed before the first step, so that the trace has the events from the start.
        ads->OnInitialized.Add([this] { trace.push_back("initialized"); });
        ads->OnInterstitialReady.Add([this] { trace.push_back("ready"); });
        ads->OnInterstitialOpened.Add([this] { trace.push_back("opened"); });
        ads->OnInterstitialClosed.Add([this] { trace.push_back("closed"); });
        ads->OnInterstitialShowFailed.Add([this](std::string m) { trace.push_back("failed: " + m); });
        ads->OnAdShowingChanged.Add([this](bool on) { trace.push_back(on ? "panel on" : "panel off"); });
    }
    StandInAdMediation* ads = nullptr;
    std::vector<std::string> trace;
};

TEST_F(StandInAdMediationTest, InitialisesThenHasAnInterstitialReadyAfterTheDelay) {
    EXPECT_FALSE(ads->IsInitialized());
    StepSeconds(0.6f);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    // Now at 2.4 s, just short of 2.5 s. The next wait reaches 2.7 s.
    StepSeconds(1.8f);
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    StepSeconds(0.3f);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    EXPECT_EQ(trace, (std::vector<std::string>{"initialized", "ready"}));
}

TEST_F(StandInAdMediationTest, AShownInterstitialCoversTheScreenForItsDurationThenClosesAndReloads) {
    StepSeconds(3);
    // Drops the startup events, so that the trace holds only those of the showing.
    trace.clear();
    ads->ShowInterstitial("default");
    EXPECT_TRUE(ads->IsAdShowing());
    // Showing uses up the loaded ad, so another has to load before the next showing.
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    StepSeconds(3.9f);
    EXPECT_TRUE(ads->IsAdShowing());
    StepSeconds(0.2f);
    EXPECT_FALSE(ads->IsAdShowing());
    // The panel change comes before its event both times, so a handler of "opened" or "closed"
    // finds the panel already switched.
    EXPECT_EQ(trace, (std::vector<std::string>{"panel on", "opened", "panel off", "closed"}));
    // Longer than the ready delay of 2.0 s, even when that is counted from the closing.
    StepSeconds(2.1f);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
}

TEST_F(StandInAdMediationTest, ShowingWithNothingReadyReportsAFailure) {
    // Nothing has been stepped, so no ad can be ready. The failure is reported within the call and
    // the panel stays off.
    ads->ShowInterstitial("default");
    EXPECT_EQ(trace, (std::vector<std::string>{"failed: no interstitial ready"}));
    EXPECT_FALSE(ads->IsAdShowing());
}

TEST_F(StandInAdMediationTest, ABannerRequestedBeforeInitialisationLoadsOnceInitialised) {
    int loaded = 0;
    ads->OnBannerLoaded.Add([&] { ++loaded; });
    // The request is kept rather than refused, and is met once the 0.5 s of initialisation are
    // over.
    ads->LoadBanner(BannerPosition::Bottom);
    EXPECT_EQ(loaded, 0);
    StepSeconds(0.6f);
    EXPECT_EQ(loaded, 1);
    ads->ShowBanner();
    EXPECT_TRUE(ads->IsBannerVisible());
    ads->HideBanner();
    EXPECT_FALSE(ads->IsBannerVisible());
}

TEST_F(StandInAdMediationTest, ARewardedVideoGrantsItsRewardBeforeClosing) {
    std::vector<std::string> rewarded;
    ads->OnRewardGranted.Add([&] { rewarded.push_back("reward"); });
    ads->OnRewardedClosed.Add([&] { rewarded.push_back("closed"); });
    StepSeconds(3.6f);
    ASSERT_TRUE(ads->IsRewardedAvailable());
    ads->ShowRewarded("bonus");
    StepSeconds(4.1f);
    // With the reward first, a handler of the closing can already tell whether it was earned.
    EXPECT_EQ(rewarded, (std::vector<std::string>{"reward", "closed"}));
}

TEST(AdMediationDouble, AnswersOnlyOnCue) {
    AdMediationDouble ads;
    std::vector<std::string> trace;
    ads.OnInterstitialReady.Add([&] { trace.push_back("ready"); });
    ads.OnInterstitialOpened.Add([&] { trace.push_back("opened"); });
    ads.OnInterstitialClosed.Add([&] { trace.push_back("closed"); });
    // Nothing is ready yet, so this call leaves no event and is not listed in interstitialsShown.
    // Only the second showing is.
    ads.ShowInterstitial("default");
    ads.ReadyInterstitial();
    ads.ShowInterstitial("default");
    EXPECT_TRUE(ads.IsAdShowing());
    ads.CloseInterstitial();
    EXPECT_EQ(trace, (std::vector<std::string>{"ready", "opened", "closed"}));
    EXPECT_EQ(ads.interstitialsShown, (std::vector<std::string>{"default"}));
}

}  // namespace
