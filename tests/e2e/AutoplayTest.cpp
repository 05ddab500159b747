#include "e2e/Run.h"
#include "platform/content/ContentLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tethrix::e2e;

namespace {

struct Scene {
    int index;
    std::string name;
    std::string Loaded() const { return "Scene loaded: " + std::to_string(index) + " " + name; }
};

tethrix::platform::BuildList BundledBuildList() {
    std::vector<tethrix::platform::ContentError> errors;
    auto list = tethrix::platform::ContentLibrary(TETHRIX_CONTENT_DIR).ReadBuildList(errors);
    EXPECT_TRUE(list && errors.empty());
    return list ? *list : tethrix::platform::BuildList{};
}

std::string NameOf(const tethrix::platform::BuildList& list, int index) {
    return SceneName(list.scenes.at(static_cast<std::size_t>(index)));
}

/// The scenes levels 1..count play when every one is won: every 4th level the
/// next boss scene, otherwise the next regular one, each cursor wrapping round.
std::vector<Scene> ScenesOfWonLevels(const tethrix::platform::BuildList& list, int count) {
    const int last = static_cast<int>(list.scenes.size()) - 1;
    int regular = 1, boss = list.firstBossIndex;
    std::vector<Scene> scenes;
    for (int level = 1; level <= count; ++level) {
        int& cursor = level % 4 == 0 ? boss : regular;
        scenes.push_back({cursor, NameOf(list, cursor)});
        if (level % 4 == 0) boss = boss + 1 > last ? list.firstBossIndex : boss + 1;
        else regular = regular + 1 >= list.firstBossIndex ? 1 : regular + 1;
    }
    return scenes;
}

/// Whether the scene ends its levels with the window set (the screen set reports no win).
bool HasWindowSet(const tethrix::platform::BuildList& list, int index) {
    std::ifstream in(std::filesystem::path(TETHRIX_CONTENT_DIR) / list.scenes.at(static_cast<std::size_t>(index)));
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("templates/ui_windows.json") != std::string::npos;
}

std::string Report(int attempt, int level, const std::string& scene, const std::string& verdict) {
    return "Autoplay attempt " + std::to_string(attempt) + ": level " + std::to_string(level) + " (" + scene + ") " +
           verdict + " in ";
}

}  // namespace

