#pragma once
// Who plays when the game runs by itself (tethrix --autoplay MODE).

#include <optional>
#include <string_view>

namespace tethrix::autoplay {

enum class AutoplayMode {
    Off,   ///< a person plays
    Bot,   ///< the bot plays for real, by taps at screen points
    Win,   ///< every attempt is ended as the developer win button ends it
    Lose,  ///< every attempt is ended as the developer lose button ends it
    Random,  ///< random taps at random moments, as a careless player makes them
};

/// "bot", "win", "lose" or "random"; empty for anything else.
std::optional<AutoplayMode> ParseAutoplayMode(std::string_view text);
std::string_view AutoplayModeName(AutoplayMode mode);

}  // namespace tethrix::autoplay
