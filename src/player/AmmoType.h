#pragma once
// The kinds of ammunition the launcher knows. Every shot of this game is a Rope.

#include <array>
#include <cstdint>
#include <string_view>

namespace tethrix {

enum class AmmoType : std::int32_t {
    Knife = 0,
    Axe = 1,
    Hummer = 2,
    Rope = 3,
};

/// Every value, in order.
inline constexpr std::array<AmmoType, 4> kAmmoTypes{AmmoType::Knife, AmmoType::Axe, AmmoType::Hummer, AmmoType::Rope};

std::string_view AmmoTypeName(AmmoType type);

}  // namespace tethrix
