// The browser owns the loop: frames run from the page's callbacks, never from
// a loop of ours, or the page would hang.
#include "platform/engine/FrameLoop.h"

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#include <emscripten/html5.h>

#include <memory>

namespace tethrix::platform {
namespace {

/// Without a display the frames run in batches of about this long, so the page
/// still handles its events and log output between them.
constexpr double kBatchMilliseconds = 10.0;

[[noreturn]] void Finish(FrameLoop& loop) {
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.finish());
}

bool gFirstFrameDone = false;

/// Tells the page once that the first frame is done (page load is measured to it).
void FrameDone() {
    if (gFirstFrameDone) return;
    gFirstFrameDone = true;
    EM_ASM({
        Module.firstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    });
}

void OneCall(void* arg) {
    auto& loop = *static_cast<FrameLoop*>(arg);
    if (loop.displayRate) {
        if (!loop.frame()) Finish(loop);
        FrameDone();
        return;
    }
    const double start = emscripten_get_now();
    do {
        if (!loop.frame()) Finish(loop);
        FrameDone();
    } while (emscripten_get_now() - start < kBatchMilliseconds);
}

}  // namespace

int RunFrameLoop(FrameLoop loop) {
    // Lives as long as the page: the caller's stack is unwound below.
    auto* state = new FrameLoop(std::move(loop));
    // A display paces by animation frames; without one, the next batch follows at once.
    const bool paced = static_cast<bool>(state->displayRate);
    emscripten_set_main_loop_arg(OneCall, state, 0, 0);
    if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Leaves main() for the page's event loop, keeping the program alive: the frames run from there.
    emscripten_exit_with_live_runtime();
}

}  // namespace tethrix::platform
