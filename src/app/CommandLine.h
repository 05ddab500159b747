#pragma once
// The tethrix command line.

#include "autoplay/AutoplayMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tethrix::app {

/// A scripted press: at game second `time`, at window pixel (x, y) from the top left.
struct Tap {
    double time = 0;
    float x = 0, y = 0;
};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool validate = false;
    bool verbose = false;
    std::string dataDir;           ///< empty: the user's data directory for the game
    std::string contentDir;        ///< empty: the bundled content folder
    std::string scene;             ///< a content-relative scene to play alone; empty: the build list
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::optional<long> frames;    ///< stop after this many frames
    std::optional<double> seconds; ///< stop after this much game time
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;        ///< write the last frame here as PNG, then exit
    std::vector<Tap> taps;         ///< scripted presses, in the order given
    autoplay::AutoplayMode autoplay = autoplay::AutoplayMode::Off;
    std::optional<int> attempts;   ///< with autoplay: exit once this many level attempts are closed
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tethrix::app
