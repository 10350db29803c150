#pragma once
// The player's three settings: music, sounds and 60 frames per second. They live in the preference
// store under "Music_1", "Sounds_1" and "FPS60_1" with inverted sense (1 is off; an absent key or 0
// is on), so a fresh save has everything on; the properties read the store each time. Created once
// per process by the registry (PersistantData), initialised at every scene start; the settings and
// pause popups call the toggles. Main thread only.

namespace Kav::Metagame {

class SettingsManager {
public:
    bool Music() const;
    bool Sounds() const;
    bool FPS60() const;

    // Applies the stored frame rate.
    void InitializeSettingsManager();

    // Store the state when it changed, then apply it.
    void OnMusicToggle(bool state);
    void OnSoundsToggle(bool state);
    void OnFPSToggle(bool state);

    // Store only.
    void SaveMusicState(bool state);
    void SaveSoundsState(bool state);
    void SaveFPS60State(bool state);
};

} // namespace Kav::Metagame
