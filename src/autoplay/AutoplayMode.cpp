/*
 * Translates autoplay modes to their command line words and back. Off has a name but no word that
 * parses to it.
 */
#include "autoplay/AutoplayMode.h"

namespace tethrix::autoplay {

// The match is exact: "Bot" or an empty text gives nullopt, and so does "off".
std::optional<AutoplayMode> ParseAutoplayMode(std::string_view text) {
    if (text == "bot") return AutoplayMode::Bot;
    if (text == "win") return AutoplayMode::Win;
    if (text == "lose") return AutoplayMode::Lose;
    if (text == "random") return AutoplayMode::Random;
    return std::nullopt;
}

std::string_view AutoplayModeName(AutoplayMode mode) {
    switch (mode) {
        case AutoplayMode::Off: return "off";
        case AutoplayMode::Bot: return "bot";
        case AutoplayMode::Win: return "win";
        case AutoplayMode::Lose: return "lose";
        case AutoplayMode::Random: return "random";
    }
    return "off";
}

}  // namespace tethrix::autoplay
