#pragma once
// The desktop's sound: opens the default SDL audio device, renders the game's clips once
// (SoundSynth) and plays what the engine's audio model plays (SoundModelFollower) through a
// SoundMixer that the device's callback drains on SDL's audio thread.
//
// The front end creates it once, after SDL_Init (it initialises SDL's audio subsystem itself when
// that is not up yet, and shuts down only what it started), and calls Update once per frame after
// Engine::Tick. Without a sound device (no audio subsystem, no device, or SDL_AUDIODRIVER=dummy)
// the player is silent: Update does nothing, and nothing fails. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Eng {
class Engine;
}

namespace Kav::App::Desktop {

class SoundMixer;
class SoundModelFollower;

class SoundPlayer {
public:
    static constexpr int REQUESTED_SAMPLE_RATE = 48000;
    static constexpr int REQUESTED_CHANNELS = 2;
    static constexpr int REQUESTED_BUFFER_FRAMES = 1024;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool IsSilent() const { return m_Device == 0; }
    // Why the player is silent (empty while it plays), for the front end's log.
    const std::string& SilenceReason() const { return m_SilenceReason; }

    // Starts and stops voices after what the model played since the last call.
    void Update(Eng::Engine& engine);

    // Voices playing now; 0 when silent.
    std::size_t VoiceCount() const;

private:
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t m_Device = 0;
    bool m_InitialisedAudio = false;
    int m_Channels = 0;
    std::string m_SilenceReason;
    std::unique_ptr<SoundMixer> m_Mixer;
    std::unique_ptr<SoundModelFollower> m_Follower;
    Eng::Engine* m_Engine = nullptr;
};

} // namespace Kav::App::Desktop
