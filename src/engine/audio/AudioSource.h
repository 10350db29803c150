#pragma once
// A behaviour that plays sounds: its own clip (Play, with loop, pause and stop) and any number of
// fire-and-forget one-shots that mix over it. Game code calls it at any time of the frame; the
// AudioSystem module advances the playback once per frame by real time x pitch (sounds do not
// follow the game-speed factor), counting from the frame after the play started. A non-looping
// play ends when it has run the clip's length from the AudioSystem's clip table. Every start is
// recorded in the AudioSystem's play log when it is audible (see AudioSystem). Disabling the
// source, or deactivating its game object, stops everything it plays.

#include "engine/Behaviour.h"
#include "platform/Audio.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

class AudioSystem;

class AudioSource final : public Behaviour, public Platform::IAudioSource {
public:
    // Platform::IAudioSource
    const std::string& Clip() const override { return m_Clip; }
    // Takes effect at the next Play; the running clip plays on.
    void SetClip(std::string_view clip) override { m_Clip = std::string(clip); }
    float Volume() const override { return m_Volume; }
    void SetVolume(float volume) override;
    float Pitch() const override { return m_Pitch; }
    void SetPitch(float pitch) override;
    bool Mute() const override { return m_Mute; }
    void SetMute(bool mute) override { m_Mute = mute; }
    bool Loop() const override { return m_Loop; }
    void SetLoop(bool loop) override { m_Loop = loop; }

    // Play of a disabled source, or without a clip, is ignored with a warning.
    void Play() override;
    void Stop() override;
    void Pause() override;
    void UnPause() override;
    bool IsPlaying() const override { return m_Main.Active && !m_Paused; }
    // A one-shot of a disabled source, or without a clip, is ignored with a warning.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f) override;

    bool IsPaused() const { return m_Paused; }
    // Seconds into the source's own clip.
    double Time() const { return m_Main.Position; }
    std::size_t ActiveOneShotCount() const { return m_OneShots.size(); }
    // Plays the clip when the source becomes enabled (music that starts with its scene).
    bool PlayOnEnable() const { return m_PlayOnEnable; }
    void SetPlayOnEnable(bool play) { m_PlayOnEnable = play; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::string Clip;
        double Length = 0.0;
        double Position = 0.0;
        int64_t StartFrame = 0;
        bool Active = false;
    };

    bool CanStart(const char* call, std::string_view clip);
    Voice Start(std::string_view clip, float volumeScale, bool loop, bool oneShot);
    // Moves the playback on by seconds of real time; voices started in this frame wait.
    void Advance(double seconds, int64_t frame);

    std::string m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_PlayOnEnable = false;
    bool m_Paused = false;
    Voice m_Main;
    std::vector<Voice> m_OneShots;
};

} // namespace Eng
