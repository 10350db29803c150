// Following the engine's audio model with voices: what the model plays is heard once, at the
// model's volume, pitch and mute (the source's and the listener's), and stops with its source;
// music that started muted is heard once it is unmuted. The mixer is drained by hand, so each
// test compares the heard samples with the clip's rendered samples.

#include "app/desktop/sound/SoundModelFollower.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Kav::App::Desktop::SoundBuffer;
using Kav::App::Desktop::SoundMixer;
using Kav::App::Desktop::SoundModelFollower;
using Kav::App::Desktop::SoundSynth;

// Plays clips on an engine audio source, lets the follower turn them into mixer voices, and
// compares the mixed samples with the rendered clip. A test changes the source or the listener,
// runs Frame() so that the change reaches the voices, then pulls 200 frames from the mixer. Two
// clocks matter here: the model's time moves with engine frames, a voice's position with calls to
// Mix. Expected offsets therefore start from the model's time when the voice began and add the
// frames mixed since.
constexpr int RATE = 8000;
constexpr std::size_t PROBE_FRAMES = 200;

class SoundModelFollowerTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        // At 8000 samples a second, 0.5 s is 4000 samples and 1.2 s is 9600, well beyond one probe
        // of 200 frames. Adding a clip here changes the rendered counts of 3 and 4 that tests
        // below expect.
        Audio().Clips().SetTable({{"gain_gold", 0.5f}, {"explosion", 1.2f}, {"music_menu", 96.0f}});
        Source = Engine().CreateGameObject("SoundsSource")->AddComponent<Eng::AudioSource>();
    }

    Eng::AudioSystem& Audio() { return Engine().GetModule<Eng::AudioSystem>(); }

    // One frame of the engine, then the follower, as the desktop's loop runs them.
    void Frame()
    {
        // The engine goes first, so the follower sees this frame's state of the sources and not
        // the last one's.
        Frames(1);
        Follower.Update(Engine());
    }

    // The clip as heard from offset (in samples; between samples interpolated) at the gain and the
    // playback rate, beside what the mixer gives.
    void ExpectHeard(const char* clip, float gain, double offset = 0.0, double pitch = 1.0)
    {
        // Mixing moves the voices on by PROBE_FRAMES, so a second check in the same test must add
        // that to its offset.
        const std::vector<float> heard = Mixer.Mix(PROBE_FRAMES);
        const std::shared_ptr<const SoundBuffer> buffer = Follower.Buffer(clip, 0.0f);
        // The interpolation below reads index + 1, so the clip must reach past the last probed
        // position. With offset 0 and pitch 1 that takes more than 201 samples. A failed ASSERT
        // leaves this helper but not the calling test.
        ASSERT_GT(static_cast<double>(buffer->Samples.size()), offset + pitch * PROBE_FRAMES + 1.0);
        for (std::size_t i = 0; i < PROBE_FRAMES; ++i) {
            const double at = offset + pitch * static_cast<double>(i);
            const auto index = static_cast<std::size_t>(at);
            const double a = buffer->Samples[index];
            const double b = buffer->Samples[index + 1];
            // Linear interpolation: at position 10.25 the expected value is sample 10 plus a
            // quarter of the step to sample 11, times the gain.
            ASSERT_NEAR(heard[i], (a + (b - a) * (at - static_cast<double>(index))) * gain, 1e-4) << "frame " << i;
        }
    }

    void ExpectSilence()
    {
        const std::vector<float> heard = Mixer.Mix(PROBE_FRAMES);
        EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](float s) { return s == 0.0f; }));
    }

    // The follower is built from the mixer, so the mixer has to be declared first: members are
    // constructed in this order and destroyed in reverse.
    SoundMixer Mixer{RATE, 1};
    SoundModelFollower Follower{Mixer, SoundSynth(RATE)};
    Eng::AudioSource* Source = nullptr;
};

