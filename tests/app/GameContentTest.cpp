// The bundled content played in-process through the whole engine, as the app runs it.

#include "app/GameTypes.h"
#include "core/GameConfig.h"
#include "flow/GameLoop.h"
#include "flow/LoadSystem.h"
#include "platform/ads/AdMediationSettings.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/engine/Engine.h"
#include "services/MyAdsManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

class GameContentTest : public ::testing::Test {
protected:
    GameContentTest() {
        EngineOptions options;
        options.contentDir = GAME_CONTENT_DIR;
        options.registerGame = {app::RegisterGameTypes};
        std::string error;
        engine = Engine::Create(options, error);
        EXPECT_TRUE(engine) << error;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    World& world() { return engine->GetWorld(); }
    ContentSceneProvider& scenes() { return engine->Scenes(); }

    tethrix::testing::LogCapture log;
    std::unique_ptr<Engine> engine;
};

TEST_F(GameContentTest, TheStartUpSceneLoadsTheFirstLevelAndKeepsItsServices) {
    ASSERT_TRUE(engine->Boot());
    Step();
    EXPECT_EQ(world().ActiveSceneName(), "level01");
    EXPECT_NE(MyAdsManager::Instance(), nullptr);
    EXPECT_TRUE(world().FindObject("Services")->IsPersistent());
    EXPECT_TRUE(world().FindObject("LoadSystem")->IsPersistent());
    GameLoop::Instance().StartGame();
    EXPECT_TRUE(log.Contains("Analytics - LevelStart: currentLevel: 1 levelName: level01 totalLevelsPlayed: 1 "
                             "levelLoop: 1 levelDiff: easy levelRandom: False"));
    EXPECT_EQ(world().FindObject("[SINGLETON]GameLoop"), nullptr);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

TEST_F(GameContentTest, WinsWalkTheBuildListWithEveryFourthLevelABossScene) {
    ASSERT_TRUE(engine->Boot());
    Step();
    ASSERT_EQ(LoadSystem::Instance().startBossFightIndex, scenes().FirstBossIndex());
    std::vector<std::string> played;
    for (int level = 1; level <= 12; ++level) {
        played.push_back(world().ActiveSceneName());
        LoadSystem::Instance().CalculateNextLevel();
        LoadSystem::Instance().ReloadScene();
        Step();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"level01", "level02", "level03", "boss01", "level01", "level02",
                                                "level03", "boss02", "level01", "level02", "level03", "boss01"}));
}

TEST_F(GameContentTest, TheConfigurationAssetsRead) {
    std::vector<ContentError> errors;
    auto game = scenes().Library().LoadAsset<GameConfig>("config/game.json", errors);
    auto ads = scenes().Library().LoadAsset<AdMediationSettings>("config/ads.json", errors);
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(game && ads);
    EXPECT_EQ(game->TossObjectSpeed(), 1.5f);
    EXPECT_EQ(game->BossTossObjectSpeed(), 4.5f);
    EXPECT_EQ(game->RopeBreakDistance(), 24.0f);
    EXPECT_TRUE(ads->appKey.empty());
    EXPECT_GT(ads->adDuration, 0.0f);
}

}  // namespace
