/*
 * Advances the test world in fixed frames, by count or by game time.
 */
#include "support/TestWorld.h"

namespace tethrix::testing {

TestWorld::TestWorld() = default;

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

void TestWorld::StepSeconds(float seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // frame too many.
    double end = world.GetClock().time + seconds - 1e-6;
    while (world.GetClock().time < end) world.Step(kFrame);
}

}  // namespace tethrix::testing
