#include "core/CoreTypes.h"
#include "core/GameConfig.h"
#include "flow/FlowTypes.h"
#include "flow/GameLoop.h"
#include "flow/LoadSystem.h"
#include "platform/ads/AdMediationSettings.h"
#include "platform/ads/AdsTypes.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/prefs/Preferences.h"
#include "services/MyAdsManager.h"
#include "services/ServicesTypes.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

std::string ContentFolder() {
    // An environment variable takes precedence over the folder compiled in, so the same binary can
    // check another content tree.
    const char* fromEnvironment = std::getenv("TETHRIX_CONTENT");
    return fromEnvironment ? fromEnvironment : GAME_CONTENT_DIR;
}

class StartupContentTest : public TestWorld {
protected:
    // The comma operator inside the extra parentheses registers all types before the provider is
    // constructed, then passes on only the folder. Without those parentheses the two would be
    // separate constructor arguments.
    StartupContentTest() : scenes((ComponentRegistry::Instance().RegisterAll({RegisterContentTypes, RegisterCoreTypes,
                                                                              RegisterFlowTypes, RegisterServicesTypes,
                                                                              RegisterAdsTypes}),
                                   ContentFolder())) {
        world.AddSubsystem<Preferences>(PreferencesStore());
        world.SetSceneProvider(&scenes);
    }
    ContentSceneProvider scenes;
};

TEST_F(StartupContentTest, TheStartUpSceneLoadsTheFirstLevelAndKeepsItsServices) {
    ASSERT_TRUE(scenes.Open());
    ASSERT_TRUE(world.LoadSceneNow(0));
    Step();
    EXPECT_EQ(world.ActiveSceneName(), "level01");
    EXPECT_NE(MyAdsManager::Instance(), nullptr);
    EXPECT_TRUE(world.FindObject("Services")->IsPersistent());
    EXPECT_TRUE(world.FindObject("LoadSystem")->IsPersistent());
    GameLoop::Instance().StartGame();
    EXPECT_TRUE(log.Contains("Analytics - LevelStart: currentLevel: 1 levelName: level01 totalLevelsPlayed: 1 "
                             "levelLoop: 1 levelDiff: easy levelRandom: False"));
    // Asking for the loop above must not have created an object of this name.
    EXPECT_EQ(world.FindObject("[SINGLETON]GameLoop"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

TEST_F(StartupContentTest, WinsWalkTheBuildListWithEveryFourthLevelABossScene) {
    ASSERT_TRUE(scenes.Open());
    ASSERT_TRUE(world.LoadSceneNow(0));
    Step();
    // The boss index saved in the scene has to agree with the build list. If the two drift apart,
    // the sequence below means nothing, so the test stops here.
    ASSERT_EQ(LoadSystem::Instance().startBossFightIndex, scenes.FirstBossIndex());
    std::vector<std::string> played;
    for (int level = 1; level <= 12; ++level) {
        // Recorded before the win, so the scene loaded after level 12 is not in the list. Two boss
        // scenes serve levels 4, 8 and 12, which brings boss01 back at the end.
        played.push_back(world.ActiveSceneName());
        LoadSystem::Instance().CalculateNextLevel();
        LoadSystem::Instance().ReloadScene();
        Step();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"level01", "level02", "level03", "boss01", "level01", "level02",
                                                "level03", "boss02", "level01", "level02", "level03", "boss01"}));
}

TEST_F(StartupContentTest, TheConfigurationAssetsRead) {
    std::vector<ContentError> errors;
    auto game = scenes.Library().LoadAsset<GameConfig>("config/game.json", errors);
    auto ads = scenes.Library().LoadAsset<AdMediationSettings>("config/ads.json", errors);
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    // Stops before either pointer is dereferenced if an asset could not be read.
    ASSERT_TRUE(game && ads);
    // These values have exact float representations, so plain equality works.
    EXPECT_EQ(game->TossObjectSpeed(), 1.5f);
    EXPECT_EQ(game->BossTossObjectSpeed(), 4.5f);
    EXPECT_EQ(game->RopeBreakDistance(), 24.0f);
    EXPECT_TRUE(ads->appKey.empty());
    EXPECT_GT(ads->adDuration, 0.0f);
}

}  // namespace
