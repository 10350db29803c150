// The desktop's synthesised clips: every clip of the shipped audio table renders to a sound that is
// heard, stays in range and lasts as long as the table says (within the effect limits); names map
// to their family's recipe; loops join without a click.

#include "app/desktop/sound/SoundSynth.h"
#include "engine/Content.h"
#include "gameplay/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kav::App::Desktop::e_SoundRecipe;
using Kav::App::Desktop::SoundBuffer;
using Kav::App::Desktop::SoundSynth;

// Renders clips by name and length and measures the samples directly, with no engine, mixer or
// sound device. The shipped audio table supplies the names for the broad check of range, loudness
// and length; the other tests use fixed names to pin down recipe choice, length limits,
// repeatability and the ends of clips. Lengths are compared to within one sample, 1/16000 s, since
// a buffer holds a whole number of samples.
constexpr int RATE = 16000;

// Largest distance from zero, or 0 for an empty buffer. A NaN sample is passed over by std::max,
// so finiteness needs its own check.
float Peak(const SoundBuffer& buffer)
{
    float peak = 0.0f;
    for (const float sample : buffer.Samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

struct ShippedClip {
    std::string Name;
    float Length;
};

// Flattens the table's single clips, clip lists and scene clips into one list, keeping duplicates.
// Lengths are passed on as the table has them, without clamping.
std::vector<ShippedClip> ShippedClips()
{
    auto clips = Eng::LoadContentFile<Kav::Audio::AudioClips>(std::filesystem::path(KAV_CONTENT_DIR),
                                                               Kav::Audio::AUDIO_FILE);
    // ASSERT cannot be used in a function that returns a value, so a failed load is recorded here
    // and an empty list returned, which the caller's own ASSERT then stops on.
    EXPECT_TRUE(clips.Ok()) << clips.Error();
    std::vector<ShippedClip> out;
    if (!clips.Ok())
        return out;
    const Kav::Audio::AudioClips& set = clips.Value();
    for (const auto& [name, clip] : set.Clips)
        out.push_back({clip.Name, clip.Length});
    for (const auto& [name, list] : set.ClipLists)
        for (const auto& clip : list)
            out.push_back({clip.Name, clip.Length});
    for (const auto& clip : set.SceneClips)
        out.push_back({clip.Name, clip.Length});
    return out;
}

TEST(SoundSynthTest, EveryShippedClipIsHeardStaysInRangeAndLastsItsLength)
{
    const SoundSynth synth(RATE);
    const std::vector<ShippedClip> clips = ShippedClips();
    ASSERT_FALSE(clips.empty());
    for (const ShippedClip& clip : clips) {
        SCOPED_TRACE(clip.Name);
        const SoundBuffer buffer = synth.Render(clip.Name, clip.Length);
        ASSERT_EQ(buffer.SampleRate, RATE);
        ASSERT_FALSE(buffer.Samples.empty());
        EXPECT_TRUE(std::all_of(buffer.Samples.begin(), buffer.Samples.end(),
                                [](float s) { return std::isfinite(s) && s >= -1.0f && s <= 1.0f; }));
        EXPECT_GT(Peak(buffer), 0.05f) << "too quiet to hear";

        const e_SoundRecipe recipe = SoundSynth::RecipeFor(clip.Name);
        // Loops ignore the table's length and use their recipe's own; effects are clamped. The
        // clamp matches Render only for lengths above zero, because zero or less selects the
        // recipe's default instead of the minimum.
        const double expected = SoundSynth::IsLoop(recipe)
                                    ? SoundSynth::DefaultSeconds(recipe)
                                    : std::clamp(clip.Length, SoundSynth::MIN_EFFECT_SECONDS,
                                                 SoundSynth::MAX_EFFECT_SECONDS);
        EXPECT_NEAR(buffer.Seconds(), expected, 1.0 / RATE);
        EXPECT_EQ(buffer.Loopable, SoundSynth::IsLoop(recipe));
    }
}

TEST(SoundSynthTest, NamesMapToTheirFamilysRecipe)
{
    struct Case {
        const char* Clip;
        const char* Family;
        e_SoundRecipe Recipe;
    };
    // A trailing number is dropped along with its underscore, so arrow_fly_2 and SkeletonHit1 lose
    // theirs, but a name made only of digits, such as 42, stays whole. Names without a known
    // family fall back to Blip.
    const Case cases[] = {
        {"arrow_fly_2", "arrow_fly", e_SoundRecipe::Pluck},
        {"arrow_impact_3", "arrow_impact", e_SoundRecipe::Hit},
        {"SkeletonHit1", "SkeletonHit", e_SoundRecipe::Hit},
        {"gain_gold", "gain_gold", e_SoundRecipe::Coin},
        {"level_up", "level_up", e_SoundRecipe::Rise},
        {"boss_appear", "boss_appear", e_SoundRecipe::Rumble},
        {"ui_button", "ui_button", e_SoundRecipe::Click},
        {"music_menu", "music_menu", e_SoundRecipe::Music},
        {"buff_loop", "buff_loop", e_SoundRecipe::Hum},
        {"no_such_clip", "no_such_clip", e_SoundRecipe::Blip},
        {"42", "42", e_SoundRecipe::Blip},
        {"", "", e_SoundRecipe::Blip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Clip);
        EXPECT_EQ(SoundSynth::Family(c.Clip), c.Family);
        EXPECT_EQ(SoundSynth::RecipeFor(c.Clip), c.Recipe);
    }
}

TEST(SoundSynthTest, AnUnknownNameStillGetsAnAudibleBlip)
{
    // No length is given, so the recipe's default applies.
    const SoundBuffer buffer = SoundSynth(RATE).Render("made_up_sound");
    EXPECT_NEAR(buffer.Seconds(), SoundSynth::DefaultSeconds(e_SoundRecipe::Blip), 1.0 / RATE);
    EXPECT_GT(Peak(buffer), 0.05f);
}

TEST(SoundSynthTest, EffectLengthsAreKeptWithinLimits)
{
    struct Case {
        float Asked;
        double Seconds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, negative and NaN lengths mean "not given" and take the default. Real lengths are
    // limited: 0.001 s is raised to the minimum, 0.4 s is kept and 96 s is cut to the maximum.
    const Case cases[] = {
        {0.0f, SoundSynth::DefaultSeconds(e_SoundRecipe::Hit)},
        {-1.0f, SoundSynth::DefaultSeconds(e_SoundRecipe::Hit)},
        {nan, SoundSynth::DefaultSeconds(e_SoundRecipe::Hit)},
        {0.001f, SoundSynth::MIN_EFFECT_SECONDS},
        {0.4f, 0.4},
        {96.0f, SoundSynth::MAX_EFFECT_SECONDS},
    };
    const SoundSynth synth(RATE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        EXPECT_NEAR(synth.Render("critical_hit", c.Asked).Seconds(), c.Seconds, 1.0 / RATE);
    }
    // Music skips the effect limits altogether: asking for 128 s still gives the fixed loop
    // length.
    EXPECT_NEAR(synth.Render("music_gameplay", 128.0f).Seconds(), SoundSynth::MUSIC_LOOP_SECONDS, 1.0 / RATE)
        << "music is a short loop, whatever the clip's length";
}

TEST(SoundSynthTest, TheSameNameRendersTheSameAndVariantsDiffer)
{
    const SoundSynth synth(RATE);
    // Exact equality, so any variation in a sound must come from its name and not from state
    // carried between calls. The second check uses two names of one family at the same length, so
    // the number has to affect the samples.
    EXPECT_EQ(synth.Render("arrow_impact_1", 0.2f).Samples, synth.Render("arrow_impact_1", 0.2f).Samples);
    EXPECT_NE(synth.Render("arrow_impact_1", 0.2f).Samples, synth.Render("arrow_impact_2", 0.2f).Samples);
}

TEST(SoundSynthTest, LoopsJoinWithoutAClickAndEffectsEndQuietly)
{
    const SoundSynth synth(RATE);
    for (const char* loop : {"music_menu", "music_gameplay", "buff_loop"}) {
        SCOPED_TRACE(loop);
        // Binding to a member of the returned temporary keeps the whole buffer alive until the end
        // of the loop body. That would no longer hold if the samples came through a function
        // returning a reference.
        const std::vector<float>& s = synth.Render(loop).Samples;
        ASSERT_GT(s.size(), 2u);
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // When the clip repeats, the last sample is followed by the first, so that step is held to
        // the largest step inside the clip plus 1 percent: with a largest step of 0.2 the seam may
        // be up to 0.202.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f) << "the seam jumps more than any step";
    }
    for (const char* effect : {"explosion", "gain_gold", "arrow_fly_1", "ui_button", "camera_whoosh"}) {
        SCOPED_TRACE(effect);
        // An effect has to fade to under 1 percent of full scale by its last sample, or stopping
        // there would be heard as a click.
        EXPECT_LT(std::abs(synth.Render(effect).Samples.back()), 0.01f);
    }
}

} // namespace
