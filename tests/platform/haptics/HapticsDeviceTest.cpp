/*
 * Checks the two haptics implementations: DesktopHaptics turns requests into debug log lines, and
 * HapticsRecorder stores them as entries in call order.
 */
#include "platform/haptics/HapticsDevice.h"
#include "platform/haptics/HapticsRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace tethrix::platform;
using tethrix::testing::LogCapture;

TEST(DesktopHaptics, WritesOneDebugLinePerRequest) {
    LogCapture log;
    std::vector<LogLevel> levels;
    // A second sink collects the levels, as the captured lines are compared by text alone.
    int sink = Log::AddSink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    DesktopHaptics device;
    device.Play(HapticKind::LightImpact);
    device.Vibrate(30);
    // The sink's lambda refers to the local vector, so it must be removed before that vector goes
    // away.
    Log::RemoveSink(sink);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"haptics: LightImpact", "haptics: vibrate 30 ms"}));
    EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Debug, LogLevel::Debug}));
}

TEST(HapticsRecorder, KeepsPatternsAndVibrationsInOrder) {
    HapticsRecorder recorder;
    recorder.Play(HapticKind::Failure);
    recorder.Vibrate(30);
    using Entry = HapticsRecorder::Entry;
    // A pattern is stored with 0 ms, a vibration with kind None and the flag set.
    EXPECT_EQ(recorder.Entries(), (std::vector<Entry>{{false, HapticKind::Failure, 0}, {true, HapticKind::None, 30}}));
}
