/*
 * Checks the Statistics and Settings accessors against the integer store of the world's
 * Preferences subsystem. The fixture keeps a pointer to that store, so a test can plant raw values
 * and read them through the accessors, or write through the accessors and inspect the keys. The
 * last test builds its own World over a temporary folder and opens further stores on it to see
 * what has reached the disk.
 */
#include "core/Settings.h"
#include "core/Statistics.h"
#include "platform/prefs/Preferences.h"
#include "support/TestWorld.h"

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class SettingsTest : public TestWorld {
protected:
    // Points at the store held by the subsystem, not at the temporary passed in, so it is usable
    // only while the world lives.
    SettingsTest() { prefs = &world.AddSubsystem<Preferences>(PreferencesStore()).Store(); }
    PreferencesStore* prefs = nullptr;
};

TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_TRUE(Settings::VibrationEnabled());
}

TEST_F(SettingsTest, FlagsReadTrueOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool allCompleted;
        bool vibration;
    };
    // Only 1 counts as true: a stored 2 or -1 turns vibration off even though its absent key reads
    // as on.
    for (Case c : {Case{1, true, true}, Case{0, false, false}, Case{2, false, false}, Case{-1, false, false}}) {
        prefs->SetInt("AllLevelsCompleted", c.stored);
        prefs->SetInt("Vibration", c.stored);
        EXPECT_EQ(Statistics::AllLevelsCompleted(), c.allCompleted) << c.stored;
        EXPECT_EQ(Settings::VibrationEnabled(), c.vibration) << c.stored;
    }
}

TEST_F(SettingsTest, WritesGoStraightToTheStoreUnderTheGamesKeys) {
    Statistics::SetPlayerLevel(5);
    Statistics::SetCurrentLevelNumber(2);
    Statistics::SetAllLevelsCompleted(true);
    Settings::SetVibrationEnabled(false);
    EXPECT_EQ(prefs->GetInt("Level"), 5);
    EXPECT_EQ(prefs->GetInt("CurrentLevelNumber"), 2);
    EXPECT_EQ(prefs->GetInt("AllLevelsCompleted"), 1);
    // The fallback of 1 makes a missing key fail here; only a stored 0 passes.
    EXPECT_EQ(prefs->GetInt("Vibration", 1), 0);
    // Changing the key behind the accessor shows that it rereads the store: 9 comes back, not the
    // 5 set earlier.
    prefs->SetInt("Level", 9);
    EXPECT_EQ(Statistics::PlayerLevel(), 9);
}

}  // namespace

namespace {

TEST(SettingsOnDisk, StatisticsWritesReachTheFileAtOnceButTheVibrationSettingWaits) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tethrix-settings-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        World world;
        world.AddSubsystem<Preferences>(PreferencesStore(folder));
        Settings::SetVibrationEnabled(false);
        EXPECT_FALSE(PreferencesStore(folder).HasKey("Vibration"));
        Statistics::SetPlayerLevel(3);
        PreferencesStore reread(folder);
        EXPECT_EQ(reread.GetInt("Level"), 3);
        // The fallback of -1 tells a key missing from the file apart from a stored 0.
        EXPECT_EQ(reread.GetInt("Vibration", -1), 0);  // went out with the flush of the statistics write
    }
    fs::remove_all(folder);
}

}  // namespace
