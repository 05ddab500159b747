/*
 * Plays levels through LevelManager with three small templates and checks which one comes next,
 * what is stored and which events are raised. Play loads the stored level and runs a step so that
 * the copy can start; Win and Lose then click sample objects inside that copy, so a verdict
 * travels from the level to the manager as it would in play. Manager events are gathered in a
 * trace, and progress is read back through Statistics, which shares the preferences store set up
 * by the fixture.
 */
#include "core/Constants.h"
#include "core/Statistics.h"
#include "flow/FlowTypes.h"
#include "flow/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/prefs/Preferences.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class LevelManagerTest : public TestWorld {
protected:
    LevelManagerTest() : library(FLOW_TEST_DATA) {
        RegisterFlowTypes(ComponentRegistry::Instance());
        prefs = &world.AddSubsystem<Preferences>(PreferencesStore()).Store();
        parent = Make("Levels");
        // Off the origin on purpose: the first test can then tell a copy placed at its parent from
        // one left at zero.
        parent->GetTransform().SetPosition({0, 0, 12});
        world.BeginConstruction();
        manager = Make("LevelManager")->AddComponent<LevelManager>();
        std::vector<ContentError> errors;
        for (const char* file : {"templates/level_A.json", "templates/level_B.json", "templates/level_C.json"})
            manager->levels.push_back(library.LoadTemplate(file, errors));
        // Each content error becomes a test failure of its own, so a broken template is named
        // instead of showing up later as a wrong level.
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        manager->levelParent = parent;
        world.EndConstruction();
        manager->OnLevelLoaded.Add([this] { trace.push_back("loaded " + manager->CurrentLevel()->Object().Name()); });
        manager->OnLevelCompleted.Add([this] { trace.push_back("completed"); });
        manager->OnLevelNotPassed.Add([this] { trace.push_back("not passed"); });
        // This step loads no level by itself: after it, two Play calls leave exactly two "loaded"
        // entries in the trace.
        Step();
    }

    /// Loads the stored level and lets it start; returns the copy's name.
    std::string Play() {
        manager->LoadLevel();
        Step();
        return manager->CurrentLevel()->Object().Name();
    }
    // Goes through the handle of the current copy, so a level must have been played before Win or
    // Lose is called.
    void Click(const Handle<SampleLevelObject>& sample) { sample->OnPointerDown({}); }
    void Win() { Click(manager->CurrentLevel()->winSampleObject); }
    void Lose() { Click(manager->CurrentLevel()->loseSampleObject); }

    ContentLibrary library;
    PreferencesStore* prefs = nullptr;
    SceneObject* parent = nullptr;
    LevelManager* manager = nullptr;
    std::vector<std::string> trace;
};

TEST_F(LevelManagerTest, ACopyStartsUnderTheParentAndReplacesTheLastOne) {
    EXPECT_EQ(Play(), "LevelA");
    Level* first = manager->CurrentLevel();
    EXPECT_EQ(first->Object().ParentObject(), parent);
    EXPECT_EQ(first->GetTransform().Position(), (Vector3{0, 0, 12}));
    EXPECT_EQ(Play(), "LevelA");
    EXPECT_EQ(parent->GetTransform().Children().size(), 1u);
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded LevelA", "loaded LevelA"}));
}

TEST_F(LevelManagerTest, TemplatesPlayInOrderOnceThenInRandomCyclesCoveringEachOnce) {
    std::vector<std::string> played;
    // Fifteen wins: indexes 0 to 2 are the fixed first pass, and the other twelve form four random
    // cycles of three.
    for (int i = 0; i < 3 + 4 * 3; ++i) {
        played.push_back(Play());
        Win();
    }
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 3),
              (std::vector<std::string>{"LevelA", "LevelB", "LevelC"}));
    for (int cycle = 0; cycle < 4; ++cycle) {
        // Cycle 0 covers indexes 3 to 5 and cycle 3 covers 12 to 14. A set drops duplicates, so
        // its size is 3 only when no template repeats within the cycle; the order inside a cycle
        // is left open.
        auto from = played.begin() + 3 + 3 * cycle;
        std::set<std::string> names(from, from + 3);
        EXPECT_EQ(names.size(), 3u) << "cycle " << cycle;
    }
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    // The player level starts at 1 and grows by one per win, so 15 wins give 16.
    EXPECT_EQ(Statistics::PlayerLevel(), 16);
}

TEST_F(LevelManagerTest, ALossKeepsTheLevelAndAWinAdvancesItOnce) {
    Play();
    Lose();
    Win();  // the level stopped listening when it was lost
    EXPECT_EQ(Play(), "LevelA");
    Win();
    // The mirror of the case above: once the level is won, a loss adds no "not passed" and does
    // not hold back the advance to LevelB.
    Lose();
    EXPECT_EQ(Play(), "LevelB");
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded LevelA", "not passed", "loaded LevelA", "completed",
                                               "loaded LevelB"}));
    // The level number is a zero-based template index, so 1 is LevelB, while the player level
    // counts from 1.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
}

TEST_F(LevelManagerTest, APlayerLevelAtTheLargestIntStaysThereAfterAWin) {
    // One more would overflow a signed int, so the win must leave the stored value as it is.
    prefs->SetInt(Constants::PlayerPrefsKeyNames::PLAYER_LEVEL, INT_MAX);
    Play();
    Win();
    EXPECT_EQ(Statistics::PlayerLevel(), INT_MAX);
}

TEST_F(LevelManagerTest, ATemplateIndexOutsideTheListLoadsNothing) {
    Play();
    Level* current = manager->CurrentLevel();
    // Valid indexes are 0 to 2, which makes 3 the first one outside. The request must log one
    // problem and keep the running copy.
    manager->LoadLevel(3);
    Step();
    EXPECT_EQ(manager->CurrentLevel(), current);
    EXPECT_EQ(log.Problems().size(), 1u);
}

TEST_F(LevelManagerTest, AStoredIndexPastTheTemplatesPlaysTheFirst) {
    prefs->SetInt("CurrentLevelNumber", 7);
    EXPECT_EQ(Play(), "LevelA");
}

}  // namespace
