/*
 * These tests run the real binary and judge it by exit code, printed lines and the preferences
 * file it leaves. Some use the bundled content, while the damage tests edit a private copy first
 * and point the game there with --content. Validation, a broken start-up scene, a broken level and
 * bad command-line options are each checked for an error that names its cause.
 */
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace tethrix::e2e;

TEST(Startup, HeadlessRunLoadsTheStartupSceneThenTheLevelAndSavesPreferences) {
    // The folder starts empty, so a preferences file found there afterwards was written by this
    // run.
    auto data = FreshFolder("prefs");
    RunResult r = RunTethrix({"--headless", "--seconds", "5", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto loads = r.LinesStartingWith("Scene loaded: ");
    // An ASSERT, because the next two lines index the list and must not run when it is too short.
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
        // The inner block closes the stream, which flushes the file to disk before the game reads
        // it.
        std::ofstream out(content / "config" / "game.json");
        out << R"({ "type": "GameConfig", "tossObjectSpeed": "fast" })";
    }
    RunResult r = RunTethrix({"--validate", "--content", content.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Printed("config/game.json")) << r.output;
    EXPECT_TRUE(r.Printed("/tossObjectSpeed")) << r.output;
}

/// One edit of a bundled file that --validate must name.
struct ValidateCase {
    // Serves as both the test's name and part of its folder name, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    const char* file;
    // Must match the bundled file's text exactly, spacing included; only the first occurrence is
    // replaced.
    const char* from;
    const char* to;
    // A piece of the output, not necessarily a whole line.
    const char* expected;
};

// Each edit leaves the rest of the file intact, so the message can only come from the changed
// text. The two number cases differ in kind: 1e400 exceeds a double (about 1.8e308) and already
// fails in the JSON parser, while 1e39 parses as a double but exceeds a float (about 3.4e38), so a
// later check has to catch it. The NUL is written as the six characters of a JSON escape, so the
// file itself stays plain text and the character appears only once parsed.
const ValidateCase kValidateCases[] = {
    {"NumberTooBigForADouble", "config/game.json", R"("tossObjectSpeed": 1.5)", R"("tossObjectSpeed": 1e400)",
     "config/game.json: bad JSON: number overflow parsing '1e400'"},
    {"PositionBeyondAnyLevel", "scenes/level01.json", R"("position": [0, 0, 10.4])", R"("position": [0, 0, 1e39])",
     "is beyond any level"},
    {"DuplicateKey", "scenes/startup.json", R"({"type": "LoadSystem", )", R"({"type": "LoadSystem", "type": "Nothing", )",
     "scenes/startup.json: duplicate key \"type\""},
    {"TextureLeavingTheContentFolder", "materials/rope.json", "textures/rope_stripes.png", "../../../../etc/passwd",
     "materials/rope.json: /mainTexture: \"../../../../etc/passwd\" leaves the content folder"},
    {"NulInAnAssetPath", "templates/fog_plane.json", "materials/fog_plane.json", "materials/fog_plane.json\\u0000",
     "holds a NUL character"},
    {"BossIndexNotTheBuildLists", "scenes/startup.json", R"("startBossFightIndex": 13)", R"("startBossFightIndex": 7)",
     "scenes/startup.json: /objects/1/components/0: LoadSystem: startBossFightIndex 7 does not match firstBossIndex 13 in "
     "build.json"},
};

class ValidateNames : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateNames, WhatWouldBreakPlay) {
    const ValidateCase& c = GetParam();
    auto content = CopyOfContent(std::string("validate-") + c.name);
    const auto file = content / c.file;
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto at = text.find(c.from);
    // Stops the case when the bundled content has changed; otherwise the unedited copy would be
    // validated and the failure would point at the wrong cause.
    ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    // The temporary stream closes at the end of this statement, before the game starts.
    std::ofstream(file, std::ios::trunc) << text;
    RunResult r = RunTethrix({"--validate", "--content", content.string()});
    // An abort would come back from RunTethrix as 134, and a failed launch as 127.
    EXPECT_EQ(r.exitCode, 1) << r.output;  // an error, not an abort
    EXPECT_TRUE(r.Printed(c.expected)) << r.output;
}

// Without this name generator the cases would be listed by index instead of by name.
INSTANTIATE_TEST_SUITE_P(EachKind, ValidateNames, ::testing::ValuesIn(kValidateCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Startup, ADamagedSceneIsReportedAndTheGameExitsWithAnError) {
    auto content = CopyOfContent("broken-scene");
    {
        std::ofstream out(content / "scenes" / "startup.json");
        // Well-formed JSON with an unknown component type, so the failure comes from building the
        // scene and not from parsing it.
        out << R"({ "objects": [ { "name": "x", "components": [ { "type": "NoSuchThing" } ] } ] })";
    }
    RunResult r = RunTethrix({"--headless", "--frames", "3", "--content", content.string(), "--data-dir",
                              FreshFolder("broken-data").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Printed("scenes/startup.json")) << r.output;
    EXPECT_TRUE(r.Printed("NoSuchThing")) << r.output;
}

TEST(Startup, ALevelThatCannotStartEndsTheGameWithAnErrorAndKeepsTheStoredProgress) {
    auto content = CopyOfContent("broken-level");
    {
        std::ofstream out(content / "scenes" / "level01.json");
        out << R"({ "objects": [ { "name": "x", "components": [ { "type": "NoSuchThing" } ] } ] })";
    }
    auto data = FreshFolder("broken-level-data");
    // Progress from an earlier session, with values a fresh install would not have, so a reset or
    // an advance would show up below.
    const std::string stored = R"({"floats": {}, "ints": {"Analytics_TotalLevelStartCounter": 41, "levelKey": 5}, )"
                               R"("strings": {"TutorialFirstLevel": "Tutor1"}})";
    std::ofstream(data / "preferences.json") << stored;
    // Level 5 plays the first regular scene again: the one that is broken.
    RunResult r = RunTethrix({"--headless", "--seconds", "30", "--content", content.string(), "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(r.Printed("tethrix: cannot play: scene 1 'level01' did not start:\nscenes/level01.json: "
                          "/objects/0/components/0/type: unknown component type \"NoSuchThing\""))
        << r.output;
    // The level must not be announced as loaded when its start failed.
    EXPECT_TRUE(r.LinesStartingWith("Scene loaded: 1").empty()) << r.output;
    // Only the level and the tutorial mark are compared, as pieces of text, so the game may
    // rewrite the file, reorder its keys or change the counter without failing the test.
    std::ifstream in(data / "preferences.json");
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(after.find(R"("levelKey": 5)"), std::string::npos) << after;
    EXPECT_NE(after.find(R"("TutorialFirstLevel": "Tutor1")"), std::string::npos) << after;
}

TEST(CommandLine, HelpAndVersionAndBadOptions) {
    EXPECT_EQ(RunTethrix({"--help"}).exitCode, 0);
    RunResult v = RunTethrix({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_TRUE(v.Printed("tethrix "));
    RunResult bad = RunTethrix({"--frames", "zero"});
    // A bad option gives 2, distinct from the 1 that content errors give, so a script can tell a
    // mistyped command from damaged content.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.Printed("--frames"));
}
