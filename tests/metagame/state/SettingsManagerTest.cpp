// The player settings: stored under their keys with inverted sense (1 is off; absent or 0 is on),
// stored only when they change, and the frame rate applied.

#include "engine/Engine.h"
#include "metagame/settings/SettingsManager.h"
#include "support/HeadlessEngine.h"

#include <functional>

namespace {

using Kav::Metagame::SettingsManager;

// Each test gets its own engine and preference store, so no key is present until a test or the
// settings write it.
class SettingsManagerTest : public KavTest::EngineFixture {
protected:
    SettingsManager Settings;
    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }
};

// One on/off setting as a table row, which lets the same checks run over all three. The
// std::function members wrap pointers to the getter and toggle, and the settings object is passed
// as the first argument.
struct SettingCase {
    const char* Key;
    std::function<bool(const SettingsManager&)> Read;
    std::function<void(SettingsManager&, bool)> Toggle;
};

const SettingCase SETTINGS[] = {
    {"Music_1", &SettingsManager::Music, &SettingsManager::OnMusicToggle},
    {"Sounds_1", &SettingsManager::Sounds, &SettingsManager::OnSoundsToggle},
    {"FPS60_1", &SettingsManager::FPS60, &SettingsManager::OnFPSToggle},
};

TEST_F(SettingsManagerTest, AStoredOneIsOffAndAnAbsentKeyOrZeroIsOn)
{
    for (const SettingCase& setting : SETTINGS) {
        SCOPED_TRACE(setting.Key);
        EXPECT_TRUE(setting.Read(Settings)) << "a fresh save has everything on";
        Store().SetInt(setting.Key, 1);
        EXPECT_FALSE(setting.Read(Settings));
        Store().SetInt(setting.Key, 0);
        EXPECT_TRUE(setting.Read(Settings));
        // Stores 1 again before deleting, so that reading "on" afterwards can come only from the
        // missing key and not from the 0 stored above.
        Store().SetInt(setting.Key, 1);
        Store().DeleteKey(setting.Key);
        EXPECT_TRUE(setting.Read(Settings));
    }
}

TEST_F(SettingsManagerTest, TogglesStoreTheInvertedStateOnlyWhenItChanges)
{
    for (const SettingCase& setting : SETTINGS) {
        SCOPED_TRACE(setting.Key);
        setting.Toggle(Settings, true);
        EXPECT_FALSE(Store().HasKey(setting.Key)) << "already on: nothing to store";
        setting.Toggle(Settings, false);
        // The fallback of -1 keeps an absent key apart from a stored 0 or 1.
        EXPECT_EQ(Store().GetInt(setting.Key, -1), 1);
        EXPECT_FALSE(setting.Read(Settings));
        setting.Toggle(Settings, true);
        // Switching back on writes 0 and does not delete the key, so HasKey alone cannot tell
        // whether a setting is on.
        EXPECT_EQ(Store().GetInt(setting.Key, -1), 0);
        EXPECT_TRUE(setting.Read(Settings));
    }
}

TEST_F(SettingsManagerTest, TheFrameRateFollowsTheSixtyFramesSetting)
{
    // A stored 1 means off, so initialising must apply 30 frames per second. The toggles then
    // apply their rate at once, without another initialisation.
    Store().SetInt("FPS60_1", 1);
    Settings.InitializeSettingsManager();
    EXPECT_EQ(Engine().TargetFrameRate(), 30);
    Settings.OnFPSToggle(true);
    EXPECT_EQ(Engine().TargetFrameRate(), 60);
    Settings.OnFPSToggle(false);
    EXPECT_EQ(Engine().TargetFrameRate(), 30);
}

} // namespace
