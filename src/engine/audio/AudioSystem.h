#pragma once
// The engine module of audio: the clip table, the listener's global volume and mute, and the play
// log. It advances every enabled AudioSource once per frame in e_FramePhase::PostLateUpdate by the
// frame's real time.
//
// The play log records every audible start of a sound (a Play or a one-shot) with its source, clip,
// effective volume (source volume x one-shot scale x listener volume), pitch and times; the
// desktop plays from it and tests read it. A start is audible unless the source or the listener is
// muted or the effective volume is 0: such a play still runs (IsPlaying, its length, its loop) so
// that unmuting later finds it playing, but it is not recorded. A looping clip is recorded once, at
// its start, not at every loop. The log keeps the newest LogCapacity records.

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/audio/AudioClipLibrary.h"
#include "platform/Audio.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Eng {

class AudioSource;

struct AudioPlayRecord {
    Ref<AudioSource> Source;
    std::string SourceName; // the source's game object, kept for after it is gone
    std::string Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool OneShot = false;
    double Time = 0.0;     // game time of the start
    double RealTime = 0.0; // real time of the start
    int64_t Frame = 0;
};

class AudioSystem final : public IEngineModule, public Platform::IAudioListener {
public:
    static constexpr std::size_t DEFAULT_LOG_CAPACITY = 256;

    explicit AudioSystem(Engine& engine);

    void Step(e_FramePhase phase) override;

    AudioClipLibrary& Clips() { return m_Clips; }
    const AudioClipLibrary& Clips() const { return m_Clips; }

    // Platform::IAudioListener
    float ListenerVolume() const override { return m_ListenerVolume; }
    void SetListenerVolume(float volume) override;
    bool ListenerMuted() const override { return m_ListenerMuted; }
    void SetListenerMuted(bool muted) override { m_ListenerMuted = muted; }

    // Oldest first.
    const std::deque<AudioPlayRecord>& PlayLog() const { return m_Log; }
    void ClearLog() { m_Log.clear(); }
    std::size_t LogCapacity() const { return m_LogCapacity; }
    // At least 1; a smaller capacity drops the oldest records at once.
    void SetLogCapacity(std::size_t capacity);
    // Audible starts since the engine started, including those the log no longer holds.
    uint64_t RecordedCount() const { return m_RecordedCount; }

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    // The clip's length; an unknown clip counts as 0 s long and is warned about once.
    double ClipLength(std::string_view clip);
    void Record(AudioSource& source, std::string_view clip, float volumeScale, bool loop, bool oneShot);

    Engine& m_Engine;
    AudioClipLibrary m_Clips;
    std::vector<AudioSource*> m_Sources;
    std::deque<AudioPlayRecord> m_Log;
    std::size_t m_LogCapacity = DEFAULT_LOG_CAPACITY;
    uint64_t m_RecordedCount = 0;
    float m_ListenerVolume = 1.0f;
    bool m_ListenerMuted = false;
    std::set<std::string, std::less<>> m_WarnedClips;
};

} // namespace Eng
