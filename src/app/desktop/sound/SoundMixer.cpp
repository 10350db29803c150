/*
 * Adds all voices into one mono sum and copies it to each output channel. Play checks and appends
 * a voice, Change and Stop find it by id, and Mix pulls samples through Next until the block is
 * full or the voice runs out. Play and Next keep one rule between them: a sample is read only at a
 * position inside a non-empty buffer.
 */
#include "app/desktop/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace Kav::App::Desktop {

namespace {

constexpr float MAX_PITCH_F = 3.0f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

SoundMixer::SoundMixer(int sampleRate, int channels, std::size_t maxVoices)
    : m_SampleRate(std::max(sampleRate, 1)), m_Channels(std::max(channels, 1)),
      m_MaxVoices(std::max<std::size_t>(maxVoices, 1))
{
}

SoundVoiceSettings SoundMixer::Sane(SoundVoiceSettings settings)
{
    // std::clamp lets NaN through, so non-finite values are replaced first: a bad volume turns
    // silent, a bad pitch becomes normal speed.
    settings.Volume = std::clamp(Finite(settings.Volume, 0.0f), 0.0f, 1.0f);
    settings.Pitch = std::clamp(Finite(settings.Pitch, 1.0f), 0.0f, MAX_PITCH_F);
    return settings;
}

SoundMixer::VoiceId SoundMixer::Play(std::shared_ptr<const SoundBuffer> buffer, const SoundVoiceSettings& settings,
                                     double startSeconds)
{
    if (!buffer || buffer->Samples.empty() || buffer->SampleRate <= 0)
        return NO_VOICE;
    const double length = static_cast<double>(buffer->Samples.size());
    double position = std::isfinite(startSeconds) ? std::max(0.0, startSeconds) * buffer->SampleRate : 0.0;
    // Next does not check a loop's position before indexing, so the offset must start below the
    // length: 250 in a 100-sample loop becomes 50.
    if (settings.Loop)
        position = std::fmod(position, length);
    else if (position >= length)
        return NO_VOICE;

    const std::lock_guard lock(m_Mutex);
    if (m_Voices.size() >= m_MaxVoices) {
        // New voices are appended, so the first match from the front is the oldest one-time voice.
        const auto oldest = std::find_if(m_Voices.begin(), m_Voices.end(),
                                         [](const Voice& voice) { return !voice.Settings.Loop; });
        if (oldest == m_Voices.end())
            return NO_VOICE;
        m_Voices.erase(oldest);
    }
    Voice voice;
    // Ids count up from 1, so an id kept after its voice ended matches no later voice, and
    // NO_VOICE matches none.
    voice.Id = m_NextId++;
    voice.Buffer = std::move(buffer);
    voice.Settings = Sane(settings);
    voice.Position = position;
    m_Voices.push_back(std::move(voice));
    return m_Voices.back().Id;
}

bool SoundMixer::Change(VoiceId id, const SoundVoiceSettings& settings)
{
    const std::lock_guard lock(m_Mutex);
    for (Voice& voice : m_Voices)
        if (voice.Id == id) {
            voice.Settings = Sane(settings);
            return true;
        }
    return false;
}

void SoundMixer::Stop(VoiceId id)
{
    const std::lock_guard lock(m_Mutex);
    std::erase_if(m_Voices, [id](const Voice& voice) { return voice.Id == id; });
}

void SoundMixer::StopAll()
{
    const std::lock_guard lock(m_Mutex);
    m_Voices.clear();
}

bool SoundMixer::IsPlaying(VoiceId id) const
{
    const std::lock_guard lock(m_Mutex);
    return std::any_of(m_Voices.begin(), m_Voices.end(), [id](const Voice& voice) { return voice.Id == id; });
}

std::size_t SoundMixer::VoiceCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Voices.size();
}

bool SoundMixer::Next(Voice& voice, float& sample) const
{
    const std::vector<float>& samples = voice.Buffer->Samples;
    const double length = static_cast<double>(samples.size());
    if (!voice.Settings.Loop && voice.Position >= length)
        return false;
    // Linear interpolation between neighbours; a loop's last sample leads back to its first.
    const auto index = static_cast<std::size_t>(voice.Position);
    const double fraction = voice.Position - static_cast<double>(index);
    const float current = samples[index];
    // After its last sample a one-time voice has no neighbour and is interpolated towards zero.
    float following = 0.0f;
    if (index + 1 < samples.size())
        following = samples[index + 1];
    else if (voice.Settings.Loop)
        following = samples[0];
    sample = static_cast<float>(current + (following - current) * fraction);

    // Buffer samples per output frame: a 22050 Hz buffer at pitch 1 on a 44100 Hz output moves by
    // 0.5.
    const double step = voice.Settings.Pitch * voice.Buffer->SampleRate / m_SampleRate;
    voice.Position += step;
    // A step can be longer than a very short loop, so one subtraction might not be enough.
    if (voice.Settings.Loop && voice.Position >= length)
        voice.Position = std::fmod(voice.Position, length);
    return true;
}

void SoundMixer::Mix(float* out, std::size_t frames)
{
    const std::lock_guard lock(m_Mutex);
    m_Mono.assign(frames, 0.0f);
    std::erase_if(m_Voices, [&](Voice& voice) {
        if (voice.Settings.Paused)
            return false;
        // Zero gain, unlike skipping the voice, keeps Next moving its position.
        const float gain = voice.Settings.Mute ? 0.0f : voice.Settings.Volume;
        for (std::size_t i = 0; i < frames; ++i) {
            float sample = 0.0f;
            if (!Next(voice, sample))
                return true;
            m_Mono[i] += gain * sample;
        }
        // Catches a voice that ended exactly with the block, so IsPlaying turns false now and not
        // a block later.
        return !voice.Settings.Loop && voice.Position >= static_cast<double>(voice.Buffer->Samples.size());
    });
    for (std::size_t i = 0; i < frames; ++i) {
        // Clamped after adding: two voices at 0.8 sum to 1.6 and come out as 1.
        const float value = std::clamp(m_Mono[i], -1.0f, 1.0f);
        for (int c = 0; c < m_Channels; ++c)
            out[i * static_cast<std::size_t>(m_Channels) + static_cast<std::size_t>(c)] = value;
    }
}

std::vector<float> SoundMixer::Mix(std::size_t frames)
{
    std::vector<float> out(frames * static_cast<std::size_t>(m_Channels));
    Mix(out.data(), frames);
    return out;
}

} // namespace Kav::App::Desktop
