/*
 * Gives the three axes fixed 32-bit values, 0 to 2.
 */
#pragma once

#include <cstdint>

namespace tethrix {

struct Enums {
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };
};

}  // namespace tethrix
