/*
 * Keeps the mixer's voices in step with the engine's audio sources, once per Update. New entries
 * of the play log either start a one-shot voice at once or reset the source's entry, and a
 * periodic walk of the scene adds playing sources that have no entry yet. The follow passes then
 * push current volume, pitch, mute and pause to the voices and drop entries whose source has
 * stopped. The log must be read before the sources are followed, so that a restarted clip gets its
 * new voice in the same Update.
 */
#include "app/desktop/sound/SoundModelFollower.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Kav::App::Desktop {

namespace {

// Summed frame steps may step a clip's time back by rounding; only a clear jump is a restart.
constexpr double RESTART_TOLERANCE_SECONDS = 1e-4;

struct Listener {
    float Volume = 1.0f;
    bool Muted = false;
};

Listener ListenerOf(const Eng::AudioSystem& audio) { return {audio.ListenerVolume(), audio.ListenerMuted()}; }

bool Follows(const Eng::AudioSource* source)
{
    return source && source->IsActiveAndEnabled() && !source->IsDestroying();
}

// Collects sources whether or not they are active; the caller filters them with Follows.
void CollectSources(const Eng::Transform& at, std::vector<Eng::AudioSource*>& out)
{
    for (const auto& behaviour : at.GetGameObject().Behaviours())
        if (auto* source = dynamic_cast<Eng::AudioSource*>(behaviour.get()))
            out.push_back(source);
    for (const Eng::Transform* child : at.Children())
        CollectSources(*child, out);
}

} // namespace

SoundModelFollower::SoundModelFollower(SoundMixer& mixer, SoundSynth synth) : m_Mixer(mixer), m_Synth(synth) {}

// Rendered buffers are kept, so clips heard before need no second rendering.
void SoundModelFollower::Reset()
{
    m_Mixer.StopAll();
    m_Sources.clear();
    m_OneShots.clear();
    m_HasLogPosition = false;
    m_LogPosition = 0;
    m_Scanned = false;
    m_ClipTableSize = 0;
}

// Buffers are cached by clip name alone, so the length counts only on the first request for a
// clip.
std::shared_ptr<const SoundBuffer> SoundModelFollower::Buffer(std::string_view clip, float lengthSeconds)
{
    if (const auto found = m_Buffers.find(clip); found != m_Buffers.end())
        return found->second;
    auto buffer = std::make_shared<const SoundBuffer>(m_Synth.Render(clip, lengthSeconds));
    m_Buffers.emplace(std::string(clip), buffer);
    return buffer;
}

std::shared_ptr<const SoundBuffer> SoundModelFollower::BufferOf(const Eng::AudioSystem& audio, std::string_view clip)
{
    return Buffer(clip, audio.Clips().Length(clip).value_or(0.0f));
}

void SoundModelFollower::Update(Eng::Engine& engine)
{
    Eng::AudioSystem& audio = engine.GetModule<Eng::AudioSystem>();
    // Rendering new table entries first means that plays taken below find their buffers ready.
    RenderClipTable(audio);
    TakeNewPlays(engine, audio);
    if (!m_Scanned || engine.FrameCount() - m_LastScanFrame >= SOURCE_SCAN_INTERVAL_FRAMES)
        ScanSources(engine);
    FollowSources(audio);
    FollowOneShots(audio);
}

void SoundModelFollower::RenderClipTable(const Eng::AudioSystem& audio)
{
    const Eng::AudioClipLibrary& clips = audio.Clips();
    if (clips.Size() == m_ClipTableSize)
        return;
    m_ClipTableSize = clips.Size();
    for (const auto& [clip, seconds] : clips.Lengths())
        Buffer(clip, seconds);
}

void SoundModelFollower::TakeNewPlays(Eng::Engine& engine, Eng::AudioSystem& audio)
{
    const std::deque<Eng::AudioPlayRecord>& log = audio.PlayLog();
    const uint64_t recorded = audio.RecordedCount();
    if (!m_HasLogPosition) {
        // Joining a running engine: only the plays since the frame before this one (made between
        // the two ticks or during the last) are still news.
        m_HasLogPosition = true;
        std::size_t current = 0;
        while (current < log.size() && log[log.size() - 1 - current].Frame >= engine.FrameCount() - 1)
            ++current;
        m_LogPosition = recorded - current;
    }
    // With 50 plays recorded and position 47, the last 3 log entries are new. The cap at the log's
    // size keeps the start index below from wrapping under zero when more plays were counted than
    // the log holds.
    const uint64_t fresh = std::min<uint64_t>(recorded - m_LogPosition, log.size());
    m_LogPosition = recorded;
    const Listener listener = ListenerOf(audio);

    for (std::size_t i = log.size() - static_cast<std::size_t>(fresh); i < log.size(); ++i) {
        const Eng::AudioPlayRecord& record = log[i];
        Eng::AudioSource* source = record.Source.Get();
        if (!Follows(source))
            continue;
        if (!record.OneShot) {
            // A new Play restarts the source's clip.
            SourceVoice& entry = SourceEntry(*source);
            m_Mixer.Stop(entry.Voice);
            // Clearing the whole entry also drops its buffer and start mark, so FollowSources
            // looks the clip up again and starts a new voice.
            entry = SourceVoice();
            entry.Source = source;
            continue;
        }
        // Dividing the recorded volume by the current source and listener volumes leaves the
        // play's own scale, which FollowOneShots multiplies by later volumes. Recorded 0.2 with
        // source 0.5 and listener 0.8 gives 0.2 / 0.4 = 0.5; a zero base gives 1.
        const float base = source->Volume() * listener.Volume;
        OneShotVoice voice;
        voice.Source = source;
        voice.Scale = base > 0.0f ? std::min(1.0f, record.Volume / base) : 1.0f;
        // A clip without a known positive length is not ended by the model's one-shot count; it
        // runs until its buffer ends or its source is no longer followed.
        voice.EndsWithModel = audio.Clips().Length(record.Clip).value_or(0.0f) > 0.0f;
        SoundVoiceSettings settings;
        settings.Volume = record.Volume;
        settings.Pitch = source->Pitch();
        // Muted from its first sample: the audio thread may mix before the sources are followed.
        settings.Mute = source->Mute() || listener.Muted;
        voice.Voice = m_Mixer.Play(BufferOf(audio, record.Clip), settings);
        if (voice.Voice != SoundMixer::NO_VOICE)
            m_OneShots.push_back(std::move(voice));
    }
}

