/*
 * Turns the argument list into Options, or into a message about the first argument that does not
 * fit. One walk handles every argument; an option with a value also takes the argument after it,
 * and numbers go through strict helpers that refuse leftover characters. The one rule that joins
 * two options waits until the walk is over. On an error the options may be half filled, so the
 * error has to be looked at first.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>

namespace tethrix::app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // Not from_chars: older standard libraries (the web build's) have it for integers only. strtod
        // would also take blanks, a plus sign, hexadecimal, "inf" and "nan", which from_chars refuses.
        if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string::npos) return false;
        char* stop = nullptr;
        // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a
        // good number.
        errno = 0;
        const double value = std::strtod(text.c_str(), &stop);
        // The character check still lets "1-2" and "1e" through, but strtod stops before their
        // end. "1e999" is read to its end and overflows, which only errno reports.
        if (stop != end || errno == ERANGE) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        // A minus sign is refused when T is unsigned, and a value too big for T is an error
        // instead of wrapping.
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a number. On failure w and h may already be overwritten.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 8192 && h <= 8192;
}

bool ParseTap(const std::string& text, Tap& tap) {
    auto colon = text.find(':');
    // Searching from the colon on skips a comma that stands before it. In "1.5:270,480" the colon
    // is at 3 and the comma at 7, so x is the 3 characters from position 4.
    auto comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return false;
    return ParseNumber(text.substr(0, colon), tap.time) && tap.time >= 0 &&
           ParseNumber(text.substr(colon + 1, comma - colon - 1), tap.x) && ParseNumber(text.substr(comma + 1), tap.y);
}

}  // namespace

// Kept by hand beside the parser: a new option needs a line here too, and 540x960 repeats the
// defaults in Options.
std::string UsageText() {
    return "usage: tethrix [options]\n"
           "  --help                 show this text\n"
           "  --version              print the version\n"
           "  --headless             run with no window and a renderer that draws nothing\n"
           "  --data-dir DIR         where preferences are kept (default: the user's data folder)\n"
           "  --content DIR          content folder to play (default: the bundled content)\n"
           "  --scene FILE           play this content scene alone instead of the build list\n"
           "  --seed N               seed of the random generator\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds of game time\n"
           "  --window WxH           window size in pixels (default 540x960)\n"
           "  --screenshot FILE      render, write the last frame as PNG, exit (with --frames)\n"
           "  --tap T:X,Y            tap at window pixel X,Y at game second T (repeatable)\n"
           "  --autoplay MODE        play by itself: bot (plays for real by taps), random\n"
           "                         (random taps at random moments), win or lose (ends\n"
           "                         every attempt as the developer win / lose button does)\n"
           "  --attempts N           with --autoplay: exit after N level attempts (see docs/autoplay.md)\n"
           "  --validate             check every content file and exit\n"
           "  --verbose              show debug log lines\n";
}

// args must not include the program name, since element 0 is read as an option like the rest. A
// repeated option replaces its earlier value, but taps add up.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i on keeps the loop from reading the value as an option. With no argument left, i
        // and out stay as they were.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--data-dir") { if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder"); }
        else if (a == "--content") { if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content needs a folder"); }
        else if (a == "--scene") { if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a content-relative scene file"); }
        else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a whole number from 0 to 4294967295");
            // Tells a given seed of 0 from the default 0.
            o.seedGiven = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--frames needs a positive whole number");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || !(s > 0)) return fail("--seconds needs a positive number");
            o.seconds = s;
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight)) return fail("--window needs WIDTHxHEIGHT, e.g. 540x960");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--tap") {
            Tap tap;
            if (!value(v) || !ParseTap(v, tap)) return fail("--tap needs SECONDS:X,Y, e.g. 1.5:270,480");
            o.taps.push_back(tap);
        } else if (a == "--autoplay") {
            auto mode = value(v) ? autoplay::ParseAutoplayMode(v) : std::nullopt;
            if (!mode) return fail("--autoplay needs bot, random, win or lose");
            o.autoplay = *mode;
        } else if (a == "--attempts") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--attempts needs a positive whole number");
            o.attempts = n;
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (o.attempts && o.autoplay == autoplay::AutoplayMode::Off) return fail("--attempts needs --autoplay");
    return r;
}

}  // namespace tethrix::app
