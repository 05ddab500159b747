#pragma once
// Runs the game for the command line: validate, headless or in a window,
// with scripted taps, frame or time limits and a final screenshot.

#include "app/CommandLine.h"

namespace tethrix::app {

/// Returns the process exit code.
int RunGame(const Options& options);

/// The bundled content folder this binary was built with.
const char* BundledContentDir();

}  // namespace tethrix::app
