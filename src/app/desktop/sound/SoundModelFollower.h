#pragma once
// Makes the mixer play what the engine's audio model plays. Once per frame, after the engine's
// tick, Update reads the AudioSystem: the play log's records since the last call start voices (a
// one-shot plays its clip once; a Play starts or restarts its source's clip), and the sources
// followed keep their voices in step: volume x the listener's volume, pitch, mute (the source's or
// the listener's), pause and loop; a voice stops when its source stops, is disabled or is gone. A
// source that started muted (the model logs no start then) is found by a scan of the scene and
// joins in at its current place once it becomes audible.
//
// Every clip of the engine's clip table is rendered once, when the table first shows it; clips
// the table does not know are rendered at their first play. Pure game-side logic over the mixer:
// no device needed. Main thread only (the mixer takes care of the audio thread).

#include "app/desktop/sound/SoundBuffer.h"
#include "app/desktop/sound/SoundMixer.h"
#include "app/desktop/sound/SoundSynth.h"
#include "engine/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class AudioSource;
class AudioSystem;
class Engine;
} // namespace Eng

namespace Kav::App::Desktop {

class SoundModelFollower {
public:
    // Frames between two scans of the scene for sources that play unheard.
    static constexpr int64_t SOURCE_SCAN_INTERVAL_FRAMES = 10;

    // mixer must outlive the follower.
    SoundModelFollower(SoundMixer& mixer, SoundSynth synth);

    void Update(Eng::Engine& engine);
    // Stops every voice and forgets the sources and the log position (a new engine).
    void Reset();

    // The clip's samples, rendered on first use with the clip table's length (0: the recipe's own).
    std::shared_ptr<const SoundBuffer> Buffer(std::string_view clip, float lengthSeconds);
    std::size_t RenderedClipCount() const { return m_Buffers.size(); }
    // Sources whose own clip has a voice (or waits to be heard), and one-shots playing.
    std::size_t FollowedSourceCount() const { return m_Sources.size(); }
    std::size_t OneShotCount() const { return m_OneShots.size(); }

private:
    struct SourceVoice {
        Eng::Ref<Eng::AudioSource> Source;
        SoundMixer::VoiceId Voice = SoundMixer::NO_VOICE;
        std::shared_ptr<const SoundBuffer> Buffer;
        // Once started the voice is not started again for the same play, even after it ended.
        bool Started = false;
        double LastTime = 0.0;
    };
    struct OneShotVoice {
        Eng::Ref<Eng::AudioSource> Source;
        SoundMixer::VoiceId Voice = SoundMixer::NO_VOICE;
        // The one-shot's own volume scale: record volume over source x listener volume.
        float Scale = 1.0f;
        // A clip the table does not know is 0 s long to the model; its blip plays out regardless.
        bool EndsWithModel = true;
    };

    void RenderClipTable(const Eng::AudioSystem& audio);
    void TakeNewPlays(Eng::Engine& engine, Eng::AudioSystem& audio);
    void ScanSources(Eng::Engine& engine);
    void FollowSources(const Eng::AudioSystem& audio);
    void FollowOneShots(const Eng::AudioSystem& audio);
    SourceVoice& SourceEntry(Eng::AudioSource& source);
    std::shared_ptr<const SoundBuffer> BufferOf(const Eng::AudioSystem& audio, std::string_view clip);

    SoundMixer& m_Mixer;
    SoundSynth m_Synth;
    std::map<std::string, std::shared_ptr<const SoundBuffer>, std::less<>> m_Buffers;
    std::size_t m_ClipTableSize = 0;
    bool m_HasLogPosition = false;
    uint64_t m_LogPosition = 0;
    int64_t m_LastScanFrame = 0;
    bool m_Scanned = false;
    std::vector<SourceVoice> m_Sources;
    std::vector<OneShotVoice> m_OneShots;
};

} // namespace Kav::App::Desktop
