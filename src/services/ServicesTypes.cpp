/*
 * Pairs each service component class with the name it is registered under, and exposes authored
 * members through a string key and a member pointer.
 */
#include "services/ServicesTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "services/MyPelio.h"
#include "services/ServicesKeepAlive.h"

namespace tethrix {

void RegisterServicesTypes(platform::ComponentRegistry& registry) {
    // The strings are independent of the C++ identifiers: renaming a class or member leaves its
    // key intact, while a changed string no longer matches content written with the old one.
    registry.Component<ServicesKeepAlive>("ServicesKeepAlive");
    registry.Component<MyAdsManager>("MyAdsManager")
        .Field("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer)
        .Field("interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer)
        .Field("interstitialAutoShow", &MyAdsManager::interstitialAutoShow);
    registry.Component<MyPelio>("MyPelio").Field("bannerAutoShow", &MyPelio::bannerAutoShow);
    registry.Component<MyAnalyticsManager>("MyAnalyticsManager");
    registry.Component<LevelLengthTimer>("LevelLengthTimer");
}

}  // namespace tethrix
