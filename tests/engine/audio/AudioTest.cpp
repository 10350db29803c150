// Audio sources and the audio module: plays that end by their clip length, loops, one-shots, what
// is recorded as audible, and the bounded play log.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/HeadlessEngine.h"

using namespace Eng;

namespace {

class AudioTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        // A clip is known here by its name and its length in seconds. The tests depend on these
        // lengths for when a play ends.
        Audio().Clips().SetTable({{"ArrowFly", 0.5f}, {"BuffLoop", 2.0f}, {"GameplayMusic", 60.0f}});
        Source = Engine().CreateGameObject("SoundsSource")->AddComponent<AudioSource>();
    }

    AudioSystem& Audio() { return Engine().GetModule<AudioSystem>(); }

    AudioSource* Source = nullptr;
};

TEST_F(AudioTest, ANonLoopingPlayEndsByItselfAfterTheClipLengthOverThePitch)
{
    struct Case {
        float Pitch;
        // The expected duration is the 0.5 s clip length divided by the pitch: 0.25 s at pitch 2
        // and 1.0 s at pitch 0.5.
        double Seconds;
    };
    for (const Case test : {Case{1.0f, 0.5}, Case{2.0f, 0.25}, Case{0.5f, 1.0}}) {
        SCOPED_TRACE("pitch " + std::to_string(test.Pitch));
        Source->SetClip("ArrowFly");
        Source->SetPitch(test.Pitch);
        Source->Play();
        // Stopping 0.05 s short and then adding the rest checks the end from both sides, so a play
        // that ends too early fails as well as one that runs on.
        Advance(test.Seconds - 0.05);
        EXPECT_TRUE(Source->IsPlaying());
        Advance(0.05);
        EXPECT_FALSE(Source->IsPlaying());
    }
    // The log keeps the plays of all three passes in order, so entry 1 is the one at pitch 2.
    ASSERT_EQ(Audio().PlayLog().size(), 3u);
    EXPECT_EQ(Audio().PlayLog()[1].Pitch, 2.0f);
    EXPECT_EQ(Audio().PlayLog()[1].Clip, "ArrowFly");
    EXPECT_EQ(Audio().PlayLog()[1].SourceName, "SoundsSource");
}

TEST_F(AudioTest, SoundsRunInRealTimeWhateverTheGameSpeed)
{
    Engine().SetTimeScale(3.0f);
    Source->SetClip("ArrowFly");
    Source->Play();
    // If the sound followed game time, 0.45 s at three times the speed would be 1.35 s and the 0.5
    // s clip would be long over.
    Advance(0.45);
    EXPECT_TRUE(Source->IsPlaying());
    Advance(0.05);
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioTest, ALoopPlaysOnPastItsLengthIsRecordedOnceAndStops)
{
    Source->SetClip("BuffLoop");
    Source->SetLoop(true);
    Source->Play();
    Advance(5.0);
    EXPECT_TRUE(Source->IsPlaying());
    // The time wraps at the clip length: 5.0 s is two full loops of 2.0 s and 1.0 s into the
    // third. Passing the end adds no record to the log.
    EXPECT_NEAR(Source->Time(), 1.0, 1e-3);
    ASSERT_EQ(Audio().PlayLog().size(), 1u);
    EXPECT_TRUE(Audio().PlayLog()[0].Loop);

    Source->Pause();
    Advance(1.0);
    EXPECT_FALSE(Source->IsPlaying());
    Source->UnPause();
    EXPECT_TRUE(Source->IsPlaying());
    // The second spent paused does not count, and resuming needs no frame.
    EXPECT_NEAR(Source->Time(), 1.0, 1e-3);
    Source->Stop();
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioTest, OneShotsMixOverTheClipAtTheirVolumeAndEndByThemselves)
{
    Source->SetVolume(0.8f);
    Audio().SetListenerVolume(0.5f);
    Source->SetClip("GameplayMusic");
    Source->Play();
    Source->PlayOneShot("ArrowFly", 0.5f);
    Advance(0.25);
    // The first one-shot runs from 0 to 0.5 s and this one from 0.25 to 0.75 s. The counts below
    // are taken at 0.25, 0.55 and 0.80 s, which gives 2, 1 and 0.
    Source->PlayOneShot("ArrowFly");
    EXPECT_EQ(Source->ActiveOneShotCount(), 2u);
    Advance(0.3);
    EXPECT_EQ(Source->ActiveOneShotCount(), 1u);
    Advance(0.25);
    EXPECT_EQ(Source->ActiveOneShotCount(), 0u);
    EXPECT_TRUE(Source->IsPlaying()); // the music plays on

    const auto& log = Audio().PlayLog();
    ASSERT_EQ(log.size(), 3u);
    // The recorded volume is the product of the source's, the listener's and the one-shot's own
    // scale: 0.8 * 0.5 = 0.4 for the clip, and 0.2 for the one-shot at 0.5. The last one-shot has
    // no scale given and comes to 0.4 again.
    EXPECT_FLOAT_EQ(log[0].Volume, 0.4f);
    EXPECT_TRUE(log[1].OneShot);
    EXPECT_FLOAT_EQ(log[1].Volume, 0.2f);
    EXPECT_FLOAT_EQ(log[2].Volume, 0.4f);
    EXPECT_NEAR(log[2].Time - log[1].Time, 0.25, 1e-6);
}

