// Mixing voices into the output: volume, mute, pause, pitch as playback rate, resampling, loops,
// the cap on voices and the clamp of the sum. Buffers are tiny and hand-made so that every output
// sample is known.

#include "app/desktop/sound/SoundMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Kav::App::Desktop::SoundBuffer;
using Kav::App::Desktop::SoundMixer;
using Kav::App::Desktop::SoundVoiceSettings;

// At 1000 frames a second one frame lasts a millisecond, so a start offset of 0.007 seconds is
// sample 7.
constexpr int RATE = 1000;

// With every sample alike, the output level depends only on volume and on how many voices sound,
// not on the playback position.
std::shared_ptr<const SoundBuffer> Constant(float value, std::size_t samples, int rate = RATE, bool loopable = false)
{
    return std::make_shared<const SoundBuffer>(SoundBuffer{rate, std::vector<float>(samples, value), loopable});
}

// 0, 0.1, 0.2, ... : every position is told apart by its value.
std::shared_ptr<const SoundBuffer> Ramp(std::size_t samples)
{
    // Tests use ten samples, whose peak is 0.9. From the twelfth sample on the ramp would exceed 1
    // and be clamped, and positions could no longer be told apart.
    std::vector<float> values(samples);
    for (std::size_t i = 0; i < samples; ++i)
        values[i] = 0.1f * static_cast<float>(i);
    return std::make_shared<const SoundBuffer>(SoundBuffer{RATE, values, false});
}

// Mute and Paused keep their defaults, so passing a fresh With() to Change also unmutes and
// resumes a voice.
SoundVoiceSettings With(float volume = 1.0f, float pitch = 1.0f, bool loop = false)
{
    SoundVoiceSettings settings;
    settings.Volume = volume;
    settings.Pitch = pitch;
    settings.Loop = loop;
    return settings;
}

// Output frames until the voice has ended (a bound keeps a fault from hanging the test).
std::size_t FramesUntilEnd(SoundMixer& mixer, SoundMixer::VoiceId voice)
{
    // Mixing single frames makes the count exact. At the bound the result is 100000, which matches
    // no expected length, so the test fails instead of hanging.
    std::size_t frames = 0;
    while (mixer.IsPlaying(voice) && frames < 100000) {
        mixer.Mix(1);
        ++frames;
    }
    return frames;
}

TEST(SoundMixerTest, VolumeScalesTheVoiceAndIsClampedToOne)
{
    struct Case {
        float Volume;
        float Heard;
    };
    // Volumes above 1 are heard as 1, and negative or NaN volumes as silence, so a bad value
    // cannot reach the output.
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}, Case{2.0f, 0.5f}, Case{-1.0f, 0.0f},
                         Case{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(c.Volume);
        SoundMixer mixer(RATE, 1);
        mixer.Play(Constant(0.5f, 10), With(c.Volume));
        EXPECT_FLOAT_EQ(mixer.Mix(1)[0], c.Heard);
    }
}

TEST(SoundMixerTest, PitchIsThePlaybackRateAndBufferRatesAreResampled)
{
    struct Case {
        float Pitch;
        int BufferRate;
        std::size_t Frames;
    };
    // The length is samples * RATE / (buffer rate * pitch). In the last case that is 100 * 1000 /
    // (2000 * 2) = 25 frames.
    for (const Case c : {Case{1.0f, RATE, 100}, Case{2.0f, RATE, 50}, Case{0.5f, RATE, 200},
                         Case{1.0f, RATE / 2, 200}, Case{2.0f, RATE * 2, 25}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.Pitch << ", buffer rate " << c.BufferRate);
        SoundMixer mixer(RATE, 1);
        const auto voice = mixer.Play(Constant(0.5f, 100, c.BufferRate), With(1.0f, c.Pitch));
        EXPECT_EQ(FramesUntilEnd(mixer, voice), c.Frames);
    }
}

TEST(SoundMixerTest, PitchTwoTakesEverySecondSample)
{
    SoundMixer mixer(RATE, 1);
    mixer.Play(Ramp(10), With(1.0f, 2.0f));
    // Five frames at double pitch use up all ten samples and give 0, 0.2, 0.4, 0.6 and 0.8.
    const std::vector<float> out = mixer.Mix(5);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], 0.2f * static_cast<float>(i), 1e-6f) << i;
}

TEST(SoundMixerTest, AMutedVoiceIsSilentButGoesOnSoUnmutingFindsItWhereItWouldBe)
{
    SoundMixer mixer(RATE, 1);
    SoundVoiceSettings muted = With();
    muted.Mute = true;
    const auto voice = mixer.Play(Ramp(10), muted);
    // Four silent frames carry the position to sample 4, so the first frame after unmuting is
    // expected at 0.4 and not at 0.
    const std::vector<float> silent = mixer.Mix(4);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0.0f; }));

    ASSERT_TRUE(mixer.Change(voice, With()));
    EXPECT_NEAR(mixer.Mix(1)[0], 0.4f, 1e-6f);
}