TEST_F(SoundModelFollowerTest, EveryClipOfTheTableIsRenderedAtTheFirstUpdate)
{
    Follower.Update(Engine());
    EXPECT_EQ(Follower.RenderedClipCount(), 3u);
    const auto gold = Follower.Buffer("gain_gold", 0.0f);
    EXPECT_NEAR(gold->Seconds(), 0.5, 1.0 / RATE) << "rendered with the table's length";
    Follower.Update(Engine());
    // Compares the shared pointers, not the samples: a second rendering would fail even if it
    // sounded the same.
    EXPECT_EQ(Follower.Buffer("gain_gold", 0.0f), gold) << "rendered once";
}

TEST_F(SoundModelFollowerTest, AOneShotIsHeardOnceAtTheModelsVolume)
{
    struct Case {
        float SourceVolume;
        float Scale;
        float ListenerVolume;
    };
    // The three factors multiply: the second case expects a gain of 0.5 x 0.6 x 1 = 0.3, the third
    // 1 x 0.5 x 0.5 = 0.25.
    for (const Case c : {Case{1.0f, 1.0f, 1.0f}, Case{0.5f, 0.6f, 1.0f}, Case{1.0f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << c.SourceVolume << " x " << c.Scale << " x " << c.ListenerVolume);
        // Removes the voice of the previous case, which would otherwise be counted and mixed into
        // this one.
        Mixer.StopAll();
        Source->SetVolume(c.SourceVolume);
        Audio().SetListenerVolume(c.ListenerVolume);
        Source->PlayOneShot("gain_gold", c.Scale);
        Frame();
        Frame();
        EXPECT_EQ(Mixer.VoiceCount(), 1u) << "a later update does not start it again";
        ExpectHeard("gain_gold", c.SourceVolume * c.Scale * c.ListenerVolume);
    }
}

TEST_F(SoundModelFollowerTest, AClipIsHeardFromWhereTheModelPlaysIt)
{
    Source->SetClip("explosion");
    Source->Play();
    Frame();
    // Played before the frame, the model's clip has run that frame already.
    ASSERT_GT(Source->Time(), 0.0);
    // Time() is in seconds; times RATE it is a sample position, so 0.02 s would be sample 160. It
    // may fall between two samples.
    ExpectHeard("explosion", 1.0f, Source->Time() * RATE);
}

TEST_F(SoundModelFollowerTest, VolumeAndPitchChangesReachAPlayingVoice)
{
    Source->SetClip("explosion");
    Source->Play();
    Frame();
    const double start = Source->Time() * RATE;
    // Thrown away on purpose: it puts the voice 200 samples past its start, so a change that
    // restarted the clip would be noticed.
    Mixer.Mix(PROBE_FRAMES);

    Source->SetVolume(0.25f);
    Frame();
    ExpectHeard("explosion", 0.25f, start + PROBE_FRAMES);

    Source->SetPitch(2.0f);
    Frame();
    // 400 frames have been mixed by now. At double pitch the next 200 output frames cover 400
    // samples of the clip, still at the quarter volume set above.
    ExpectHeard("explosion", 0.25f, start + 2 * PROBE_FRAMES, 2.0);
}

TEST_F(SoundModelFollowerTest, MutingSilencesAndUnmutingResumesInPlace)
{
    struct Case {
        const char* Name;
        void (*Mute)(Eng::AudioSource&, Eng::AudioSystem&, bool);
    };
    const Case cases[] = {
        {"source", [](Eng::AudioSource& source, Eng::AudioSystem&, bool mute) { source.SetMute(mute); }},
        {"listener", [](Eng::AudioSource&, Eng::AudioSystem& audio, bool mute) { audio.SetListenerMuted(mute); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Source->SetClip("explosion");
        Source->Play();
        Frame();
        const double start = Source->Time() * RATE;

        c.Mute(*Source, Audio(), true);
        Frame();
        ExpectSilence();

        c.Mute(*Source, Audio(), false);
        Frame();
        // The 200 silent frames count too: a muted voice keeps moving, so the clip comes back
        // where it would have been without the mute.
        ExpectHeard("explosion", 1.0f, start + PROBE_FRAMES);
        // Ends this case's voice before the next one, and the frame after it lets the follower
        // notice the stop.
        Source->Stop();
        Frame();
    }
}

TEST_F(SoundModelFollowerTest, VoicesEndWithTheirSource)
{
    struct Case {
        const char* Name;
        void (*End)(Eng::AudioSource&);
    };
    const Case cases[] = {
        {"stopped", [](Eng::AudioSource& source) { source.Stop(); }},
        {"disabled", [](Eng::AudioSource& source) { source.SetEnabled(false); }},
        {"deactivated", [](Eng::AudioSource& source) { source.GetGameObject().SetActive(false); }},
        {"destroyed", [](Eng::AudioSource& source) { source.GetEngine().Destroy(&source.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own source, because a disabled, deactivated or destroyed one could
        // not play in the next case.
        auto* source = Engine().CreateGameObject(c.Name)->AddComponent<Eng::AudioSource>();
        source->SetClip("explosion");
        source->Play();
        source->PlayOneShot("gain_gold");
        Frame();
        // One voice for the clip and one for the one-shot; without this check the zeros below
        // could pass with nothing ever started.
        ASSERT_EQ(Mixer.VoiceCount(), 2u);

        // The last case destroys the source's object, so the checks that follow ask the mixer and
        // the follower and leave the pointer alone.
        c.End(*source);
        Frame();
        EXPECT_EQ(Mixer.VoiceCount(), 0u);
        EXPECT_EQ(Follower.FollowedSourceCount(), 0u);
        EXPECT_EQ(Follower.OneShotCount(), 0u);
    }
}

TEST_F(SoundModelFollowerTest, PlayingAgainRestartsTheClipInsteadOfAddingAVoice)
{
    Source->SetClip("explosion");
    Source->Play();
    Frame();
    Mixer.Mix(PROBE_FRAMES);

    Source->Play();
    Frame();
    EXPECT_EQ(Mixer.VoiceCount(), 1u);
    // The restarted model is one frame into the clip, while the old voice had already moved 200
    // samples further; continuing it would give the wrong samples.
    ExpectHeard("explosion", 1.0f, Source->Time() * RATE);
}

TEST_F(SoundModelFollowerTest, MusicStartedMutedIsHeardOnceUnmutedWhereTheModelIs)
{
    Source->SetClip("music_menu");
    Source->SetLoop(true);
    Source->SetMute(true);
    Source->Play();
    Frame();
    EXPECT_EQ(Mixer.VoiceCount(), 0u);
    // Only the engine runs here, so the model gets half a second ahead without the follower being
    // updated.
    Advance(0.5);

    Source->SetMute(false);
    double joinedAt = -1.0;
    // The voice may appear some frames after unmuting, so this allows one scan interval plus one
    // frame and stops at the first voice. If none comes, joinedAt stays -1 and the check below
    // fails.
    for (int64_t i = 0; i <= SoundModelFollower::SOURCE_SCAN_INTERVAL_FRAMES && joinedAt < 0.0; ++i) {
        Frame();
        if (Mixer.VoiceCount() == 1)
            joinedAt = Source->Time();
    }
    ASSERT_GT(joinedAt, 0.4) << "heard from where the model plays, not from the start";
    ExpectHeard("music_menu", 1.0f, joinedAt * RATE);
}

TEST_F(SoundModelFollowerTest, AFollowerJoiningLateDoesNotReplayOldSounds)
{
    Source->PlayOneShot("gain_gold");
    Frames(3);
    Source->PlayOneShot("explosion");
    // Called without another engine frame, so the explosion still belongs to the current frame
    // while gain_gold is three frames old.
    Follower.Update(Engine());
    EXPECT_EQ(Follower.OneShotCount(), 1u) << "only the play of the current frame is news";
}

TEST_F(SoundModelFollowerTest, AClipTheTableDoesNotKnowStillPlaysAsABlip)
{
    Source->PlayOneShot("not_in_the_table");
    Frame();
    EXPECT_EQ(Mixer.VoiceCount(), 1u);
    // Three clips from the table plus the one rendered on demand for the unknown name.
    EXPECT_EQ(Follower.RenderedClipCount(), 4u);
}

} // namespace
