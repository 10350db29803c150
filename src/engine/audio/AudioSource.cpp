/*
 * Plays one main voice and a list of one-shot voices, each moved on by real time multiplied by
 * pitch. Both kinds pass CanStart and then Start, which takes the length from the AudioSystem and
 * hands the start to its log. Enabling registers the source with the AudioSystem, whose step then
 * calls Advance; disabling stops every voice before unregistering. One pause flag holds the main
 * voice and the one-shots alike.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

constexpr float MAX_PITCH_F = 3.0f;
// Summed frame steps fall short of a round clip length by float rounding; such a shortfall counts
// as the end.
constexpr double END_TOLERANCE = 1e-6;

float SaneVolume(float volume) { return std::isnan(volume) ? 0.0f : Clamp01(volume); }

} // namespace

void AudioSource::SetVolume(float volume) { m_Volume = SaneVolume(volume); }

void AudioSource::SetPitch(float pitch) { m_Pitch = std::isnan(pitch) ? 1.0f : Clamp(pitch, 0.0f, MAX_PITCH_F); }

bool AudioSource::CanStart(const char* call, std::string_view clip)
{
    if (!IsActiveAndEnabled() || IsDestroying()) {
        Log::Warning("AudioSource on " + GetGameObject().Name() + ": " + call + " while disabled (ignored)");
        return false;
    }
    if (clip.empty()) {
        Log::Warning("AudioSource on " + GetGameObject().Name() + ": " + call + " without a clip (ignored)");
        return false;
    }
    return true;
}

AudioSource::Voice AudioSource::Start(std::string_view clip, float volumeScale, bool loop, bool oneShot)
{
    AudioSystem& system = GetEngine().GetModule<AudioSystem>();
    Voice voice;
    voice.Clip = std::string(clip);
    voice.Length = system.ClipLength(clip);
    voice.StartFrame = GetEngine().FrameCount();
    voice.Active = true;
    system.Record(*this, clip, volumeScale, loop, oneShot);
    return voice;
}

void AudioSource::Play()
{
    if (!CanStart("Play", m_Clip))
        return;
    // The flag is shared, so a new Play also resumes one-shots that were held by a pause.
    m_Paused = false;
    // Replaces a main voice that is still running, so a repeated Play restarts at position 0.
    m_Main = Start(m_Clip, 1.0f, m_Loop, false);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale)
{
    if (!CanStart("PlayOneShot", clip))
        return;
    m_OneShots.push_back(Start(clip, SaneVolume(volumeScale), false, true));
}

void AudioSource::Stop()
{
    m_Main = Voice();
    m_OneShots.clear();
    m_Paused = false;
}

void AudioSource::Pause() { m_Paused = true; }

void AudioSource::UnPause() { m_Paused = false; }

void AudioSource::OnEnable()
{
    GetEngine().GetModule<AudioSystem>().Add(*this);
    if (m_PlayOnEnable && !m_Clip.empty())
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
    GetEngine().GetModule<AudioSystem>().Remove(*this);
}

void AudioSource::Advance(double seconds, int64_t frame)
{
    if (m_Paused)
        return;
    // Pitch is read each frame, so a change affects running voices; at pitch 0 they hold their
    // position.
    const double step = seconds * m_Pitch;
    // Returns whether the voice has ended.
    const auto advance = [&](Voice& voice, bool loop) {
        if (!voice.Active || voice.StartFrame == frame)
            return false;
        voice.Position += step;
        // A voice of length 0 fails this test on its first advance, even at pitch 0.
        if (voice.Position + END_TOLERANCE < voice.Length)
            return false;
        // A loop keeps its overshoot: position 2.1 in a 2 s clip continues at 0.1.
        if (!loop)
            return true;
        // A loop of unknown length stays at its start.
        voice.Position = voice.Length > 0.0 ? std::fmod(voice.Position, voice.Length) : 0.0;
        return false;
    };
    // The current loop setting is passed, so clearing it lets a running loop finish at its next
    // end.
    if (advance(m_Main, m_Loop))
        m_Main = Voice();
    // Closes the gaps in place and in order: if the second of three voices ends, the third moves
    // to index 1 and kept ends at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_OneShots.size(); ++i) {
        if (advance(m_OneShots[i], false))
            continue;
        if (kept != i)
            m_OneShots[kept] = std::move(m_OneShots[i]);
        ++kept;
    }
    m_OneShots.resize(kept);
}

} // namespace Eng
