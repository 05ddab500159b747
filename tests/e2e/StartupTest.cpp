#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tethrix::e2e;

TEST(Startup, HeadlessRunLoadsTheStartupSceneThenTheLevelAndSavesPreferences) {
    auto data = FreshFolder("prefs");
    RunResult r = RunTethrix({"--headless", "--seconds", "5", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto loads = r.LinesStartingWith("Scene loaded: ");
    ASSERT_GE(loads.size(), 2u) << r.output;
    EXPECT_EQ(loads[0], "Scene loaded: 0 startup");
    EXPECT_EQ(loads[1], "Scene loaded: 1 level01");
    EXPECT_TRUE(std::filesystem::exists(data / "preferences.json")) << r.output;
}

TEST(Startup, ValidateAcceptsTheBundledContent) {
    RunResult r = RunTethrix({"--validate"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Startup, ValidateNamesTheFileAndPathOfADamagedContentFile) {
    auto content = CopyOfContent("damaged");
    {
        std::ofstream out(content / "config" / "game.json");
        out << R"({ "type": "GameConfig", "tossObjectSpeed": "fast" })";
    }
    RunResult r = RunTethrix({"--validate", "--content", content.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Printed("config/game.json")) << r.output;
    EXPECT_TRUE(r.Printed("/tossObjectSpeed")) << r.output;
}

TEST(Startup, ADamagedSceneIsReportedAndTheGameExitsWithAnError) {
    auto content = CopyOfContent("broken-scene");
    {
        std::ofstream out(content / "scenes" / "startup.json");
        out << R"({ "objects": [ { "name": "x", "components": [ { "type": "NoSuchThing" } ] } ] })";
    }
    RunResult r = RunTethrix({"--headless", "--frames", "3", "--content", content.string(), "--data-dir",
                              FreshFolder("broken-data").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Printed("scenes/startup.json")) << r.output;
    EXPECT_TRUE(r.Printed("NoSuchThing")) << r.output;
}

TEST(CommandLine, HelpAndVersionAndBadOptions) {
    EXPECT_EQ(RunTethrix({"--help"}).exitCode, 0);
    RunResult v = RunTethrix({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_TRUE(v.Printed("tethrix "));
    RunResult bad = RunTethrix({"--frames", "zero"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.Printed("--frames"));
}
