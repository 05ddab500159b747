#pragma once
// The game's fixed names and numbers.

#include <string_view>

namespace tethrix {

struct Constants {
    /// Preferences keys of Statistics.
    struct PlayerPrefsKeyNames {
        static constexpr std::string_view PLAYER_LEVEL = "Level";
        static constexpr std::string_view CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        static constexpr std::string_view ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
    };
    struct LayersIds {
        /// Scene objects a pulled helicopter may touch without breaking.
        static constexpr int NAME_OBJECT_ID = 8;
    };
};

}  // namespace tethrix
