#pragma once
// Who owns the frame loop. On the desktop the program does: RunFrameLoop calls
// `frame` until it returns false, then `finish`, and returns its exit code. In
// the browser the page does: RunFrameLoop hands the calls to the page's
// animation frames and never returns (the caller's stack is unwound, without
// destructors), so everything the callbacks use must live on the heap; after
// `finish` the program ends with its exit code (the page's Module.onExit).

#include <functional>

namespace tethrix::platform {

struct FrameLoop {
    /// One frame; false ends the loop.
    std::function<bool()> frame;
    /// Runs once after the last frame; returns the run's exit code.
    std::function<int()> finish;
    /// Frames a second the display wants, read every frame (0 or less: 60); null:
    /// no display, run frames back to back as fast as they go.
    std::function<int()> displayRate;
};

/// The run's exit code (on the desktop; in the browser it does not return).
int RunFrameLoop(FrameLoop loop);

}  // namespace tethrix::platform
