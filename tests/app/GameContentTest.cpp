// The bundled content played in-process through the whole engine, as the app runs it.

#include "app/GameTypes.h"
#include "core/GameConfig.h"
#include "enemies/Actor.h"
#include "enemies/Agress.h"
#include "flow/GameLoop.h"
#include "flow/LoadSystem.h"
#include "platform/ads/AdMediationSettings.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "route/AgressorWave.h"
#include "route/FinishWave.h"
#include "route/StartWave.h"
#include "route/WaveController.h"
#include "services/MyAdsManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

// Gives each test its own engine on the bundled content; the test itself calls Boot when it needs
// a scene.
class GameContentTest : public ::testing::Test {
protected:
    GameContentTest() {
        EngineOptions options;
        options.contentDir = GAME_CONTENT_DIR;
        // Registers the game's own types with the engine, so that content can name them.
        options.registerGame = {app::RegisterGameTypes};
        std::string error;
        engine = Engine::Create(options, error);
        // An ASSERT macro returns from its function and does not compile in a constructor, so this
        // has to be an EXPECT.
        EXPECT_TRUE(engine) << error;
    }
    void Step(int frames = 1) {
        // The time step is fixed, so a run does not depend on the machine's speed: Step(60) is one
        // second of game time.
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    World& world() { return engine->GetWorld(); }
    ContentSceneProvider& scenes() { return engine->Scenes(); }

    // Declared before engine, so it exists before the engine is created and, as members are
    // destroyed in reverse order, outlasts it.
    tethrix::testing::LogCapture log;
    std::unique_ptr<Engine> engine;
};

TEST_F(GameContentTest, TheStartUpSceneLoadsTheFirstLevelAndKeepsItsServices) {
    ASSERT_TRUE(engine->Boot());
    Step();
    EXPECT_EQ(world().ActiveSceneName(), "level01");
    EXPECT_NE(MyAdsManager::Instance(), nullptr);
    // The first level is already the active scene here, so finding these objects shows that they
    // came through the scene change.
    EXPECT_TRUE(world().FindObject("Services")->IsPersistent());
    EXPECT_TRUE(world().FindObject("LoadSystem")->IsPersistent());
    GameLoop::Instance().StartGame();
    EXPECT_TRUE(log.Contains("Analytics - LevelStart: currentLevel: 1 levelName: level01 totalLevelsPlayed: 1 "
                             "levelLoop: 1 levelDiff: easy levelRandom: False"));
    EXPECT_EQ(world().FindObject("[SINGLETON]GameLoop"), nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

TEST_F(GameContentTest, WinsWalkTheBuildListWithEveryFourthLevelABossScene) {
    ASSERT_TRUE(engine->Boot());
    Step();
    ASSERT_EQ(LoadSystem::Instance().startBossFightIndex, scenes().FirstBossIndex());
    std::vector<std::string> played;
    // The list holds twelve ordinary levels and four boss scenes, 16 in all. Twenty rounds
    // therefore cover one full cycle and the start of the next: round 17 is level01 again and
    // round 20 is boss01.
    for (int level = 1; level <= 20; ++level) {
        // The name is noted before moving on, so the first entry is the scene that Boot led to.
        played.push_back(world().ActiveSceneName());
        LoadSystem::Instance().CalculateNextLevel();
        LoadSystem::Instance().ReloadScene();
        Step();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"level01", "level02", "level03", "boss01", "level04", "level05",
                                                "level06", "boss02", "level07", "level08", "level09", "boss03",
                                                "level10", "level11", "level12", "boss04", "level01", "level02",
                                                "level03", "boss01"}));
}

// Every level of the build list runs from a start wave through two to five enemy
// waves to its finish, and at each stand point the wave's enemies stand ahead of
// the player, inside the narrow side-to-side view of the portrait camera (a boss
// further off, on its tower).
TEST_F(GameContentTest, EveryLevelLeadsThroughTwoToFiveWavesOfEnemiesInViewToItsFinish) {
    ASSERT_TRUE(engine->Boot());
    Step();
    // This is 16 degrees, about 0.279 radians, which leaves a margin of some 2 degrees inside the
    // view's edge.
    const float halfView = 16.0f * 3.14159265f / 180.0f;  // the camera sees about 18 degrees to either side
    for (int index = 1; index < world().SceneCount(); ++index) {
        ASSERT_TRUE(world().LoadSceneNow(index));
        Step();
        SCOPED_TRACE(world().ActiveSceneName());
        const auto& waves = WaveController::Instance().Waves();
        // Four is a start, two enemy waves and a finish; the limit of seven below allows five
        // enemy waves. Being an ASSERT, it also keeps front() and back() off an empty list.
        ASSERT_GE(waves.size(), 4u);
        EXPECT_TRUE(dynamic_cast<StartWave*>(waves.front().Get()));
        EXPECT_TRUE(dynamic_cast<FinishWave*>(waves.back().Get()));
        EXPECT_LE(waves.size(), 7u);
        // Skips the start and finish waves: with five waves, i runs from 1 to 3.
        for (std::size_t i = 1; i + 1 < waves.size(); ++i) {
            auto* wave = dynamic_cast<AgressorWave*>(waves[i].Get());
            ASSERT_TRUE(wave) << "wave " << i;
            ASSERT_TRUE(wave->WavePoint());
            const Transform& stand = wave->WavePoint()->GetTransform();
            // The stand point's negated up axis serves as the direction the player faces. Its
            // height is dropped, then it is scaled back to length 1, because the angle test below
            // needs unit vectors.
            Vector3 ahead = -stand.Up();
            ahead.y = 0;
            ahead = Normalize(ahead);
            EXPECT_GE(wave->GetAgressorCount(), 1);
            for (const auto& enemy : wave->Agresses()) {
                Vector3 to = enemy->GetTransform().Position() - stand.Position();
                // Distance and angle are measured on the ground plane, so the height of a boss's
                // tower does not count.
                to.y = 0;
                const float distance = Length(to);
                EXPECT_GT(distance, 4.0f) << enemy->Object().Name();
                // A boss stands on its tower across a chasm, out of rope reach: its throws are ridden back.
                const auto* actor = dynamic_cast<const Actor*>(enemy.Get());
                // An enemy that is not an Actor makes the cast null and gets the ordinary limit of
                // 12.
                EXPECT_LT(distance, actor && actor->isBoss ? 28.0f : 12.0f) << enemy->Object().Name();
                // The dot product of two unit vectors is the cosine of the angle between them. An
                // enemy 20 degrees to the side gives about 0.94, so acos returns 0.349 and the
                // check fails against 0.279.
                EXPECT_LT(std::acos(Dot(Normalize(to), ahead)), halfView) << enemy->Object().Name();
            }
        }
    }
}

TEST_F(GameContentTest, TheConfigurationAssetsRead) {
    std::vector<ContentError> errors;
    auto game = scenes().Library().LoadAsset<GameConfig>("config/game.json", errors);
    auto ads = scenes().Library().LoadAsset<AdMediationSettings>("config/ads.json", errors);
    // Both loads add to the same list, and each error is reported before the ASSERT below can end
    // the test.
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(game && ads);
    // Exact comparison works here because 1.5, 4.5 and 24 have exact float values.
    EXPECT_EQ(game->TossObjectSpeed(), 1.5f);
    EXPECT_EQ(game->BossTossObjectSpeed(), 4.5f);
    EXPECT_EQ(game->RopeBreakDistance(), 24.0f);
    EXPECT_TRUE(ads->appKey.empty());
    EXPECT_GT(ads->adDuration, 0.0f);
}

}  // namespace
