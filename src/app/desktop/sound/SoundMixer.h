#pragma once
// Mixes the playing voices into the output: each voice plays a shared SoundBuffer with its volume,
// pitch (the playback rate: pitch 2 plays the buffer in half the time), mute (a muted voice goes on
// silently, so unmuting finds it where it would be), pause and loop, resampled to the output rate.
// The sum is clamped to [-1, 1]. At most MaxVoices play at once: a new voice then replaces the
// oldest voice that does not loop; when every voice loops the new one is refused.
//
// The main thread starts, changes and stops voices; the audio thread calls Mix. Every operation
// takes the mixer's lock, so both may call at any time.

#include "app/desktop/sound/SoundBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Kav::App::Desktop {

struct SoundVoiceSettings {
    // Clamped to [0, 1] when applied.
    float Volume = 1.0f;
    // Clamped to [0, 3]; 0 holds the voice where it is.
    float Pitch = 1.0f;
    bool Mute = false;
    bool Paused = false;
    bool Loop = false;
};

class SoundMixer {
public:
    using VoiceId = uint64_t;
    static constexpr VoiceId NO_VOICE = 0;
    static constexpr std::size_t DEFAULT_MAX_VOICES = 24;

    // channels: interleaved output channels (at least 1); every voice plays on all of them.
    SoundMixer(int sampleRate, int channels, std::size_t maxVoices = DEFAULT_MAX_VOICES);

    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    std::size_t MaxVoices() const { return m_MaxVoices; }

    // Starts a voice startSeconds into the buffer (a loop wraps the offset; past the end of a
    // one-time buffer nothing starts). NO_VOICE when refused (no buffer, an empty one, past its
    // end, or every slot held by a loop).
    VoiceId Play(std::shared_ptr<const SoundBuffer> buffer, const SoundVoiceSettings& settings,
                 double startSeconds = 0.0);
    // False when the voice has ended (or never was).
    bool Change(VoiceId voice, const SoundVoiceSettings& settings);
    void Stop(VoiceId voice);
    void StopAll();

    bool IsPlaying(VoiceId voice) const;
    std::size_t VoiceCount() const;

    // Overwrites frames x Channels() interleaved samples with the mix and moves every voice on.
    void Mix(float* out, std::size_t frames);
    std::vector<float> Mix(std::size_t frames);

private:
    struct Voice {
        VoiceId Id = NO_VOICE;
        std::shared_ptr<const SoundBuffer> Buffer;
        SoundVoiceSettings Settings;
        double Position = 0.0; // in buffer samples
    };

    static SoundVoiceSettings Sane(SoundVoiceSettings settings);
    // The next sample of the voice; false once a one-time voice has run out.
    bool Next(Voice& voice, float& sample) const;

    int m_SampleRate;
    int m_Channels;
    std::size_t m_MaxVoices;
    mutable std::mutex m_Mutex;
    std::vector<Voice> m_Voices; // oldest first
    VoiceId m_NextId = 1;
    std::vector<float> m_Mono;
};

} // namespace Kav::App::Desktop
