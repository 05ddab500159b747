#pragma once
// Decides when an interstitial may be shown: after a first pause from start,
// after a pause following each advertisement, and only when the mediation has
// one ready. Every request hands control back through its callback exactly
// once, whether an advertisement ran or not. Also carries the rewarded-video
// and banner channels. Lives on the services object; the first one created is
// the instance, and the shared state is its state.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

#include <functional>
#include <string>

namespace tethrix {

class MyAdsManager : public platform::Component {
public:
    using InterstitialCallback = std::function<void()>;
    using RewardedCallback = std::function<void(bool)>;

    /// The first manager created, or null.
    static MyAdsManager* Instance() { return instance.Get(); }

    static inline platform::Event<> BannerShowAction;
    static inline platform::Event<> BannerHideAction;
    static inline platform::Event<std::string> InterstitialShowAction;  ///< placement name
    static inline platform::Event<bool> OnRewardedLoaded;               ///< rewarded availability
    static inline platform::Event<std::string> RewardedShowAction;      ///< placement name

    // Interstitial channel.
    /// Shows an interstitial when one is ready and the pause is over; `interstitialClosed`
    /// (may be empty) then runs when it closes, otherwise at once. Ignored while an
    /// advertisement is showing: the callback of the showing one runs on its closing.
    static void InterstitialShow(InterstitialCallback interstitialClosed, const std::string& placeName);
    /// The mediation has an interstitial ready.
    static void InterstitialLoaded();
    /// The bridge tried to show; `result` tells whether the advertisement is on screen.
    static void InterstitialShowFeedback(bool result, const std::string& placeName, const std::string& mediatorName);
    /// The advertisement closed or could not be shown: the caller goes on, a new pause starts.
    void InterstitialClosed();
    /// The mediation reports an error while showing.
    void FailedToShow(const std::string& errorCode);

    // Rewarded channel.
    static void RewardedLoaded(bool loaded);
    /// Subscribes `listener` to OnRewardedLoaded, calling it with true at once when a video is available.
    template <class O>
    static void RewardedEnable(O* listener, void (O::*fn)(bool)) {
        if (shared._isRewardedLoaded) (listener->*fn)(true);
        OnRewardedLoaded.Add(listener, fn);
    }
    template <class O>
    static void RewardedDisable(O* listener, void (O::*fn)(bool)) {
        OnRewardedLoaded.Remove(listener, fn);
    }
    /// Shows a rewarded video; `rewardedClosed` gets whether the reward was granted
    /// (false at once when none can be shown).
    static void RewardedShow(RewardedCallback rewardedClosed, const std::string& placeName);
    static void RewardedShowFeedback(bool available, const std::string& placeName, const std::string& mediatorName);
    void RewardedClosed(bool available, const std::string& placeName);
    static void RewardedReward() { shared._gotReward = true; }
    static void RewardedClicked() { shared._rewardedClicked = true; }

    // Banner channel.
    static void BannerShow() { BannerShowAction.Raise(); }
    static void BannerHide() { BannerHideAction.Raise(); }

    static bool IsShowingAds() { return shared._isShowingAds; }
    static bool IsInterstitialTimerOver() { return shared._interstitialTimerOver; }

    float interstitialFirstTimer = 60;  ///< seconds from start until the first interstitial may show
    float interstitialLoopTimer = 40;   ///< seconds after an advertisement closed until the next may show
    bool interstitialAutoShow = false;  ///< show an interstitial by itself whenever a pause runs out

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    struct Shared {
        bool _isInterstitialLoaded = false;
        bool _isRewardedLoaded = false;
        InterstitialCallback _interstitialClosed;
        RewardedCallback _rewardedClosed;
        bool _isShowingAds = false;
        bool _interstitialTimerOver = false;
        bool _gotReward = false;
        bool _rewardedClicked = false;
    };

    bool IsInstance() const { return instance.Get() == this; }
    void RestartInterstitialTimer(float seconds);
    platform::FrameTask InterstitialTimer(float seconds);
    static void ReportAdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                               const std::string& result);

    static inline platform::Handle<MyAdsManager> instance;
    static Shared shared;
};

}  // namespace tethrix