TEST_F(AudioTest, SilentPlaysRunButAreNotRecorded)
{
    struct Case {
        const char* Name;
        bool SourceMute;
        float Volume;
        bool ListenerMuted;
        float ListenerVolume;
    };
    // Each case silences the sound in one way and leaves the other three settings audible, so a
    // check missing for any one of them shows up under its name.
    const Case cases[] = {
        {"source muted", true, 1.0f, false, 1.0f},
        {"source at volume 0", false, 0.0f, false, 1.0f},
        {"listener muted", false, 1.0f, true, 1.0f},
        {"listener at volume 0", false, 1.0f, false, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Source->SetMute(test.SourceMute);
        Source->SetVolume(test.Volume);
        Audio().SetListenerMuted(test.ListenerMuted);
        Audio().SetListenerVolume(test.ListenerVolume);
        Source->SetClip("BuffLoop");
        Source->SetLoop(true);
        Source->Play();
        Source->PlayOneShot("ArrowFly");
        EXPECT_TRUE(Source->IsPlaying());
        EXPECT_EQ(Source->ActiveOneShotCount(), 1u);
        EXPECT_TRUE(Audio().PlayLog().empty());
        // Stop ends the one-shots too. No frame runs between the cases, so a one-shot left over
        // would make the next count 2.
        Source->Stop();
    }
    EXPECT_EQ(Audio().RecordedCount(), 0u);
}

TEST_F(AudioTest, AnUnknownClipIsWarnedAboutOnceAndEndsAtOnce)
{
    Source->PlayOneShot("Whoosh");
    Source->PlayOneShot("Whoosh");
    EXPECT_EQ(Log().Count(e_LogLevel::Warning), 1u);
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "\"Whoosh\""));
    // An unknown clip is still recorded for every play; only the warning is limited to one per
    // name.
    EXPECT_EQ(Audio().PlayLog().size(), 2u);
    Frames(1);
    EXPECT_EQ(Source->ActiveOneShotCount(), 0u);
}

TEST_F(AudioTest, TheLogKeepsTheNewestRecords)
{
    // Five plays at 0.1 to 0.5 go into three places, so 0.1 and 0.2 are dropped and 0.3 becomes
    // the oldest. RecordedCount still counts all five.
    Audio().SetLogCapacity(3);
    for (int i = 0; i < 5; ++i)
        Source->PlayOneShot("ArrowFly", 0.1f * static_cast<float>(i + 1));
    ASSERT_EQ(Audio().PlayLog().size(), 3u);
    EXPECT_FLOAT_EQ(Audio().PlayLog().front().Volume, 0.3f);
    EXPECT_EQ(Audio().RecordedCount(), 5u);
}

TEST_F(AudioTest, ADisabledSourceStopsAndRefusesToPlay)
{
    Source->SetClip("GameplayMusic");
    Source->Play();
    Source->PlayOneShot("ArrowFly");
    // Disabling ends the clip and the one-shot immediately, without waiting for a frame.
    Source->SetEnabled(false);
    EXPECT_FALSE(Source->IsPlaying());
    EXPECT_EQ(Source->ActiveOneShotCount(), 0u);

    Source->Play();
    EXPECT_FALSE(Source->IsPlaying());
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "SoundsSource: Play while disabled (ignored)"));
    // The two records are from before the source was disabled. The refused Play adds none.
    EXPECT_EQ(Audio().PlayLog().size(), 2u);

    Ref<AudioSource> source(Source);
    Source->SetEnabled(true);
    Engine().Destroy(&Source->GetGameObject());
    Frames(1);
    EXPECT_FALSE(source);
    // The record's reference to the source turns false, while the name is still there to be read.
    EXPECT_FALSE(Audio().PlayLog().front().Source); // the record outlives its source
    EXPECT_EQ(Audio().PlayLog().front().SourceName, "SoundsSource");
}

} // namespace
