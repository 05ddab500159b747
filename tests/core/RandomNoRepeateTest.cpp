/*
 * Checks the picker that deals each index once per cycle in random order, and the shared value
 * holder. The count must be set before drawing, and setting it starts a new cycle.
 */
#include "core/RandomNoRepeate.h"
#include "core/Ref.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace tethrix;
using tethrix::testing::TestWorld;

namespace {

using RandomNoRepeateTest = TestWorld;

// The draws are sorted because their order is random; a count of 3 must give 0, 1 and 2 in each of
// the 20 cycles.
TEST_F(RandomNoRepeateTest, EveryCycleDrawsEachValueOnce) {
    for (int count : {1, 3, 7}) {
        RandomNoRepeate picker;
        picker.SetCount(count);
        for (int cycle = 0; cycle < 20; ++cycle) {
            std::vector<int> drawn;
            for (int i = 0; i < count; ++i) drawn.push_back(picker.GetAvailable());
            std::sort(drawn.begin(), drawn.end());
            std::vector<int> all(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
            EXPECT_EQ(drawn, all) << "count " << count << " cycle " << cycle;
        }
    }
}

// One of three values is still undrawn when the count changes. It must not leak into the new
// cycle, which has to give exactly 0 and 1.
TEST_F(RandomNoRepeateTest, SettingTheCountAgainStartsAFreshCycle) {
    RandomNoRepeate picker;
    picker.SetCount(3);
    picker.GetAvailable();
    picker.GetAvailable();
    picker.SetCount(2);
    std::vector<int> drawn{picker.GetAvailable(), picker.GetAvailable()};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
}

// The count was never set, so -1 marks the missing result and one problem is logged.
TEST_F(RandomNoRepeateTest, AZeroCountDrawsNothingAndSaysSo) {
    RandomNoRepeate picker;
    EXPECT_EQ(picker.GetAvailable(), -1);
    EXPECT_EQ(log.Problems().size(), 1u);
}

// Copying the shared pointer copies the handle, not the value.
TEST(Ref, AChangeThroughOneHolderIsSeenByAll) {
    auto shared = std::make_shared<Ref<float>>(1.5f);
    auto other = shared;
    other->SetValue(3.0f);
    EXPECT_EQ(shared->Value(), 3.0f);
}

}  // namespace
