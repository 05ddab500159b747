/*
 * Drives LoadSystem over a made-up build list and checks which scene each level plays, what is
 * stored, and how odd stored values are handled. StartApp opens the start-up scene, whose
 * LoadSystem moves on to the current level by the end of the first step. From there Win and Lose
 * stand for the end of a level, and the tests read the active scene, the level counter and the
 * stored keys. Regular and boss scenes have separate cursors, and every fourth level uses the boss
 * one.
 */
#include "flow/LoadSystem.h"
#include "flow/Loader.h"
#include "platform/prefs/Preferences.h"
#include "support/TestWorld.h"

#include <climits>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

/// Build list: 0 the start-up scene holding LoadSystem, then `count - 1` level scenes;
/// a list of one holds a level scene alone.
class LevelScenes : public SceneProvider {
public:
    LevelScenes(int count, int firstBoss) : count_(count), firstBoss_(firstBoss) {}
    int SceneCount() const override { return count_; }
    std::string SceneName(int buildIndex) const override {
        return buildIndex == 0 ? "startup" : "level" + std::to_string(buildIndex);
    }
    bool BuildScene(World& world, int buildIndex) override {
        ++builds;
        // With a single scene, index 0 is itself a level, so no LoadSystem is placed in it and the
        // boss index goes unused.
        if (buildIndex == 0 && count_ > 1)
            world.CreateObject("Systems")->AddComponent<LoadSystem>()->startBossFightIndex = firstBoss_;
        else
            world.CreateObject("Route");
        return true;
    }

    // Counts every build, so a reload of the same scene can be told from no load at all when the
    // active index does not change.
    int builds = 0;

private:
    int count_;
    int firstBoss_;
};

class LoadSystemTest : public TestWorld {
protected:
    LoadSystemTest() { prefs = &world.AddSubsystem<Preferences>(PreferencesStore()).Store(); }

    /// Opens the start-up scene and runs the frame whose end loads the current level.
    void StartApp(int scenes = 8, int firstBoss = 5) {
        // The defaults give start-up scene 0, regular scenes 1 to 4 and boss scenes 5 to 7. The
        // fixture owns the provider and the world gets a raw pointer, so it has to stay alive
        // while scenes are loaded.
        provider = std::make_unique<LevelScenes>(scenes, firstBoss);
        world.SetSceneProvider(provider.get());
        ASSERT_TRUE(world.LoadSceneNow(0));
        Step();
    }
    int Scene() const { return world.ActiveSceneIndex(); }
    LoadSystem& Loads() { return LoadSystem::Instance(); }
    void Win() {
        // The next level must be worked out before the reload, since ReloadScene opens whatever
        // level is current. Lose skips this call and so replays the same level.
        Loads().CalculateNextLevel();
        Loads().ReloadScene();
        Step();
    }
    void Lose() {
        Loads().ReloadScene();
        Step();
    }

    PreferencesStore* prefs = nullptr;
    std::unique_ptr<LevelScenes> provider;
};

TEST_F(LoadSystemTest, AFreshInstallPlaysRegularScenesInOrderAndEveryFourthLevelABossScene) {
    StartApp();
    // Levels 4, 8, 12 and 16 take boss scenes 5, 6, 7 and 5 again. The regular cursor waits
    // meanwhile: level 3 plays scene 3, level 4 a boss, and level 5 goes on with scene 4.
    const std::vector<int> scenePerLevel = {1, 2, 3, 5, 4, 1, 2, 6, 3, 4, 1, 7, 2, 3, 4, 5, 1};
    for (std::size_t i = 0; i < scenePerLevel.size(); ++i) {
        EXPECT_EQ(Loads().Level(), static_cast<int>(i) + 1);
        EXPECT_EQ(Scene(), scenePerLevel[i]) << "level " << i + 1;
        Win();
    }
    EXPECT_EQ(Loads().LevelCount(), 7);
}

TEST_F(LoadSystemTest, LossesReplayTheLevelAndWinsAdvanceOnlyTheCursorOfTheLevelWon) {
    StartApp();
    // Hides the fixture's Step function inside this test; frames are advanced by Win and Lose,
    // which still see the original.
    struct Step {
        char outcome;  // W: won, L: lost
        int scene;     // played next
        int level;
    };
    const std::vector<Step> steps = {
        {'L', 1, 1}, {'W', 2, 2}, {'W', 3, 3}, {'W', 5, 4}, {'L', 5, 4}, {'L', 5, 4}, {'W', 4, 5},
        {'L', 4, 5}, {'W', 1, 6}, {'W', 2, 7}, {'W', 6, 8}, {'L', 6, 8}, {'W', 3, 9},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].outcome == 'W' ? Win() : Lose();
        EXPECT_EQ(Scene(), steps[i].scene) << "step " << i;
        EXPECT_EQ(Loads().Level(), steps[i].level) << "step " << i;
    }
    // Eight wins take the level from 1 to 9. Six were regular, moving that cursor through 1, 2, 3,
    // 4, 1, 2 to 3, and two were boss wins, moving the other from 5 to 7.
    EXPECT_EQ(prefs->GetInt("levelKey"), 9);
    EXPECT_EQ(prefs->GetInt("levelIdKey"), 3);
    EXPECT_EQ(prefs->GetInt("bossFightLevelIndexKey"), 7);
    EXPECT_EQ(log.Count("Calculate"), 2);
}

