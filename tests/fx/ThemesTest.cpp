/*
 * Checks how the colour themes and roof schemes rotate as levels are won. A win changes the
 * indices and counters in the preferences store, and the next LoadLevel builds fresh changers that
 * read them back and dress the sky, fog and roofs, so the store is the one link between levels.
 * Tests that need a given starting point therefore write the store before loading. Forced changes,
 * out-of-range values and missing content are covered as well.
 */
#include "ThemeFixture.h"

#include "platform/content/ComponentRegistry.h"

#include <climits>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::ThemeFixture;

namespace {

class ThemesTest : public ThemeFixture {
protected:
    /// What the current level shows and what the store holds agree with the expected indices.
    void ExpectLook(int themeIndex, int schemeIndex) {
        // at() throws on an index outside the list, so a wrong expectation in a test fails cleanly
        // instead of reading past the end.
        const ThemeData& theme = themes->_themeDatas.at(themeIndex);
        EXPECT_EQ(Sky(), theme.skyBox);
        EXPECT_EQ(ThemeChanger::Instance().CurrentThemeData().skyBox, theme.skyBox);
        // A failed ASSERT leaves this helper, not the calling test, which runs on.
        ASSERT_NE(FogPlane(), nullptr);
        EXPECT_EQ(FogPlane()->FogMaterial()->GetColor("_Color"), theme.VerticalFogColor);
        for (MeshRenderer* roof : roofs) {
            EXPECT_EQ(roof->sharedMaterials()[0], wall);
            EXPECT_EQ(roof->sharedMaterials()[1], schemes.at(schemeIndex).FirstLine);
            EXPECT_EQ(roof->sharedMaterials()[2], schemes.at(schemeIndex).SecondLine);
        }
    }
    void ExpectStored(int themeIndex, int themeCounter, int schemeIndex, int schemeCounter) {
        EXPECT_EQ(store->GetInt("themeDataIndexKey"), themeIndex);
        // The default of -1 keeps a counter that was not written apart from one stored as 0.
        EXPECT_EQ(store->GetInt("themeCounterKey", -1), themeCounter);
        EXPECT_EQ(store->GetInt("themeHouseDataIndexKey"), schemeIndex);
        EXPECT_EQ(store->GetInt("themeHouseCounterKey", -1), schemeCounter);
    }
};

TEST_F(ThemesTest, AFreshInstallShowsTheFirstThemeAndRoofScheme) {
    MakeThemes(3);
    MakeSchemes(3);
    LoadLevel();
    ExpectLook(0, 0);
    EXPECT_EQ(ThemeChanger::Instance().ThemeDataIndex(), 0);
    EXPECT_EQ(ThemeChanger::Instance().ThemeCounter(), 0);
    EXPECT_EQ(HouseThemeChange::Instance().ThemeHouseDataIndex(), 0);
    EXPECT_EQ(HouseThemeChange::Instance().ThemeHouseCounter(), 0);
    EXPECT_FALSE(store->HasKey("themeDataIndexKey"));
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ThemesTest, EachRotationMovesOnEveryFewWinsWrapsAndShowsInTheNextLevel) {
    const struct {
        // The two level counts work differently. The theme moves on when its counter reaches one
        // less than its count: with 3, win 1 stores counter 1 and win 2 stores index 1 and counter
        // 0. The roofs move on when theirs reaches the count itself, so 2 gives the same rhythm.
        // That is why a count of 1 changes the roofs at each win, while the theme treats 1 as no
        // rotation and its counter just grows.
        int themeCount, themeLevelCount, schemeCount, houseLevelCount;
        // After wins 1..6: index and counter of each rotation.
        std::vector<int> themeIndex, themeCounter, schemeIndex, schemeCounter;
    } cases[] = {
        // The defaults: both move on every second win.
        {3, 3, 3, 2, {0, 1, 1, 2, 2, 0}, {1, 0, 1, 0, 1, 0}, {0, 1, 1, 2, 2, 0}, {1, 0, 1, 0, 1, 0}},
        // Every third win; two roof schemes wrap sooner.
        {3, 4, 2, 3, {0, 0, 1, 1, 1, 2}, {1, 2, 0, 1, 2, 0}, {0, 0, 1, 1, 1, 0}, {1, 2, 0, 1, 2, 0}},
        // 1 never moves the colour theme; roofs with 1 move on every win.
        {3, 1, 3, 1, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {1, 2, 0, 1, 2, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "themes " << c.themeCount << "/" << c.themeLevelCount << ", roofs "
                                          << c.schemeCount << "/" << c.houseLevelCount);
        // The store outlives the levels, so without this a row would start from the progress of
        // the row before.
        store->DeleteAll();
        MakeThemes(c.themeCount, c.themeLevelCount);
        MakeSchemes(c.schemeCount);
        LoadLevel({.houseLevelCountChangeTheme = c.houseLevelCount});
        for (int win = 0; win < 6; ++win) {
            SCOPED_TRACE(::testing::Message() << "win " << win + 1);
            const Material* shownSky = Sky().get();
            // Copied before Win, and compared before the next LoadLevel, which destroys the
            // renderers and refills roofs.
            const MaterialPtr shownRoof = roofs.front()->sharedMaterials()[1];
            Win();
            // Only stored: the level on screen keeps its look until the next one.
            EXPECT_EQ(Sky().get(), shownSky);
            EXPECT_EQ(roofs.front()->sharedMaterials()[1], shownRoof);
            ExpectStored(c.themeIndex[win], c.themeCounter[win], c.schemeIndex[win], c.schemeCounter[win]);
            LoadLevel({.houseLevelCountChangeTheme = c.houseLevelCount});
            ExpectLook(c.themeIndex[win], c.schemeIndex[win]);
        }
    }
}

TEST_F(ThemesTest, TheProgressIsKeptInThePreferencesFile) {
    MakeThemes(3);
    MakeSchemes(3);
    LoadLevel();
    Win();
    Win();
    Win();
    ASSERT_TRUE(store->Flush());
    // A second store on the same folder sees what Flush wrote, not the first store's memory. Of
    // the three wins, the second moved both indices to 1 and the third left both counters at 1.
    PreferencesStore reread(dataFolder);
    EXPECT_EQ(reread.GetInt("themeDataIndexKey"), 1);
    EXPECT_EQ(reread.GetInt("themeCounterKey"), 1);
    EXPECT_EQ(reread.GetInt("themeHouseDataIndexKey"), 1);
    EXPECT_EQ(reread.GetInt("themeHouseCounterKey"), 1);
}

TEST_F(ThemesTest, WithTwoThemesTheLastIndexWrapsToTheFirst) {
    MakeThemes(2);
    MakeSchemes(1);
    // One win short of a change on the last of two themes: the win brings the counter to 2, so the
    // index wraps from 1 to 0 and the counter restarts.
    store->SetInt("themeDataIndexKey", 1);
    store->SetInt("themeCounterKey", 1);
    LoadLevel();
    ExpectLook(1, 0);
    Win();
    EXPECT_EQ(ThemeChanger::Instance().ThemeDataIndex(), 0);
    EXPECT_EQ(store->GetInt("themeDataIndexKey", -1), 0);
    EXPECT_EQ(store->GetInt("themeCounterKey", -1), 0);
}

TEST_F(ThemesTest, ACounterStoredPastItsThresholdMovesTheLookOnAtTheNextWin) {
    MakeThemes(3);
    MakeSchemes(3);
    // Both counters lie beyond the point of change, as after a level count was lowered. Reaching
    // or passing it must count, an exact match being already missed; the look moves one place, not
    // several, and the surplus is dropped.
    store->SetInt("themeCounterKey", 7);
    store->SetInt("themeHouseCounterKey", 4);
    LoadLevel();
    Win();
    ExpectStored(1, 0, 1, 0);
}

TEST_F(ThemesTest, ACounterStoredAtTheLargestIntMovesTheLookOnWithoutOverflowing) {
    MakeThemes(3);
    MakeSchemes(3);
    // Adding 1 to INT_MAX is undefined behaviour for a signed int, so the changers must decide
    // without that sum.
    store->SetInt("themeCounterKey", INT_MAX);
    store->SetInt("themeHouseCounterKey", INT_MAX);
    LoadLevel();
    Win();
    ExpectStored(1, 0, 1, 0);
}

TEST_F(ThemesTest, ForcingTheNextThemeSwitchesSkyAndFogAtOnceAndLeavesTheRoofs) {
    MakeThemes(3);
    MakeSchemes(3);
    store->SetInt("themeDataIndexKey", 2);
    store->SetInt("themeCounterKey", 1);
    store->SetInt("themeHouseDataIndexKey", 1);
    store->SetInt("themeHouseCounterKey", 1);
    LoadLevel();
    ExpectLook(2, 1);

    int raised = 0;
    // The handler refers to a local variable, so the event must not be raised once the test body
    // has ended.
    ThemeChanger::Instance().OnChangeTheme.Add([&](const ThemeData&) { ++raised; });
    ThemeChanger::Instance().ForceChangeTheme();
    EXPECT_EQ(raised, 1);
    ExpectLook(0, 1);
    // The theme wraps from 2 to 0 and its counter drops from 1 to 0, while the roof pair stays at
    // 1 and 1.
    ExpectStored(0, 0, 1, 1);
    EXPECT_EQ(ThemeChanger::Instance().ThemeCounter(), 0);
}

TEST_F(ThemesTest, TheDeveloperButtonReachesForceChangeThemeByName) {
    MakeThemes(3);
    MakeSchemes(1);
    LoadLevel();
    EXPECT_TRUE(ComponentRegistry::Instance().InvokeOperation(ThemeChanger::Instance(), "ForceChangeTheme"));
    EXPECT_EQ(Sky(), themes->_themeDatas[1].skyBox);
}

TEST_F(ThemesTest, AStoredIndexBeyondAShortenedListFoldsBackIntoIt) {
    MakeThemes(3);
    MakeSchemes(2);
    // Index 5 in a list of three must show theme 2, and index 3 in a list of two must show scheme
    // 1, without a logged problem.
    store->SetInt("themeDataIndexKey", 5);
    store->SetInt("themeHouseDataIndexKey", 3);
    LoadLevel();
    ExpectLook(2, 1);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ThemesTest, AHouseWhoseRoofSlotsAreOutOfRangeKeepsItsMaterials) {
    MakeThemes(1);
    MakeSchemes(1);
    LoadLevel();
    House* house = world.FindFirst<House>();
    // The roof has slots 0 to 2, so these lists hold a slot past the end, a negative slot and too
    // few entries. The last two also name slot 1, which is valid: the change must be refused as a
    // whole, or slot 1 would turn into wall.
    for (const std::vector<int>& indexes : std::vector<std::vector<int>>{{0, 3}, {-1, 1}, {1}}) {
        house->roofIndexes = indexes;
        EXPECT_FALSE(house->RoofIndexesProblem().empty());
        house->ChangeRoofColor({wall, wall});
    }
    EXPECT_EQ(roofs.front()->sharedMaterials()[1], schemes[0].FirstLine);
    EXPECT_EQ(log.Problems().size(), 3u);
}

TEST_F(ThemesTest, OnlyRoofRenderersWithThreeMaterialsChange) {
    MakeThemes(1);
    MakeSchemes(2);
    store->SetInt("themeHouseDataIndexKey", 1);
    for (int count : {1, 2, 3, 4}) {
        SCOPED_TRACE(::testing::Message() << count << " materials");
        LoadLevel({.roofMaterialCount = count});
        // Slots 1 and 2 also exist on a roof with four materials, so it is the count of three that
        // decides, not whether the slots are in range.
        std::vector<MaterialPtr> expected(count, wall);
        if (count == 3) expected = {wall, schemes[1].FirstLine, schemes[1].SecondLine};
        EXPECT_EQ(roofs.front()->sharedMaterials(), expected);
    }
}

TEST_F(ThemesTest, ALevelWithoutHousesStillCountsItsWins) {
    MakeThemes(3);
    MakeSchemes(3);
    LoadLevel({.houses = 0});
    Win();
    Win();
    ExpectStored(1, 0, 1, 0);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ThemesTest, AWinCountedBeforeTheChangersFirstFrameBuildsOnTheStoredProgress) {
    MakeThemes(3);
    MakeSchemes(3);
    store->SetInt("themeCounterKey", 1);
    store->SetInt("themeHouseCounterKey", 1);
    // Built by hand because LoadLevel would run the first frame. The win has to add to the stored
    // 1 and so move both looks on; counting from zero would leave index 0 and counter 1.
    world.BeginConstruction();
    platform::SceneObject* root = Make("Themes");
    root->AddComponent<ThemeChanger>()->_themeDatas = themes;
    root->AddComponent<HouseThemeChange>()->houseMaterials = schemes;
    world.EndConstruction();
    Win();
    ExpectStored(1, 0, 1, 0);
    Step();
    EXPECT_EQ(Sky(), themes->_themeDatas[1].skyBox);
}

TEST_F(ThemesTest, ChangersWithoutThemesReportItAndLeaveTheStoreAlone) {
    store->SetInt("themeCounterKey", 1);
    // Called for their effect, the results being dropped: nothing else in this test adds a
    // changer.
    ThemeChanger::Instance();
    HouseThemeChange::Instance();
    Step();
    Win();
    ThemeChanger::Instance().ForceChangeTheme();
    EXPECT_EQ(store->GetInt("themeCounterKey"), 1);
    EXPECT_FALSE(store->HasKey("themeHouseCounterKey"));
    EXPECT_EQ(Sky(), nullptr);
    EXPECT_FALSE(log.Problems().empty());
}

}  // namespace
