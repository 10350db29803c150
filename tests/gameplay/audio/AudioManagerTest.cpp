// The audio manager as the game uses it: which channel a play lands on, the pitch spread, the one
// loop, the scene music, and the saved music and sound settings muting rather than skipping.

#include "engine/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/data/GameData.h"
#include "support/HeadlessEngine.h"
#include "support/ContentEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using Kav::Audio::AudioClips;
using Kav::Audio::AudioManager;
using e_SourceType = AudioManager::e_SourceType;

// Every name of the set with a clip named like it in lower case; lists of two.
std::string TestAudioJson()
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal-first +.
    std::string json = "{";
    // For WaveStart the pieces join to "WaveStart": {"Clip": "WaveStart", "Length": 0.5, "Volume":
    // 0.5}, with a trailing comma.
    for (const auto name : AudioClips::ClipNames())
        for (const std::string_view piece : {std::string_view("\""), name, std::string_view("\": {\"Clip\": \""), name,
                                             std::string_view("\", \"Length\": 0.5, \"Volume\": 0.5},")})
            json += piece;
    // For BowDraw this gives an array of BowDraw1 and BowDraw2, each 0.3 long. Volume is left out
    // here, so list clips take the default volume, which a test below expects to be 1.
    for (const auto name : AudioClips::ClipListNames())
        for (const std::string_view piece :
             {std::string_view("\""), name, std::string_view("\": [{\"Clip\": \""), name,
              std::string_view("1\", \"Length\": 0.3}, {\"Clip\": \""), name,
              std::string_view("2\", \"Length\": 0.3}],")})
            json += piece;
    // Each entry ends in a comma, and the last one is overwritten with the closing brace. This
    // needs at least one entry, otherwise the opening brace would be replaced.
    json.back() = '}';
    return json;
}

// A function that returns a value can't use ASSERT, so a load failure is recorded with EXPECT and
// an empty set is handed back for the test to go on with.
AudioClips LoadClips(const std::string& json)
{
    auto result = Eng::LoadContentText<AudioClips>(json, "audio.json");
    EXPECT_TRUE(result.Ok()) << result.Error();
    return result.Ok() ? std::move(result).Value() : AudioClips{};
}

class AudioManagerTest : public KavTest::EngineFixture {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with a freshly parsed set.
    // The manager is given its address.
    AudioClips Clips = LoadClips(TestAudioJson());

    // Passing false for inRun sets the manager up as in the menu, which changes the music it
    // starts.
    void CreateManager(bool inRun = true)
    {
        Engine().CreateGameObject("AudioManager")->AddComponent<AudioManager>(&Clips, inRun);
    }
    Eng::AudioSystem& Audio() { return Engine().GetModule<Eng::AudioSystem>(); }
    // The audible starts since the last call, as "channel:clip".
    std::vector<std::string> TakePlays()
    {
        // The records are copied into strings before the log is cleared, so a second call returns
        // only what started in between. Tests also call it just to discard earlier starts. Muted
        // plays don't appear in this log.
        std::vector<std::string> plays;
        for (const auto& record : Audio().PlayLog())
            plays.push_back(record.SourceName + ":" + record.Clip);
        Audio().ClearLog();
        return plays;
    }
};

// Name becomes the suffix of the generated test's name, so it must be unique and hold only
// characters GoogleTest accepts there.
struct RoutingCase {
    const char* Name;
    float RandomPitch;
    e_SourceType Source;
    const char* ExpectedChannel;
};

// The parameter comes through WithParamInterface because the base fixture already derives from the
// GoogleTest test class.
class AudioRoutingTest : public AudioManagerTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(AudioRoutingTest, APlayLandsOnTheChannelOfItsSourceUnlessItHasAPitchSpread)
{
    CreateManager();
    Frames(1);
    // Anything logged during start-up is dropped, so the comparison below sees exactly one play.
    TakePlays();
    AudioManager::PlaySound(AudioClips::Explosion, GetParam().RandomPitch, GetParam().Source);
    EXPECT_EQ(TakePlays(), std::vector<std::string>{std::string(GetParam().ExpectedChannel) + ":Explosion"});
}

