#pragma once
// How the analytics and ads log lines write values.

#include <string_view>

namespace tethrix {

/// Booleans are written "True" / "False".
inline std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace tethrix
