// Whatever a player taps, and whenever, every attempt at a level reaches a
// verdict: random taps at random moments (the random autoplay) play every
// level of the build list under many seeds, and each attempt must be won or
// lost, and closed, within a generous game time; so must attempts at the
// whole game played from its start-up scene.

#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

constexpr int kSeeds = 16;
constexpr int kAttemptsPerSeed = 2;
/// Game seconds an attempt may take to its verdict; random taps lose most
/// attempts within a minute, the bot wins the longest level in about two, and
/// random hops can keep the player out of harm's way for a few minutes.
constexpr int kVerdictSeconds = 420;
/// Game seconds from a verdict to the end window's button, at most.
constexpr int kCloseSeconds = 10;

/// Plays `attempts` attempts under `seed` (of `scene` alone, or of the whole
/// game from the start-up scene when it is empty) and checks that each reaches
/// its verdict in time and is closed.
void ExpectEveryAttemptReachesAVerdict(const std::string& scene, int seed, int attempts) {
    std::vector<std::string> args{"--headless", "--autoplay", "random", "--attempts", std::to_string(attempts),
                                  "--seed", std::to_string(seed)};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    std::string replay = "tethrix";
    for (const std::string& arg : args) replay += " " + arg;
    args.insert(args.end(), {"--seconds", std::to_string(attempts * (kVerdictSeconds + kCloseSeconds)), "--data-dir",
                             FreshFolder("random_" + (scene.empty() ? "game" : SceneName(scene)) + "_" +
                                         std::to_string(seed))
                                 .string()});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << replay << "\n" << r.output;
    const auto reports = r.LinesStartingWith("Autoplay attempt ");
    EXPECT_EQ(reports.size(), static_cast<std::size_t>(attempts))
        << "an attempt reached no verdict or was never closed: " << replay << "\n" << r.output;
    for (const std::string& line : reports) {
        const auto in = line.rfind(" in ");
        ASSERT_NE(in, std::string::npos) << line;
        EXPECT_LT(std::stod(line.substr(in + 4)), kVerdictSeconds) << replay << ": " << line;
    }
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << replay << "\n" << r.output;
}

class RandomTaps : public ::testing::TestWithParam<std::string> {};

TEST_P(RandomTaps, EveryAttemptReachesAVerdict) {
    for (int seed = 1; seed <= kSeeds; ++seed) ExpectEveryAttemptReachesAVerdict(GetParam(), seed, kAttemptsPerSeed);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, RandomTaps, ::testing::ValuesIn(ShippedLevelScenes()),
                         [](const ::testing::TestParamInfo<std::string>& level) { return SceneName(level.param); });

// The whole game from the start-up scene: the level loader, the services and
// the interstitials between levels, with taps during every wait among them.
TEST(RandomTapsOnTheWholeGame, EveryAttemptReachesAVerdict) {
    constexpr int kGameSeeds = 4;
    constexpr int kGameAttempts = 8;
    for (int seed = 1; seed <= kGameSeeds; ++seed) ExpectEveryAttemptReachesAVerdict("", seed, kGameAttempts);
}

}  // namespace