// The spread is decided first: with 0.2 or 0.3 the play goes to SoundsSourcePitch whatever its
// source. Without a spread the source chooses, and a value outside the enum, such as 7, falls back
// to SoundsSource.
INSTANTIATE_TEST_SUITE_P(
    Channels, AudioRoutingTest,
    ::testing::Values(RoutingCase{"Normal", 0.0f, e_SourceType::Normal, "SoundsSource"},
                      RoutingCase{"Enemies", 0.0f, e_SourceType::Enemies, "SoundSourceEnemies"},
                      RoutingCase{"UnknownType", 0.0f, static_cast<e_SourceType>(7), "SoundsSource"},
                      RoutingCase{"NormalWithSpread", 0.3f, e_SourceType::Normal, "SoundsSourcePitch"},
                      RoutingCase{"EnemiesWithSpread", 0.2f, e_SourceType::Enemies, "SoundsSourcePitch"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioManagerTest, PitchIsDrawnWithinTheSpreadAndKeptOnThePitchChannel)
{
    CreateManager();
    Frames(1);
    // A set keeps only distinct values, which lets the count below tell a real draw per play from
    // one fixed pitch.
    std::set<float> pitches;
    for (int i = 0; i < 50; ++i) {
        AudioManager::PlaySoundWithRandomPitch(AudioClips::BossStomp, 0.2f);
        // The drawn pitch stays on the channel after the play, so it can be read there. A spread
        // of 0.2 around 1 gives the bounds 0.8 and 1.2.
        const float pitch = AudioManager::SoundsSourcePitch->Pitch();
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
        pitches.insert(pitch);
    }
    // Far fewer than the 50 draws, so repeated values can't fail the test, while a constant pitch
    // still would.
    EXPECT_GT(pitches.size(), 10u);
    // A later play without spread leaves the pitch channel as it was.
    const float last = AudioManager::SoundsSourcePitch->Pitch();
    AudioManager::PlaySound(AudioClips::BossStomp);
    // Exact equality is meant: the stored value must be untouched, not merely close.
    EXPECT_EQ(AudioManager::SoundsSourcePitch->Pitch(), last);
    EXPECT_EQ(AudioManager::SoundsSource->Pitch(), 1.0f);
}

TEST_F(AudioManagerTest, AClipListPlaysOneOfItsClipsAtTheClipsVolumeTimesTheScale)
{
    CreateManager();
    Frames(1);
    TakePlays();
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i)
        AudioManager::PlaySound(AudioClips::ArrowImpact, 0.0f, e_SourceType::Normal, 0.5f);
    // All 30 plays are still in the log here. If both clips are equally likely, the chance of
    // never hearing one of them is 2 / 2^30, so the random choice won't make the test unreliable.
    for (const auto& record : Audio().PlayLog()) {
        heard.insert(record.Clip);
        EXPECT_FLOAT_EQ(record.Volume, 0.5f); // list clips have volume 1 in the test content
    }
    EXPECT_EQ(heard, (std::set<std::string>{"ArrowImpact1", "ArrowImpact2"}));

    // Empties the log so that the single play below is the only record in it.
    TakePlays();
    AudioManager::PlaySound(AudioClips::GUIButton, 0.0f, e_SourceType::Normal, 0.1f);
    ASSERT_EQ(Audio().PlayLog().size(), 1u);
    // The clip's own volume of 0.5 times the scale of 0.1 gives 0.05.
    EXPECT_FLOAT_EQ(Audio().PlayLog().back().Volume, 0.05f);
}

TEST_F(AudioManagerTest, ASecondLoopReplacesTheFirstAndStopEndsIt)
{
    CreateManager();
    Frames(1);
    AudioManager::PlaySoundLoop(AudioClips::BuffLoop);
    // Lets the first loop actually run, so the next call has something to replace.
    Frames(2);
    AudioManager::PlaySoundLoop(AudioClips::EnemyFrozen);
    // Two seconds is four times the clip's 0.5 second length, so a sound played only once would
    // have ended by now.
    Advance(2.0);
    Eng::AudioSource& loop = *AudioManager::SoundsSourceLoop.Get();
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(loop.Clip(), "EnemyFrozen");
    // The loop is played as the source's own clip, not as a one-shot, and nothing of the first
    // loop may linger on the channel.
    EXPECT_EQ(loop.ActiveOneShotCount(), 0u);
    AudioManager::StopSoundLoop();
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(AudioManagerTest, TheRunsMusicStartsHalfASecondAfterStartUp)
{
    CreateManager(true);
    // The two steps end at 0.45 and 0.55 seconds, either side of the half-second delay, with
    // enough room that a frame more or less doesn't matter.
    Advance(0.45);
    EXPECT_FALSE(AudioManager::MusicSource->IsPlaying());
    Advance(0.1);
    EXPECT_TRUE(AudioManager::MusicSource->IsPlaying());
    EXPECT_EQ(AudioManager::MusicSource->Clip(), "GameplayMusic");
    // The run plays its music at 0.8, while the menu test below expects the full 1.0.
    EXPECT_FLOAT_EQ(AudioManager::MusicSource->Volume(), 0.8f);
}

TEST_F(AudioManagerTest, TheMenuPlaysNoMusicAtTheVeryFirstStart)
{
    // Nothing is stored for the tutorial phase here, which is what makes this a first start. One
    // second is well beyond the delay, so the silence isn't just music still to come.
    CreateManager(false);
    Advance(1.0);
    EXPECT_FALSE(AudioManager::MusicSource->IsPlaying());
}

TEST_F(AudioManagerTest, TheMenuPlaysItsMusicOnceTheTutorialHasBegun)
{
    // The phase has to be stored before the manager starts up and decides on the menu's music.
    // With the key unset, as in the test before, there is none.
    Headless.Store().SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, 1);
    CreateManager(false);
    Advance(1.0);
    EXPECT_EQ(AudioManager::MusicSource->Clip(), "MenuMusic");
    EXPECT_TRUE(AudioManager::MusicSource->IsPlaying());
    EXPECT_FLOAT_EQ(AudioManager::MusicSource->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, SoundsSwitchedOffStillPlayButAreNotHeard)
{
    // The stored value works the other way round from the accessor: 1 means switched off, and a
    // missing key leaves sounds on.
    Headless.Store().SetInt(AudioManager::SOUNDS_KEY, 1);
    CreateManager();
    Advance(1.0);
    EXPECT_FALSE(AudioManager::SoundsEnabled());
    EXPECT_TRUE(AudioManager::MusicEnabled());
    TakePlays();

    // Three plays for three different channels, followed by the loop on a fourth, so that each
    // sound channel is checked for being muted yet still running.
    AudioManager::PlaySound(AudioClips::Explosion);
    AudioManager::PlaySound(AudioClips::Explosion, 0.0f, e_SourceType::Enemies);
    AudioManager::PlaySound(AudioClips::Explosion, 0.3f);
    AudioManager::PlaySoundLoop(AudioClips::BuffLoop);
    // The log holds audible starts only, so it stays empty, while the one-shot counts below show
    // that the plays did take place.
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_EQ(AudioManager::SoundsSource->ActiveOneShotCount(), 1u);
    EXPECT_EQ(AudioManager::SoundSourceEnemies->ActiveOneShotCount(), 1u);
    EXPECT_EQ(AudioManager::SoundsSourcePitch->ActiveOneShotCount(), 1u);
    EXPECT_TRUE(AudioManager::SoundsSourceLoop->IsPlaying());
    // Music has its own setting and isn't affected by the one for sounds.
    EXPECT_FALSE(AudioManager::MusicSource->Mute());

    // Switching sounds on lets the running loop be heard, without restarting anything.
    AudioManager::EnableSounds(true);
    // Only the mute flag changes. The loop that was started in silence carries on from where it
    // is.
    EXPECT_FALSE(AudioManager::SoundsSourceLoop->Mute());
    EXPECT_TRUE(AudioManager::SoundsSourceLoop->IsPlaying());
}

TEST_F(AudioManagerTest, MuteAllSilencesEverythingAndItsReleaseFollowsTheSavedSettings)
{
    // Music is saved as off and sounds are left on, so releasing the overall mute must give
    // different results for the two.
    Headless.Store().SetInt(AudioManager::MUSIC_KEY, 1);
    CreateManager();
    Frames(1);
    AudioManager::MuteAll(true);
    // The channels are static handles rather than raw pointers, so the list holds their addresses
    // and Get() reaches the source.
    for (const auto* channel : {&AudioManager::MusicSource, &AudioManager::SoundsSource, &AudioManager::SoundsSourceLoop,
                                &AudioManager::SoundSourceEnemies, &AudioManager::SoundsSourcePitch})
        EXPECT_TRUE(channel->Get()->Mute());
    AudioManager::MuteAll(false);
    // Releasing the overall mute doesn't simply unmute: the music stays silent because its saved
    // setting still says off.
    EXPECT_TRUE(AudioManager::MusicSource->Mute());
    EXPECT_FALSE(AudioManager::SoundsSource->Mute());
    EXPECT_FALSE(AudioManager::SoundsSourcePitch->Mute());
}

TEST_F(AudioManagerTest, TheClipSetIsPublishedWhileItsManagerLivesAndClearedAfter)
{
    CreateManager();
    Frames(1);
    EXPECT_EQ(AudioClips::WaveStart.Name, "WaveStart");
    // The clips of a list are entered in the library singly, so the second TowerDamaged clip can
    // be looked up by its own name.
    EXPECT_EQ(Audio().Clips().Length("TowerDamaged2"), 0.3f);
    Engine().Destroy(&AudioManager::Instance->GetGameObject());
    // The checks are made a frame after the Destroy call, once the manager has gone and cleared
    // what it published.
    Frames(1);
    EXPECT_EQ(AudioManager::Instance, nullptr);
    EXPECT_FALSE(AudioClips::WaveStart.IsSet());
    EXPECT_TRUE(AudioClips::ArrowFly.empty());
    // The static handle outlives the source it pointed to and then tests as false, so a caller can
    // check it before use.
    EXPECT_FALSE(AudioManager::SoundsSource);

    // With no manager every operation is a quiet no-op.
    AudioManager::PlaySound(AudioClips::ArrowFly, 0.2f);
    AudioManager::PlaySoundLoop(AudioClips::BuffLoop);
    AudioManager::StopSoundLoop();
    AudioManager::EnableMusic(true);
    // Missing clips and channels are expected without a manager, for instance in scenes built
    // without audio, so none of these calls may log a warning.
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Warning), 0u);
}

