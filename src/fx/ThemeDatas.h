#pragma once
// The colour themes the levels rotate through: a sky and the colour of the
// vertical fog plane that hides the world's lower edge.

#include "platform/math/Math.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace tethrix {

/// One colour theme.
struct ThemeData {
    std::shared_ptr<const platform::Material> skyBox;  ///< a Sky-shader material
    platform::Color VerticalFogColor = platform::Color::White();
};

/// Authored asset (config/themes.json).
struct ThemeDatas {
    /// Wins that move the theme on, plus one: 3 changes it every second win, 1 never.
    int levelCountChangeTheme = 3;
    std::vector<ThemeData> _themeDatas;  ///< at least one
};

}  // namespace tethrix
