#pragma once
// Plays all sound and music through five channels with static operations, so that any code of the
// game plays a named clip (the statics of AudioClips) without holding a reference. The channels
// are AudioSource children of the one AudioManager object of a scene; the scene builder creates it
// and its Awake publishes the channels and the clip set. Callable from any phase of the frame; with
// no manager alive, or with an unset clip, every operation does nothing.
//
// Switching music or sounds off mutes the channels: plays still run, silently.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "gameplay/audio/AudioClip.h"

#include <cstdint>

namespace Eng {
class AudioSource;
}

namespace Kav::Audio {

class AudioClips;

class AudioManager final : public Eng::Behaviour {
public:
    enum class e_SourceType : int32_t {
        Normal = 0,  // the general sound channel
        Enemies = 1, // the enemy channel
    };

    static constexpr float SCENE_MUSIC_DELAY_SECONDS = 0.5f;
    static constexpr float RUN_MUSIC_VOLUME = 0.8f;
    static constexpr float MENU_MUSIC_VOLUME = 1.0f;

    // clips: the clip set to publish at Awake; not owned, must outlive the manager (nullptr: keep
    // whatever clip set is published). inRun picks the run's music, else the menu's.
    AudioManager(const AudioClips* clips, bool inRun);

    static inline AudioManager* Instance = nullptr;

    // The channels while a manager lives.
    static inline Eng::Ref<Eng::AudioSource> MusicSource;
    static inline Eng::Ref<Eng::AudioSource> SoundsSource;
    static inline Eng::Ref<Eng::AudioSource> SoundsSourceLoop;
    static inline Eng::Ref<Eng::AudioSource> SoundSourceEnemies;
    static inline Eng::Ref<Eng::AudioSource> SoundsSourcePitch;

    // Publishes the channels, applies the saved music and sound settings and starts the scene's
    // music after SCENE_MUSIC_DELAY_SECONDS (game time). Called by Awake.
    void InitializeAudioManager();

    // randomPitch 0: once on the channel of sourceType; otherwise on the pitch channel at a pitch
    // drawn from [1 - randomPitch, 1 + randomPitch], whatever the sourceType. volumeScale scales
    // the clip's own volume.
    static void PlaySound(const AudioClip& soundClip, float randomPitch = 0.0f,
                          e_SourceType sourceType = e_SourceType::Normal, float volumeScale = 1.0f);
    // One clip of the list, picked uniformly at random; an empty list plays nothing.
    static void PlaySound(const AudioClipList& soundClips, float randomPitch = 0.0f,
                          e_SourceType sourceType = e_SourceType::Normal, float volumeScale = 1.0f);
    static void PlaySoundWithRandomPitch(const AudioClip& soundClip, float pitchRange, float volumeScale = 1.0f);
    // Normal and unknown values: the sound channel; Enemies: the enemy channel. nullptr without a
    // manager.
    static Eng::AudioSource* GetSourceByType(e_SourceType type);

    // One loop at a time: a second loop replaces the first.
    static void PlaySoundLoop(const AudioClip& soundClip);
    static void StopSoundLoop();

    static void PlayMusic(const AudioClip& musicClip);
    static void SetMusicVolume(float volume);

    // Store the flag and mute (false) or unmute the music channel, respectively the four sound
    // channels.
    static void EnableMusic(bool state);
    static void EnableSounds(bool state);
    // true: mute everything; false: unmute what the saved settings have on.
    static void MuteAll(bool state);

    static bool MusicEnabled() { return m_Music; }
    static bool SoundsEnabled() { return m_Sounds; }

    // The saved settings: "Music_1" and "Sounds_1" hold 1 when switched off.
    static constexpr const char* MUSIC_KEY = "Music_1";
    static constexpr const char* SOUNDS_KEY = "Sounds_1";
    static bool SavedMusicOn();
    static bool SavedSoundsOn();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Eng::Sequence StartSceneMusicAfterDelay();

    static inline bool m_Music = false;
    static inline bool m_Sounds = false;

    const AudioClips* m_Clips;
    bool m_InRun;
};

} // namespace Kav::Audio