TEST(AudioClipsContentTest, TheShippedClipSetNamesEveryClip)
{
    auto result = Eng::LoadContentFile<AudioClips>(std::filesystem::path(KAV_CONTENT_DIR), Kav::Audio::AUDIO_FILE);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // The lookup by at() throws if a name is absent from the map, which also fails the test.
    for (const auto name : AudioClips::ClipNames())
        EXPECT_TRUE(result.Value().Clips.at(std::string(name)).IsSet()) << name;
    for (const auto name : AudioClips::ClipListNames())
        EXPECT_FALSE(result.Value().ClipLists.at(std::string(name)).empty()) << name;
}

// Enemies refer to their hit sounds by plain clip name in a separate content file, so a misspelt
// name shows up only when both files are loaded together.
TEST(AudioClipsContentTest, EveryHitSoundOfTheShippedEnemiesHasALength)
{
    const std::filesystem::path contentDir(KAV_CONTENT_DIR);
    auto audio = Eng::LoadContentFile<AudioClips>(contentDir, Kav::Audio::AUDIO_FILE);
    ASSERT_TRUE(audio.Ok()) << audio.Error();
    auto enemies = Eng::LoadContentFile<Kav::Gameplay::Enemies::EnemyContent>(contentDir, Kav::Gameplay::Enemies::ENEMIES_FILE);
    ASSERT_TRUE(enemies.Ok()) << enemies.Error();
    Eng::AudioClipLibrary library;
    audio.Value().InitializeAudioClips(library);
    // Initialising also publishes the static clip names. They are cleared at once so that later
    // tests don't see them, while the library keeps its entries for the checks below.
    AudioClips::ClearAudioClips();
    for (const auto& kind : enemies.Value().Kinds)
        for (const std::string& clip : kind->HitSounds)
            EXPECT_TRUE(library.Contains(clip)) << kind->Name << ": " << clip;
}

