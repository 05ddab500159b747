#include "platform/engine/FrameLoop.h"

#include <chrono>
#include <thread>

namespace tethrix::platform {

int RunFrameLoop(FrameLoop loop) {
    using Clock = std::chrono::steady_clock;
    while (true) {
        const Clock::time_point start = Clock::now();
        if (!loop.frame()) break;
        if (loop.displayRate) {
            // Vsync paces the frames; without it, sleep off the rest of a frame at the display's rate.
            const int rate = loop.displayRate() > 0 ? loop.displayRate() : 60;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / rate));
        }
    }
    return loop.finish();
}

}  // namespace tethrix::platform
