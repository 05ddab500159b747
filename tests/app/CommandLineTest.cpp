/*
 * Checks ParseCommandLine by its result: an accepted line leaves error empty and fills options, a
 * refused one puts a message in error. Tables of bad lines check that there is a message, not how
 * it is worded.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using tethrix::app::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--data-dir", "d", "--content", "c", "--scene", "scenes/x.json", "--seed", "7", "--frames", "30",
                               "--seconds", "2.5", "--window", "720x1280", "--screenshot", "s.png", "--tap", "1.5:270,480", "--validate"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.validate && o.seedGiven);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.scene, "scenes/x.json");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 30);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    // "1.5:270,480" splits at the colon into the time 1.5 and the position, x 270 and y 480.
    ASSERT_EQ(o.taps.size(), 1u);
    EXPECT_DOUBLE_EQ(o.taps[0].time, 1.5);
    EXPECT_FLOAT_EQ(o.taps[0].y, 480);
}

TEST(CommandLine, RejectsBadValuesWithAMessage) {
    // C's strtod would take " 1", "+1", "0x10" and "inf", and would stop quietly before the "s" of
    // "2s"; these rows hold the parser to plain, complete numbers. "1e999" is too large for a
    // double, and the last tap has a trailing comma.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"}, {"--frames"}, {"--seconds", "-1"}, {"--seed", "x"}, {"--window", "10x10"},
{"--tap", "1,2"}, {"--data-dir"}, {"--scene"}, {"--bogus"}, {"--seconds", " 1"}, {"--seconds", "+1"},
{"--seconds", "0x10"}, {"--seconds", "inf"}, {"--seconds", "1e999"}, {"--seconds", "2s"}, {"--tap", "1:2,3,"},
    };
    for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
}

TEST(CommandLine, ReadsTheAutoplayModeAndAttempts) {
    using tethrix::autoplay::AutoplayMode;
    const std::vector<std::pair<std::string, AutoplayMode>> modes = {
        {"bot", AutoplayMode::Bot}, {"win", AutoplayMode::Win}, {"lose", AutoplayMode::Lose}};
    for (const auto& [name, mode] : modes) {
        auto r = ParseCommandLine({"--autoplay", name, "--attempts", "9"});
        ASSERT_EQ(r.error, "") << name;
        EXPECT_EQ(r.options.autoplay, mode) << name;
        EXPECT_EQ(r.options.attempts, 9) << name;
    }
    auto plain = ParseCommandLine({"--autoplay", "bot"});
    // Without --attempts the option stays empty, so a caller can tell "not given" from a number.
    EXPECT_FALSE(plain.options.attempts.has_value());
    EXPECT_EQ(ParseCommandLine({}).options.autoplay, AutoplayMode::Off);

    // Mode names are case-sensitive, and "off" is refused although Off is the default. Attempts
    // must be a whole number above zero and need --autoplay beside them.
    const std::vector<std::vector<std::string>> bad = {
        {"--autoplay"},           {"--autoplay", "Bot"},  {"--autoplay", "off"}, {"--autoplay", "bot", "--attempts", "0"},
        {"--autoplay", "win", "--attempts"}, {"--autoplay", "win", "--attempts", "2.5"}, {"--attempts", "3"},
    };
    // The last argument labels a failure, since most rows begin with the same option.
    for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args.back();
}
