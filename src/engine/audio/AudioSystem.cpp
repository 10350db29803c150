/*
 * Moves the registered sources on each frame and keeps a bounded queue of the starts that can be
 * heard. Sources add and remove themselves, ask ClipLength for the length of each new voice and
 * pass each start to Record, which filters out the inaudible ones.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace Eng {

AudioSystem::AudioSystem(Engine& engine) : m_Engine(engine)
{
    engine.AddFrameSystem(e_FramePhase::PostLateUpdate, this);
}

void AudioSystem::Step(e_FramePhase)
{
    // Nothing here calls out of the module, so the list cannot change under the walk.
    const double seconds = m_Engine.RealDeltaTime();
    const int64_t frame = m_Engine.FrameCount();
    for (AudioSource* source : m_Sources)
        source->Advance(seconds, frame);
}

void AudioSystem::SetListenerVolume(float volume) { m_ListenerVolume = std::isnan(volume) ? 0.0f : Clamp01(volume); }

void AudioSystem::SetLogCapacity(std::size_t capacity)
{
    // With a capacity of 0, Record would drop each record right after adding it.
    m_LogCapacity = std::max<std::size_t>(capacity, 1);
    while (m_Log.size() > m_LogCapacity)
        m_Log.pop_front();
}

void AudioSystem::Add(AudioSource& source)
{
    // A source listed twice would be advanced twice per frame and run at double speed.
    if (std::find(m_Sources.begin(), m_Sources.end(), &source) == m_Sources.end())
        m_Sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(m_Sources, &source); }

double AudioSystem::ClipLength(std::string_view clip)
{
    if (const auto length = m_Clips.Length(clip))
        return *length;
    // The insertion succeeds only for a name not yet in the set, which limits the warning to one
    // per name.
    if (m_WarnedClips.emplace(clip).second)
        Log::Warning("AudioSystem: no length for the clip \"" + std::string(clip) + "\"; it plays as 0 s long");
    return 0.0;
}

void AudioSystem::Record(AudioSource& source, std::string_view clip, float volumeScale, bool loop, bool oneShot)
{
    // Source volume 0.5, scale 0.5 and listener volume 0.8 give 0.2.
    const float volume = source.Volume() * volumeScale * m_ListenerVolume;
    // The negated comparison also rejects a NaN volume.
    if (source.Mute() || m_ListenerMuted || !(volume > 0.0f))
        return;
    AudioPlayRecord record;
    record.Source = &source;
    record.SourceName = source.GetGameObject().Name();
    record.Clip = std::string(clip);
    record.Volume = volume;
    record.Pitch = source.Pitch();
    record.Loop = loop;
    record.OneShot = oneShot;
    record.Time = m_Engine.Time();
    record.RealTime = m_Engine.RealTime();
    record.Frame = m_Engine.FrameCount();
    m_Log.push_back(std::move(record));
    ++m_RecordedCount;
    while (m_Log.size() > m_LogCapacity)
        m_Log.pop_front();
}

} // namespace Eng
