#pragma once
// Audio playback as the game drives it: sources that play a named clip with volume, pitch, mute
// and loop, fire-and-forget one-shot plays, and the listener's global volume and mute. Clip
// lengths come from a clip table, so a non-looping play ends by itself. Implemented by
// Eng::AudioSource and Eng::AudioSystem (src/engine/audio).

#include <string>
#include <string_view>

namespace Platform {

class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual const std::string& Clip() const = 0;
    virtual void SetClip(std::string_view clip) = 0;
    // Clamped to [0, 1].
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // Playback rate; clamped to [0, 3].
    virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;
    // A muted source keeps playing silently.
    virtual bool Mute() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Loop() const = 0;
    virtual void SetLoop(bool loop) = 0;

    // Plays the source's clip from the start (restarting it if playing).
    virtual void Play() = 0;
    // Stops the clip and every one-shot of this source.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // Whether the source's own clip is playing (one-shots not counted).
    virtual bool IsPlaying() const = 0;
    // Plays a clip once over whatever the source plays, at the source's volume times volumeScale.
    virtual void PlayOneShot(std::string_view clip, float volumeScale = 1.0f) = 0;
};

class IAudioListener {
public:
    virtual ~IAudioListener() = default;
    // Scales every source; clamped to [0, 1].
    virtual float ListenerVolume() const = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual bool ListenerMuted() const = 0;
    virtual void SetListenerMuted(bool muted) = 0;
};

} // namespace Platform