TEST(SoundMixerTest, APausedVoiceHoldsItsPlaceAndResumesThere)
{
    SoundMixer mixer(RATE, 1);
    const auto voice = mixer.Play(Ramp(10), With());
    // Plays samples 0 to 2. The fifty paused frames must not advance the voice, so sample 3, at
    // 0.3, comes next.
    mixer.Mix(3);
    SoundVoiceSettings paused = With();
    paused.Paused = true;
    mixer.Change(voice, paused);
    EXPECT_EQ(mixer.Mix(50)[49], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.Change(voice, With());
    EXPECT_NEAR(mixer.Mix(1)[0], 0.3f, 1e-6f);
}

TEST(SoundMixerTest, ALoopWrapsAroundAndPlaysUntilStopped)
{
    SoundMixer mixer(RATE, 1);
    // Starts at sample 7: the output runs 0.7, 0.8, 0.9 and then wraps to 0. The 25 frames cross
    // the end of the buffer three times.
    const auto voice = mixer.Play(Ramp(10), With(1.0f, 1.0f, true), 0.007);
    const std::vector<float> out = mixer.Mix(25);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], 0.1f * static_cast<float>((i + 7) % 10), 1e-5f) << i;
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.Stop(voice);
    // Stopping takes effect at once, without another Mix to clear the voice.
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Mix(1)[0], 0.0f);
}

TEST(SoundMixerTest, AStartOffsetSkipsIntoTheBufferAndPastTheEndStartsNothing)
{
    SoundMixer mixer(RATE, 1);
    mixer.Play(Ramp(10), With(), 0.004);
    EXPECT_NEAR(mixer.Mix(1)[0], 0.4f, 1e-6f);

    // In a buffer of ten samples 0.010 is the first offset past the end. Like a null or an empty
    // buffer it yields NO_VOICE and not a voice that ends immediately.
    EXPECT_EQ(mixer.Play(Ramp(10), With(), 0.010), SoundMixer::NO_VOICE);
    EXPECT_EQ(mixer.Play(nullptr, With()), SoundMixer::NO_VOICE);
    EXPECT_EQ(mixer.Play(Constant(0.5f, 0), With()), SoundMixer::NO_VOICE);
}

TEST(SoundMixerTest, TheCapReplacesTheOldestVoiceThatDoesNotLoop)
{
    // The third argument caps the voices at 3. The loop and two short sounds fill it, so the third
    // short sound pushes out the first one; the loop is older still but is passed over.
    SoundMixer mixer(RATE, 1, 3);
    const auto music = mixer.Play(Constant(0.1f, 10), With(1.0f, 1.0f, true));
    const auto first = mixer.Play(Constant(0.1f, 10), With());
    const auto second = mixer.Play(Constant(0.1f, 10), With());
    const auto third = mixer.Play(Constant(0.1f, 10), With());

    EXPECT_EQ(mixer.VoiceCount(), 3u);
    EXPECT_TRUE(mixer.IsPlaying(music)) << "the loop outlives any number of short sounds";
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(third));
}

TEST(SoundMixerTest, TheCapRefusesANewVoiceWhenEverySlotLoops)
{
    SoundMixer mixer(RATE, 1, 2);
    const auto music = mixer.Play(Constant(0.1f, 10), With(1.0f, 1.0f, true));
    const auto hum = mixer.Play(Constant(0.1f, 10), With(1.0f, 1.0f, true));

    // No slot may be taken from a loop, so the new sound is turned away and both loops go on.
    EXPECT_EQ(mixer.Play(Constant(0.1f, 10), With()), SoundMixer::NO_VOICE);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_TRUE(mixer.IsPlaying(hum));
}

TEST(SoundMixerTest, TheSumIsClampedToTheOutputRangeOnEveryChannel)
{
    for (const float value : {0.9f, -0.9f}) {
        SCOPED_TRACE(value);
        SoundMixer mixer(RATE, 2);
        // Four voices add up to 3.6 or -3.6, well outside the range, so each of the 10 frames * 2
        // channels must sit exactly on the limit.
        for (int i = 0; i < 4; ++i)
            mixer.Play(Constant(value, 10), With());
        const std::vector<float> out = mixer.Mix(10);
        ASSERT_EQ(out.size(), 20u);
        for (const float sample : out)
            EXPECT_EQ(sample, value > 0.0f ? 1.0f : -1.0f);
    }
}

TEST(SoundMixerTest, VoicesAddUpAndEndedVoicesLeaveSilence)
{
    SoundMixer mixer(RATE, 1);
    // The voices end at different times: 0.25 + 0.125 for two frames, 0.125 alone for two more,
    // then silence. Ended voices also leave the count.
    mixer.Play(Constant(0.25f, 2), With());
    mixer.Play(Constant(0.125f, 4), With());
    const std::vector<float> out = mixer.Mix(6);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.375f);
    EXPECT_FLOAT_EQ(out[2], 0.125f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(SoundMixerTest, TheAudioThreadMixesWhileTheMainThreadStartsAndStopsVoices)
{
    SoundMixer mixer(RATE, 2, 8);
    std::atomic<bool> done = false;
    std::atomic<bool> inRange = true;
    std::thread audio([&] {
        std::vector<float> out(2 * 64);
        while (!done) {
            mixer.Mix(out.data(), 64);
            // Written as a negation so that NaN is caught too, since each comparison with it is
            // false. The result goes into a flag that the main thread checks after the join.
            for (const float sample : out)
                if (!(sample >= -1.0f && sample <= 1.0f))
                    inRange = false;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto voice = mixer.Play(Constant(0.7f, 50), With(1.0f, 1.5f, i % 5 == 0));
        // The audio thread may already have finished this voice, so the result is not checked. The
        // new settings also carry Loop false and pitch 1, which ends the looping of every fifth
        // voice.
        mixer.Change(voice, With(0.5f));
        if (i % 3 == 0)
            mixer.Stop(voice);
        if (i % 100 == 0)
            mixer.StopAll();
    }
    // Must be set before the join, since the audio loop runs until it sees the flag.
    done = true;
    audio.join();
    EXPECT_TRUE(inRange);
    EXPECT_LE(mixer.VoiceCount(), 8u);
}

} // namespace
