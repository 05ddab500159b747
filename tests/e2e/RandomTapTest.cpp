// Whatever a player taps, and whenever, every attempt at a level reaches a
// verdict: random taps at random moments (the random autoplay) play every
// level of the build list under many seeds, and each attempt must be won or
// lost, and closed, within a generous game time.

#include "e2e/Run.h"
#include "platform/content/ContentLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

constexpr int kSeeds = 16;
constexpr int kAttemptsPerSeed = 2;
/// Game seconds an attempt may take to its verdict; random taps lose most
/// attempts within a minute, and the bot wins the longest level in about two.
constexpr int kVerdictSeconds = 240;
/// Game seconds from a verdict to the end window's button, at most.
constexpr int kCloseSeconds = 10;

/// Every level scene of the bundled build list (all but the start-up scene).
std::vector<std::string> ShippedLevels() {
    std::vector<tethrix::platform::ContentError> errors;
    auto list = tethrix::platform::ContentLibrary(TETHRIX_CONTENT_DIR).ReadBuildList(errors);
    std::vector<std::string> levels;
    if (!list) return levels;
    for (std::size_t i = 1; i < list->scenes.size(); ++i) levels.push_back(list->scenes[i]);
    return levels;
}

std::string NameOf(const std::string& scene) { return std::filesystem::path(scene).stem().string(); }

class RandomTaps : public ::testing::TestWithParam<std::string> {};

TEST_P(RandomTaps, EveryAttemptReachesAVerdict) {
    const std::string scene = GetParam();
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const std::string replay = "--autoplay random --attempts " + std::to_string(kAttemptsPerSeed) + " --seed " +
                                   std::to_string(seed) + " --scene " + scene;
        RunResult r = RunTethrix({"--headless", "--autoplay", "random", "--attempts", std::to_string(kAttemptsPerSeed),
                                  "--seed", std::to_string(seed), "--scene", scene, "--seconds",
                                  std::to_string(kAttemptsPerSeed * (kVerdictSeconds + kCloseSeconds)), "--data-dir",
                                  FreshFolder("random_" + NameOf(scene) + "_" + std::to_string(seed)).string()});
        ASSERT_EQ(r.exitCode, 0) << replay << "\n" << r.output;
        const auto reports = r.LinesStartingWith("Autoplay attempt ");
        EXPECT_EQ(reports.size(), static_cast<std::size_t>(kAttemptsPerSeed))
            << "an attempt reached no verdict or was never closed: " << replay << "\n" << r.output;
        for (const std::string& line : reports) {
            const auto in = line.rfind(" in ");
            ASSERT_NE(in, std::string::npos) << line;
            EXPECT_LT(std::stod(line.substr(in + 4)), kVerdictSeconds) << replay << ": " << line;
        }
        EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << replay << "\n" << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, RandomTaps, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& level) { return NameOf(level.param); });

}  // namespace