// The reference points into m_Sources, and adding another entry may move it, so use it before the
// next call.
SoundModelFollower::SourceVoice& SoundModelFollower::SourceEntry(Eng::AudioSource& source)
{
    for (SourceVoice& entry : m_Sources)
        if (entry.Source.Get() == &source)
            return entry;
    SourceVoice& entry = m_Sources.emplace_back();
    entry.Source = &source;
    return entry;
}

void SoundModelFollower::ScanSources(Eng::Engine& engine)
{
    m_Scanned = true;
    m_LastScanFrame = engine.FrameCount();
    std::vector<Eng::AudioSource*> sources;
    for (const Eng::GameObject* root : engine.RootObjects())
        CollectSources(root->GetTransform(), sources);
    // SourceEntry leaves an existing entry as it is, so repeated scans do not disturb voices
    // already playing.
    for (Eng::AudioSource* source : sources)
        if (Follows(source) && source->IsPlaying())
            SourceEntry(*source);
}

void SoundModelFollower::FollowSources(const Eng::AudioSystem& audio)
{
    const Listener listener = ListenerOf(audio);
    std::erase_if(m_Sources, [&](SourceVoice& entry) {
        Eng::AudioSource* source = entry.Source.Get();
        // A paused source keeps its entry and its voice, so it can resume in place.
        if (!Follows(source) || (!source->IsPlaying() && !source->IsPaused()) || source->Clip().empty()) {
            m_Mixer.Stop(entry.Voice);
            return true;
        }
        const double time = source->Time();
        // A fall from 2.0 s to 0.1 s is a restart, one from 2.0 s to 1.99995 s is not. Looping
        // sources are left out because their time may wrap back.
        if (entry.Started && !source->Loop() && time + RESTART_TOLERANCE_SECONDS < entry.LastTime) {
            // Played again while unheard: the log has no record of it.
            m_Mixer.Stop(entry.Voice);
            entry.Voice = SoundMixer::NO_VOICE;
            entry.Started = false;
        }
        entry.LastTime = time;
        if (!entry.Buffer)
            entry.Buffer = BufferOf(audio, source->Clip());

        SoundVoiceSettings settings;
        settings.Volume = source->Volume() * listener.Volume;
        settings.Pitch = source->Pitch();
        settings.Mute = source->Mute() || listener.Muted;
        settings.Paused = source->IsPaused();
        // Music and hums are short loops that stand for a longer clip: they repeat while it plays.
        settings.Loop = source->Loop() || entry.Buffer->Loopable;
        if (entry.Started) {
            // The voice has run out or was replaced. Started stays set, so it is not begun again
            // while the source plays on.
            if (!m_Mixer.Change(entry.Voice, settings))
                entry.Voice = SoundMixer::NO_VOICE;
            return false;
        }
        // A voice is not started until it can be heard, so silent sources take no mixer slot; once
        // started, it stays even when muted.
        if (settings.Mute || !(settings.Volume > 0.0f))
            return false;
        entry.Started = true;
        // Starting at the source's time lets a late voice join in place. A looping buffer wraps
        // it: 30 s into an 8 s loop starts at 6 s.
        entry.Voice = m_Mixer.Play(entry.Buffer, settings, time);
        return false;
    });
}

void SoundModelFollower::FollowOneShots(const Eng::AudioSystem& audio)
{
    const Listener listener = ListenerOf(audio);
    std::erase_if(m_OneShots, [&](OneShotVoice& entry) {
        Eng::AudioSource* source = entry.Source.Get();
        // The model ends a source's one-shots together when it is stopped.
        if (!Follows(source) || (entry.EndsWithModel && source->ActiveOneShotCount() == 0)) {
            m_Mixer.Stop(entry.Voice);
            return true;
        }
        SoundVoiceSettings settings;
        settings.Volume = entry.Scale * source->Volume() * listener.Volume;
        settings.Pitch = source->Pitch();
        settings.Mute = source->Mute() || listener.Muted;
        settings.Paused = source->IsPaused();
        // Change fails once the mixer has dropped the voice, which is how a finished one-shot
        // leaves the list.
        return !m_Mixer.Change(entry.Voice, settings);
    });
}

} // namespace Kav::App::Desktop
