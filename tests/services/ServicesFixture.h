#pragma once
// A world holding the services object as the start-up scene makes it, with an
// in-memory preferences store, an ad mediation answering on cue and a device
// that reports internet reachability.

#include "platform/ads/AdMediationDouble.h"
#include "platform/ads/NetworkReachability.h"
#include "platform/prefs/Preferences.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "services/MyPelio.h"
#include "services/ServicesKeepAlive.h"
#include "support/TestWorld.h"

namespace tethrix::testing {

class ServicesFixture : public TestWorld {
protected:
    ServicesFixture() {
        platform::NetworkReachability::Override(platform::InternetReachability::ReachableViaLocalAreaNetwork);
        prefs = &world.AddSubsystem<platform::Preferences>(platform::PreferencesStore()).Store();
        ads = &world.AddSubsystem<platform::AdMediationDouble>();
    }
    ~ServicesFixture() override { platform::NetworkReachability::ClearOverride(); }

    /// Builds the services object and runs its first frame.
    void MakeServices() {
        services = MakeServicesObject();
        Step();
    }
    platform::SceneObject* MakeServicesObject() {
        world.BeginConstruction();
        auto* o = Make("Services");
        o->AddComponent<ServicesKeepAlive>();
        o->AddComponent<MyAdsManager>();
        o->AddComponent<MyPelio>();
        o->AddComponent<MyAnalyticsManager>();
        o->AddComponent<LevelLengthTimer>();
        world.EndConstruction();
        return o;
    }
    MyAdsManager& Ads() { return *MyAdsManager::Instance(); }

    platform::PreferencesStore* prefs = nullptr;
    platform::AdMediationDouble* ads = nullptr;
    platform::SceneObject* services = nullptr;
};

}  // namespace tethrix::testing