// From is replaced by To in the valid test content, so each case breaks just one thing and the
// whole error text can be compared.
struct BadAudioCase {
    const char* Name;
    std::string From;
    std::string To;
    std::string ExpectedError;
};

class AudioClipsBadContentTest : public ::testing::TestWithParam<BadAudioCase> {};

TEST_P(AudioClipsBadContentTest, IsRefusedWithTheFieldAndTheExpectation)
{
    // From must match the text that TestAudioJson builds, down to spaces and numbers. A change to
    // the format there means changing these cases too.
    const std::string json = KavTest::ReplacedOnce(TestAudioJson(), GetParam().From, GetParam().To);
    const auto result = Eng::LoadContentText<AudioClips>(json, "audio.json");
    // Stops here on success, because the error is read next.
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), GetParam().ExpectedError);
}

// The error gives the file, then the entry and its field, then what was expected. Renaming
// WaveStart to WaveStartX shows that the missing required name is what gets reported, not the
// unknown one.
INSTANTIATE_TEST_SUITE_P(
    Fields, AudioClipsBadContentTest,
    ::testing::Values(
        BadAudioCase{"MissingClip", "\"WaveStart\": {", "\"WaveStartX\": {",
                     "audio.json: WaveStart: expected an object (missing)"},
        BadAudioCase{"ZeroLength", "\"LevelUp\", \"Length\": 0.5", "\"LevelUp\", \"Length\": 0",
                     "audio.json: LevelUp.Length: expected a number greater than 0"},
        BadAudioCase{"LoudVolume", "\"LevelUp\", \"Length\": 0.5, \"Volume\": 0.5",
                     "\"LevelUp\", \"Length\": 0.5, \"Volume\": 2", "audio.json: LevelUp.Volume: expected a number from 0 to 1"},
        BadAudioCase{"EmptyName", "\"Clip\": \"LevelUp\"", "\"Clip\": \"\"",
                     "audio.json: LevelUp.Clip: expected a clip name that is not empty"},
        BadAudioCase{"EmptyList", "\"BowDraw\": [{\"Clip\": \"BowDraw1\", \"Length\": 0.3}, {\"Clip\": \"BowDraw2\", \"Length\": 0.3}]",
                     "\"BowDraw\": []", "audio.json: BowDraw: expected an array of at least one clip"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
