/*
 * Keeps the music, sound and 60 FPS switches in the save and applies them to the running game. The
 * getters read the save each time, so no copy is held here. Each toggle handler stores a changed
 * state and then applies it, while start-up applies only the frame rate.
 */
#include "metagame/settings/SettingsManager.h"

#include "gameplay/audio/AudioManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

namespace {

// The stored flag is inverted: 1 means off and 0 means on.
constexpr int32_t SWITCHED_OFF = 1;
constexpr int32_t SWITCHED_ON = 0;

// Only a stored 1 reads as off; any other number counts as on.
bool IsOn(std::string_view key) { return SaveSystem::LoadDataPPInt(key, SWITCHED_ON) != SWITCHED_OFF; }

void Store(std::string_view key, bool state) { SaveSystem::SaveDataPP(key, state ? SWITCHED_ON : SWITCHED_OFF); }

} // namespace

bool SettingsManager::Music() const { return IsOn(PlayerData::c_MusicKey); }
bool SettingsManager::Sounds() const { return IsOn(PlayerData::c_SoundsKey); }
bool SettingsManager::FPS60() const { return IsOn(PlayerData::c_FPS60Key); }

void SettingsManager::InitializeSettingsManager()
{
    StartUpTrace::Record("SettingsManager.InitializeSettingsManager");
    PersistantData::SetFPS(FPS60());
}

void SettingsManager::OnMusicToggle(bool state)
{
    // Skips the write when the save already agrees, but the audio call below runs either way, so
    // the sound follows the switch regardless.
    if (state != Music())
        SaveMusicState(state);
    Audio::AudioManager::EnableMusic(state);
}

void SettingsManager::OnSoundsToggle(bool state)
{
    if (state != Sounds())
        SaveSoundsState(state);
    Audio::AudioManager::EnableSounds(state);
}

void SettingsManager::OnFPSToggle(bool state)
{
    if (state != FPS60())
        SaveFPS60State(state);
    PersistantData::SetFPS(state);
}

void SettingsManager::SaveMusicState(bool state) { Store(PlayerData::c_MusicKey, state); }
void SettingsManager::SaveSoundsState(bool state) { Store(PlayerData::c_SoundsKey, state); }
void SettingsManager::SaveFPS60State(bool state) { Store(PlayerData::c_FPS60Key, state); }

} // namespace Kav::Metagame