// The bot plays the first three levels for real from a fresh install and wins
// each; the counter it reached is saved, so the next run starts at level 4.
TEST(Autoplay, BotWinsTheFirstThreeLevelsInARow) {
    const auto list = BundledBuildList();
    const auto scenes = ScenesOfWonLevels(list, 4);
    auto data = FreshFolder("bot");
    RunResult r = RunTethrix({"--headless", "--autoplay", "bot", "--attempts", "3", "--seconds", "600", "--data-dir",
                              data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto reports = r.LinesStartingWith("Autoplay attempt ");
    ASSERT_EQ(reports.size(), 3u) << r.output;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[static_cast<std::size_t>(i)].rfind(Report(i + 1, i + 1, scenes[static_cast<std::size_t>(i)].name, "win"), 0), 0u)
            << reports[static_cast<std::size_t>(i)];
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;

    RunResult again = RunTethrix({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_TRUE(again.Printed(scenes[3].Loaded())) << again.output;
}

// Every shipped level, played alone, is won by the bot nearly every time: it
// hops only to route points that keep the fight in view, pulls an enemy that
// announced a blow to break it off when no hop is in reach, and catches a
// thrown crate or barrel in the air and pulls it back into its thrower.
class LaterLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(LaterLevel, TheBotWinsItNearlyEveryTime) {
    constexpr int kAttempts = 3;
    const std::string name = SceneName(GetParam());
    RunResult r = RunTethrix({"--headless", "--autoplay", "bot", "--attempts", std::to_string(kAttempts), "--seconds",
                              "1200", "--seed", "1", "--scene", GetParam(), "--data-dir",
                              FreshFolder("later_" + name).string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto reports = r.LinesStartingWith("Autoplay attempt ");
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kAttempts)) << r.output;
    const auto wins = std::count_if(reports.begin(), reports.end(), [&](const std::string& line) {
        return line.find("(" + name + ") win in ") != std::string::npos;
    });
    EXPECT_GE(wins, kAttempts - 1) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Autoplay, LaterLevel, ::testing::ValuesIn(ShippedLevelScenes()),
                         [](const ::testing::TestParamInfo<std::string>& level) { return SceneName(level.param); });

// The bot plays the same way every time under the same seed; a scene played
// alone (no level loader, no end windows) reports no level counter.
TEST(Autoplay, TheBotWinsTheFightSceneTheSameWayUnderOneSeed) {
    std::vector<std::string> reports;
    for (int run = 0; run < 2; ++run) {
        RunResult r = RunTethrix({"--headless", "--autoplay", "bot", "--scene", "scenes/test_fight.json", "--seed", "7",
                                  "--seconds", "40", "--data-dir", FreshFolder("fight" + std::to_string(run)).string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto lines = r.LinesStartingWith("Autoplay attempt ");
        ASSERT_EQ(lines.size(), 1u) << r.output;
        EXPECT_EQ(lines[0].rfind("Autoplay attempt 1: level - (test_fight) win in ", 0), 0u) << lines[0];
        reports.push_back(lines[0]);
    }
    EXPECT_EQ(reports[0], reports[1]);
}

// Winning every attempt as the developer win button does walks the build list
// in the loader's order, a boss level at every fourth; analytics sees every
// start, and a win on every level that ends with the window set.
TEST(Autoplay, WinningWalksTheBuildListInLevelOrder) {
    const int attempts = 16;
    const auto list = BundledBuildList();
    const auto scenes = ScenesOfWonLevels(list, attempts + 1);
    RunResult r = RunTethrix({"--headless", "--autoplay", "win", "--attempts", std::to_string(attempts), "--data-dir",
                              FreshFolder("win").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto loads = r.LinesStartingWith("Scene loaded: ");
    auto reports = r.LinesStartingWith("Autoplay attempt ");
    // The start-up scene, one scene per attempt, and the next level the last Continue loaded.
    ASSERT_EQ(loads.size(), scenes.size() + 1) << r.output;
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(attempts)) << r.output;
    std::size_t windowWins = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(loads[i + 1], scenes[i].Loaded()) << "level " << i + 1;
        if (i < reports.size()) {
            EXPECT_EQ(reports[i].rfind(Report(static_cast<int>(i) + 1, static_cast<int>(i) + 1, scenes[i].name, "win"), 0), 0u)
                << reports[i];
            windowWins += HasWindowSet(list, scenes[i].index);
        }
    }
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart: ").size(), static_cast<std::size_t>(attempts)) << r.output;
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelWin: ").size(), windowWins) << r.output;
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart: currentLevel: " + std::to_string(attempts) + " ").size(), 1u)
        << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
}

// Losing every attempt replays the same level: the counter stays, the same scene
// loads again, and the losing window reports each failure.
TEST(Autoplay, LosingReplaysTheSameLevel) {
    const auto list = BundledBuildList();
    const Scene first{1, NameOf(list, 1)};
    RunResult r = RunTethrix({"--headless", "--autoplay", "lose", "--attempts", "3", "--data-dir",
                              FreshFolder("lose").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto loads = r.LinesStartingWith("Scene loaded: ");
    ASSERT_EQ(loads.size(), 5u) << r.output;
    for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_EQ(loads[i], first.Loaded());
    auto reports = r.LinesStartingWith("Autoplay attempt ");
    ASSERT_EQ(reports.size(), 3u) << r.output;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[static_cast<std::size_t>(i)].rfind(Report(i + 1, 1, first.name, "lose"), 0), 0u)
            << reports[static_cast<std::size_t>(i)];
    auto failed = r.LinesStartingWith("Analytics - LevelFailed: ");
    ASSERT_EQ(failed.size(), HasWindowSet(list, 1) ? 3u : 0u) << r.output;
    for (const auto& line : failed) EXPECT_NE(line.find(" levelName: " + first.name + " "), std::string::npos) << line;
    EXPECT_TRUE(r.LinesStartingWith("Analytics - LevelWin: ").empty()) << r.output;
}

// Flags the autoplay needs are checked before anything runs.
TEST(Autoplay, BadFlagsAreRefusedWithAMessage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--autoplay", "fly"},
                                                 std::vector<std::string>{"--attempts", "2"}}) {
        RunResult r = RunTethrix(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_TRUE(r.Printed("tethrix: --a")) << r.output;
    }
}
