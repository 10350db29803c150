/*
 * Opens the default SDL audio device and joins a mixer and a follower to it: the constructor
 * builds both, Update drives the follower on the caller's thread, and Callback lets the mixer fill
 * the device's buffer on SDL's thread. Each early return in the constructor leaves m_Device at 0,
 * which makes Update do nothing. The mixer has to exist before the device is unpaused and has to
 * outlast it.
 */
#include "app/desktop/sound/SoundPlayer.h"

#include "app/desktop/sound/SoundMixer.h"
#include "app/desktop/sound/SoundModelFollower.h"
#include "app/desktop/sound/SoundSynth.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace Kav::App::Desktop {

namespace {

constexpr std::string_view DUMMY_DRIVER = "dummy";

} // namespace

SoundPlayer::SoundPlayer()
{
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_SilenceReason = std::string("no audio: ") + SDL_GetError();
            return;
        }
        m_InitialisedAudio = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver opens a device that nobody hears, so it counts as having no driver.
    if (!driver || std::string_view(driver) == DUMMY_DRIVER) {
        m_SilenceReason = "no audio driver";
        return;
    }

    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    wanted.freq = REQUESTED_SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = REQUESTED_CHANNELS;
    wanted.samples = REQUESTED_BUFFER_FRAMES;
    wanted.callback = [](void* self, Uint8* stream, int length) { Callback(self, stream, length); };
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    std::memset(&obtained, 0, sizeof(obtained));
    // The format stays float so the callback needs no conversion; SDL converts for the device.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        m_SilenceReason = std::string("no sound device: ") + SDL_GetError();
        return;
    }
    // SDL may grant another rate or channel count than was asked for, so the mixer and the synth
    // are built from the obtained values.
    m_Channels = obtained.channels > 0 ? obtained.channels : 1;
    m_Mixer = std::make_unique<SoundMixer>(obtained.freq, m_Channels);
    m_Follower = std::make_unique<SoundModelFollower>(*m_Mixer, SoundSynth(obtained.freq));
    // The device opens paused; the callback only runs once the mixer exists.
    m_Device = device;
    SDL_PauseAudioDevice(m_Device, 0);
}

SoundPlayer::~SoundPlayer()
{
    // Closing waits for a running callback to return. The mixer is destroyed after this body, so
    // the callback cannot reach a freed one.
    if (m_Device != 0)
        SDL_CloseAudioDevice(m_Device);
    if (m_InitialisedAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Callback(void* self, uint8_t* stream, int length)
{
    auto& player = *static_cast<SoundPlayer*>(self);
    // With two channels a frame is 8 bytes, so a length of 8192 asks for 1024 frames.
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(player.m_Channels);
    if (length <= 0 || frameBytes == 0)
        return;
    const std::size_t frames = static_cast<std::size_t>(length) / frameBytes;
    player.m_Mixer->Mix(reinterpret_cast<float*>(stream), frames);
    // A length that is not whole frames leaves a tail: silence, never stale bytes.
    const std::size_t mixed = frames * frameBytes;
    if (mixed < static_cast<std::size_t>(length))
        std::memset(stream + mixed, 0, static_cast<std::size_t>(length) - mixed);
}

void SoundPlayer::Update(Eng::Engine& engine)
{
    if (IsSilent())
        return;
    // The follower's sources and log position belong to one engine, so they are dropped before
    // another engine is read.
    if (m_Engine != &engine) {
        m_Follower->Reset();
        m_Engine = &engine;
    }
    m_Follower->Update(engine);
}

std::size_t SoundPlayer::VoiceCount() const { return m_Mixer ? m_Mixer->VoiceCount() : 0; }

} // namespace Kav::App::Desktop
