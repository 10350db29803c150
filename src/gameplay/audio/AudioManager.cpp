/*
 * Creates the audio channels as children of the manager's object and routes every play, volume and
 * mute request to them through static references. Awake publishes the instance and the clips
 * first, then builds the channels, applies the saved switches and starts a delayed sequence that
 * plays the scene's music. Each operation checks its channel before use, so calls made before
 * Awake or after OnDestroy have no effect on sound.
 */
#include "gameplay/audio/AudioManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "gameplay/audio/AudioClips.h"
#include "metagame/data/GameData.h"

namespace Kav::Audio {

namespace {

Eng::AudioSource* CreateChannel(Eng::Engine& engine, Eng::Transform& parent, const char* name)
{
    return engine.CreateGameObject(name, &parent)->AddComponent<Eng::AudioSource>();
}

// The clip's own volume and the scale multiply: a clip at 0.5 played with a scale of 0.5 goes out
// at 0.25.
void PlayOn(Eng::AudioSource* source, const AudioClip& clip, float volumeScale)
{
    if (source && clip.IsSet())
        source->PlayOneShot(clip.Name, clip.Volume * volumeScale);
}

} // namespace

AudioManager::AudioManager(const AudioClips* clips, bool inRun) : m_Clips(clips), m_InRun(inRun) {}

void AudioManager::Awake()
{
    if (Instance && Instance != this)
        Eng::Log::Warning("AudioManager: a second audio manager replaces the first");
    Instance = this;
    // The clips must be published before the music sequence runs, because it reads the AudioClips
    // statics.
    if (m_Clips)
        m_Clips->InitializeAudioClips(GetEngine().GetModule<Eng::AudioSystem>().Clips());
    InitializeAudioManager();
}

void AudioManager::OnDestroy()
{
    // A manager that has been replaced must not clear the statics, which now belong to its
    // successor.
    if (Instance != this)
        return;
    Instance = nullptr;
    MusicSource.Reset();
    SoundsSource.Reset();
    SoundsSourceLoop.Reset();
    SoundSourceEnemies.Reset();
    SoundsSourcePitch.Reset();
    m_Music = false;
    m_Sounds = false;
    // A manager made without a clip set published none, so it leaves the current statics alone.
    if (m_Clips)
        AudioClips::ClearAudioClips();
}

void AudioManager::InitializeAudioManager()
{
    Eng::Engine& engine = GetEngine();
    Eng::Transform& transform = GetTransform();
    // The channels are created together, so MusicSource stands for the whole set; calling this
    // again while they live adds no duplicates.
    if (!MusicSource) {
        MusicSource = CreateChannel(engine, transform, "MusicSource");
        MusicSource->SetLoop(true);
        SoundsSource = CreateChannel(engine, transform, "SoundsSource");
        SoundsSourceLoop = CreateChannel(engine, transform, "SoundsSourceLoop");
        SoundsSourceLoop->SetLoop(true);
        SoundSourceEnemies = CreateChannel(engine, transform, "SoundSourceEnemies");
        SoundsSourcePitch = CreateChannel(engine, transform, "SoundsSourcePitch");
    }
    // Everything starts muted; the saved settings then switch on what the player has on (the
    // settings screen applies the same states whenever it is set up).
    EnableMusic(false);
    EnableSounds(false);
    MuteAll(false);
    (void)StartSequence(StartSceneMusicAfterDelay(), "AudioManager.StartSceneMusicAfterDelay");
}

// m_InRun and the clip statics are read after the wait, not when the sequence starts. The volume
// is set before the music so that it begins at the right level.
Eng::Sequence AudioManager::StartSceneMusicAfterDelay()
{
    co_await Eng::Wait(SCENE_MUSIC_DELAY_SECONDS);
    if (m_InRun) {
        SetMusicVolume(RUN_MUSIC_VOLUME);
        PlayMusic(AudioClips::GameplayMusic);
        co_return;
    }
    SetMusicVolume(MENU_MUSIC_VOLUME);
    // The very first start of the game plays no menu music.
    if (Eng::Services::Preferences().GetInt(Metagame::GameData::TUTORIAL_PHASE_KEY, 0) > 0)
        PlayMusic(AudioClips::MenuMusic);
}

// Any non-zero randomPitch leaves sourceType unused, since only the pitch channel may have its
// pitch changed.
void AudioManager::PlaySound(const AudioClip& soundClip, float randomPitch, e_SourceType sourceType, float volumeScale)
{
    if (randomPitch != 0.0f) {
        PlaySoundWithRandomPitch(soundClip, randomPitch, volumeScale);
        return;
    }
    PlayOn(GetSourceByType(sourceType), soundClip, volumeScale);
}

void AudioManager::PlaySound(const AudioClipList& soundClips, float randomPitch, e_SourceType sourceType,
                             float volumeScale)
{
    // Returns before a random number is drawn, so a call that cannot play does not advance the
    // generator.
    if (soundClips.empty() || !Instance)
        return;
    const auto count = static_cast<int32_t>(soundClips.size());
    // The index must stay below count, so this relies on Range leaving out its upper bound for
    // integers: three clips give 0, 1 or 2.
    const int32_t index = Eng::Services::Random().Range(0, count);
    PlaySound(soundClips[static_cast<std::size_t>(index)], randomPitch, sourceType, volumeScale);
}

void AudioManager::PlaySoundWithRandomPitch(const AudioClip& soundClip, float pitchRange, float volumeScale)
{
    Eng::AudioSource* source = SoundsSourcePitch.Get();
    if (!source || !soundClip.IsSet())
        return;
    // Pitch belongs to the channel and not to the single play, hence a channel of its own. A
    // pitchRange of 0.1 draws from 0.9 to 1.1.
    source->SetPitch(Eng::Services::Random().Range(1.0f - pitchRange, 1.0f + pitchRange));
    PlayOn(source, soundClip, volumeScale);
}

Eng::AudioSource* AudioManager::GetSourceByType(e_SourceType type)
{
    return type == e_SourceType::Enemies ? SoundSourceEnemies.Get() : SoundsSource.Get();
}

// Uses the channel's clip slot instead of a one-shot, which is what lets StopSoundLoop end it.
void AudioManager::PlaySoundLoop(const AudioClip& soundClip)
{
    Eng::AudioSource* source = SoundsSourceLoop.Get();
    if (!source || !soundClip.IsSet())
        return;
    source->SetClip(soundClip.Name);
    source->SetVolume(soundClip.Volume);
    source->SetLoop(true);
    source->Play();
}

void AudioManager::StopSoundLoop()
{
    if (Eng::AudioSource* source = SoundsSourceLoop.Get())
        source->Stop();
}

// Leaves the channel's volume as it is; SetMusicVolume decides it.
void AudioManager::PlayMusic(const AudioClip& musicClip)
{
    Eng::AudioSource* source = MusicSource.Get();
    if (!source || !musicClip.IsSet())
        return;
    source->SetClip(musicClip.Name);
    source->SetLoop(true);
    source->Play();
}

void AudioManager::SetMusicVolume(float volume)
{
    if (Eng::AudioSource* source = MusicSource.Get())
        source->SetVolume(volume);
}

// The flag is stored even when no channel exists.
void AudioManager::EnableMusic(bool state)
{
    m_Music = state;
    if (Eng::AudioSource* source = MusicSource.Get())
        source->SetMute(!state);
}

void AudioManager::EnableSounds(bool state)
{
    m_Sounds = state;
    for (const auto* channel : {&SoundsSource, &SoundsSourceLoop, &SoundSourceEnemies, &SoundsSourcePitch})
        if (Eng::AudioSource* source = channel->Get())
            source->SetMute(!state);
}

// Unmuting goes back to the saved settings, not to the flags held before muting, so a state set
// through EnableMusic or EnableSounds but not saved is lost.
void AudioManager::MuteAll(bool state)
{
    if (state) {
        EnableMusic(false);
        EnableSounds(false);
        return;
    }
    EnableMusic(SavedMusicOn());
    EnableSounds(SavedSoundsOn());
}

// The stored value is inverted: 1 means off. A missing key reads as 0 and so counts as on, as does
// having no preferences at all.
bool AudioManager::SavedMusicOn()
{
    return !Eng::Services::HasPreferences() || Eng::Services::Preferences().GetInt(MUSIC_KEY, 0) != 1;
}

bool AudioManager::SavedSoundsOn()
{
    return !Eng::Services::HasPreferences() || Eng::Services::Preferences().GetInt(SOUNDS_KEY, 0) != 1;
}

} // namespace Kav::Audio
