// The desktop's sound device: without a usable sound device the player is silent and the game
// carries on; it never fails the start-up.

#include "app/desktop/sound/SoundPlayer.h"
#include "engine/audio/AudioSource.h"
#include "support/HeadlessEngine.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Kav::App::Desktop::SoundPlayer;

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class SoundPlayerTest : public KavTest::EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundPlayerTest, WithoutASoundDeviceThePlayerIsSilentAndUpdatesDoNothing)
{
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "another test of this program holds SDL's audio; the driver cannot be chosen";
    const ScopedEnvironment driver("SDL_AUDIODRIVER", GetParam());
    {
        SoundPlayer player;
        EXPECT_TRUE(player.IsSilent());
        EXPECT_FALSE(player.SilenceReason().empty());

        auto* source = Engine().CreateGameObject("Sounds")->AddComponent<Eng::AudioSource>();
        source->PlayOneShot("gain_gold");
        Frames(1);
        player.Update(Engine());
        EXPECT_EQ(player.VoiceCount(), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the player shuts down the audio it started";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundPlayerTest, ::testing::Values("dummy", "no-such-driver"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Dummy" : "Unknown"); });

} // namespace
