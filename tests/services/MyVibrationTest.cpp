/*
 * Checks which haptics reach the device for a given kind and a given stored setting. The fixture
 * adds a preferences store and a recording device to the world, the tests call
 * MyVibration::Haptic, and the recorder's entries show what was played. The last test stands apart
 * from the fixture because it needs a world without a device.
 */
#include "platform/haptics/HapticsRecorder.h"
#include "platform/prefs/Preferences.h"
#include "services/MyVibration.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;
using Entry = HapticsRecorder::Entry;

namespace {

class MyVibrationTest : public TestWorld {
protected:
    MyVibrationTest() {
        prefs = &world.AddSubsystem<Preferences>(PreferencesStore()).Store();
        device = &world.AddSubsystem<HapticsRecorder>();
    }
    PreferencesStore* prefs = nullptr;
    HapticsRecorder* device = nullptr;
};

// Nothing is stored under Vibration here, so this also shows that a missing setting counts as on.
// The expected entries tell a plain vibration, with its 30 milliseconds and kind None, from a
// pattern, which carries its kind and a length of 0.
TEST_F(MyVibrationTest, ASelectionIsAPlainThirtyMillisecondVibrationAndOtherKindsArePatterns) {
    MyVibration::Haptic(HapticKind::Selection);
    MyVibration::Haptic(HapticKind::LightImpact);
    MyVibration::Haptic(HapticKind::Failure);
    EXPECT_EQ(device->Entries(), (std::vector<Entry>{{true, HapticKind::None, 30},
                                                     {false, HapticKind::LightImpact, 0},
                                                     {false, HapticKind::Failure, 0}}));
}

TEST_F(MyVibrationTest, NothingPlaysWhileTheSettingIsOff) {
    prefs->SetInt("Vibration", 0);
    for (HapticKind kind : {HapticKind::Selection, HapticKind::Success, HapticKind::Warning, HapticKind::Failure,
                            HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::HeavyImpact,
                            HapticKind::RigidImpact, HapticKind::SoftImpact, HapticKind::None})
        MyVibration::Haptic(kind);
    EXPECT_TRUE(device->Entries().empty());
    // Switching the setting back on in the same world shows that it is read again at the call and
    // not remembered from the first one.
    prefs->SetInt("Vibration", 1);
    MyVibration::Haptic(HapticKind::LightImpact);
    EXPECT_EQ(device->Entries().size(), 1u);
}

TEST(MyVibrationWithoutDevice, IsQuietWhenTheWorldHasNoHapticsDevice) {
    // Declared before the world, so it records from the world's construction on and is destroyed
    // after it.
    tethrix::testing::LogCapture log;
    World world;
    world.AddSubsystem<Preferences>(PreferencesStore());
    MyVibration::Haptic(HapticKind::Selection);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

}  // namespace