TEST_F(LoadSystemTest, AStoredBossLevelIsABossLevelAgainAfterARestart) {
    prefs->SetInt("levelKey", 4);
    prefs->SetInt("levelIdKey", 3);
    prefs->SetInt("bossFightLevelIndexKey", 6);
    StartApp();
    // Level 4 is a multiple of four, so the boss cursor 6 is used and the regular cursor 3 waits
    // until level 5.
    EXPECT_EQ(Scene(), 6);
    Win();
    EXPECT_EQ(Scene(), 3);
    EXPECT_EQ(prefs->GetInt("bossFightLevelIndexKey"), 7);
}

TEST_F(LoadSystemTest, ADeveloperLoadKeepsTheCounterSoALossReturnsToTheBossScene) {
    prefs->SetInt("levelKey", 4);
    StartApp();
    ASSERT_EQ(Scene(), 5);
    std::vector<std::string> events;
    Loads().OnStartCalculateNextLevel.Add([&] { events.push_back("start calculate"); });
    Loads().OnEndCalculateNextLevel.Add([&] { events.push_back("end calculate"); });
    Loads().OnSceneStartLoad.Add([&] { events.push_back("start load"); });
    // Moves the regular cursor to 3 but leaves the level at 4. The loss below chooses by level
    // again, and so ends in boss scene 5 rather than in scene 3.
    Loads().LoadByIndex(3);
    Step();
    EXPECT_EQ(Scene(), 3);
    EXPECT_EQ(Loads().Level(), 4);
    EXPECT_EQ(prefs->GetInt("levelIdKey"), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"start calculate", "end calculate", "start load"}));
    Lose();
    EXPECT_EQ(Scene(), 5);
}

TEST_F(LoadSystemTest, ADeveloperLoadOutsideTheLevelScenesIsRefused) {
    StartApp();
    // With eight scenes the accepted range is 1 to 7: 0 is the start-up scene and 8 is one past
    // the end. Each refusal logs one problem and stores no cursor.
    Loads().LoadByIndex(0);
    Loads().LoadByIndex(8);
    Step();
    EXPECT_EQ(Scene(), 1);
    EXPECT_FALSE(prefs->HasKey("levelIdKey"));
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(LoadSystemTest, StoredCursorsPastTheBuildListStartTheirScenesOver) {
    // Both cursors lie beyond the last index, 7. The regular one falls back to scene 1 at once,
    // the boss one to scene 5 when level 4 is reached.
    prefs->SetInt("levelIdKey", 42);
    prefs->SetInt("bossFightLevelIndexKey", 9);
    StartApp();
    EXPECT_EQ(Scene(), 1);
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_EQ(Scene(), 5);
}

TEST_F(LoadSystemTest, ALevelCounterAtTheLargestIntStaysThereAfterAWin) {
    // Not a multiple of four: a regular level, as is the one after it.
    prefs->SetInt("levelKey", INT_MAX - 1);
    StartApp();
    Win();
    EXPECT_EQ(Loads().Level(), INT_MAX);
    // The second win starts from the largest int, where adding one would overflow.
    Win();
    EXPECT_EQ(Loads().Level(), INT_MAX) << "no wrap to a negative level";
    EXPECT_EQ(prefs->GetInt("levelKey"), INT_MAX);
}

TEST_F(LoadSystemTest, SurvivesLevelLoadsAndASecondCopyNeverLoadsAgain) {
    StartApp();
    LoadSystem* first = &Loads();
    EXPECT_TRUE(first->Object().IsPersistent());
    Win();
    EXPECT_EQ(&Loads(), first);
    // Opens the start-up scene again, which builds a second LoadSystem. The extra frames give that
    // copy time to act: it must disappear without loading a level, so scene 0 stays open.
    world.LoadScene(0);
    Step(3);
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(world.FindAll<LoadSystem>().size(), 1u);
    EXPECT_EQ(&Loads(), first);
    EXPECT_EQ(Loads().Level(), 2);
}

TEST_F(LoadSystemTest, ALoaderLoadsTheFirstLevelSceneBeforeItsFirstFrame) {
    provider = std::make_unique<LevelScenes>(3, 2);
    world.SetSceneProvider(provider.get());
    // No start-up scene is opened here; the Loader alone has to bring up scene 1, the only regular
    // one in a list of three whose bosses start at 2.
    Make("Boot")->AddComponent<Loader>();
    Step();
    EXPECT_EQ(Scene(), 1);
}

TEST_F(LoadSystemTest, AScenePlayedAloneIsEveryLevelAndIsReplayedAfterEachVerdict) {
    // The list holds one level scene with no loader in it: the first use makes one.
    provider = std::make_unique<LevelScenes>(1, 0);
    world.SetSceneProvider(provider.get());
    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_EQ(Loads().Level(), 1);
    Step();
    EXPECT_EQ(provider->builds, 1) << "waking must not load the scene again";
    Win();
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(provider->builds, 2);
    Lose();
    // The win above made it level 2 and the loss kept it there, so three more wins reach 5. That
    // passes level 4, which must replay scene 0 too because there is no boss scene to choose.
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(Loads().Level(), 5);
    EXPECT_EQ(prefs->GetInt("levelKey", 0), 5);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

}  // namespace
