/*
 * Computes short mono sounds from clip names alone. A name gives a family, which picks the recipe,
 * and a hash, which seeds the pitch, the noise and the choice of melody. Render settles the length
 * and hands all this to a Renderer, which makes the samples one by one in order, since its noise,
 * filters and phase carry over from each sample to the next. Effects fade out at their end, while
 * loops are built to repeat and so keep a fixed length.
 */
#include "app/desktop/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

namespace Kav::App::Desktop {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr int MIN_SAMPLE_RATE = 8000;
// Effects end with a short fade so that a cut never clicks.
constexpr double END_FADE_SECONDS = 0.005;

struct RecipeEntry {
    std::string_view Family;
    e_SoundRecipe Recipe;
};

// The clip families of the game's audio table; anything else is a blip.
constexpr std::array RECIPES = {
    RecipeEntry{"music_menu", e_SoundRecipe::Music},
    RecipeEntry{"music_gameplay", e_SoundRecipe::Music},
    RecipeEntry{"ui_button", e_SoundRecipe::Click},
    RecipeEntry{"ui_panel_button", e_SoundRecipe::Click},
    RecipeEntry{"menu_intro", e_SoundRecipe::Rise},
    RecipeEntry{"claim_reward", e_SoundRecipe::Coin},
    RecipeEntry{"level_up", e_SoundRecipe::Rise},
    RecipeEntry{"gain_gold", e_SoundRecipe::Coin},
    RecipeEntry{"quest_complete", e_SoundRecipe::Coin},
    RecipeEntry{"wave_start", e_SoundRecipe::Rumble},
    RecipeEntry{"camera_whoosh", e_SoundRecipe::Whoosh},
    RecipeEntry{"tower_destroyed", e_SoundRecipe::Explosion},
    RecipeEntry{"buff_activate", e_SoundRecipe::Rise},
    RecipeEntry{"buff_deactivate", e_SoundRecipe::Fall},
    RecipeEntry{"buff_loop", e_SoundRecipe::Hum},
    RecipeEntry{"skill_ready", e_SoundRecipe::Blip},
    RecipeEntry{"frozen_arrow", e_SoundRecipe::Pluck},
    RecipeEntry{"enemy_frozen", e_SoundRecipe::Fall},
    RecipeEntry{"pushback", e_SoundRecipe::Whoosh},
    RecipeEntry{"explosion", e_SoundRecipe::Explosion},
    RecipeEntry{"crit_explosion", e_SoundRecipe::Explosion},
    RecipeEntry{"critical_hit", e_SoundRecipe::Hit},
    RecipeEntry{"magic_attack", e_SoundRecipe::Rise},
    RecipeEntry{"life_steal", e_SoundRecipe::Fall},
    RecipeEntry{"boss_appear", e_SoundRecipe::Rumble},
    RecipeEntry{"skill_equip", e_SoundRecipe::Click},
    RecipeEntry{"skill_unequip", e_SoundRecipe::Click},
    RecipeEntry{"boss_defeat", e_SoundRecipe::Rise},
    RecipeEntry{"boss_stomp", e_SoundRecipe::Rumble},
    RecipeEntry{"arrow_fly", e_SoundRecipe::Pluck},
    RecipeEntry{"bow_draw", e_SoundRecipe::Whoosh},
    RecipeEntry{"arrow_impact", e_SoundRecipe::Hit},
    RecipeEntry{"shell_casing", e_SoundRecipe::Click},
    RecipeEntry{"tower_damaged", e_SoundRecipe::Hit},
    RecipeEntry{"SkeletonHit", e_SoundRecipe::Hit},
    RecipeEntry{"HellDogHit", e_SoundRecipe::Hit},
    RecipeEntry{"SpiderHit", e_SoundRecipe::Hit},
    RecipeEntry{"BossHit", e_SoundRecipe::Hit},
};

// The cast keeps bytes above 127 from being sign-extended, so the hash does not depend on whether
// char is signed. The hash is taken over the full name, variant number included.
uint32_t NameSeed(std::string_view name)
{
    uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash == 0 ? 1u : hash;
}

// White noise from xorshift32, the same for the same seed.
class Noise {
public:
    // Xorshift can never leave the state 0, so a zero seed is swapped for a fixed non-zero one.
    explicit Noise(uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // Dividing by 2^31 brings the state into 0 to 2, and the subtraction centres it: a state
        // of 2147483648 gives 0.
        return static_cast<float>(m_State) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_State;
};

// A one-pole low-pass; alpha in (0, 1], higher is brighter.
class LowPass {
public:
    float Step(float in, float alpha)
    {
        // Moves the held value toward the input by the share alpha: from 0, with alpha 0.35 and a
        // steady input of 1, it goes to 0.35 and then 0.5775.
        m_Value += alpha * (in - m_Value);
        return m_Value;
    }

private:
    float m_Value = 0.0f;
};

// Variants of one family sound a little apart: a factor from 0.92 to 1.08.
double Detune(uint32_t seed) { return 0.92 + 0.16 * static_cast<double>(seed % 1000u) / 999.0; }

// A linear ramp from 0 to 1, so that a sound does not start with a click. A length of 0 or less
// gives full level at once.
double Attack(double t, double seconds) { return seconds > 0.0 ? std::min(1.0, t / seconds) : 1.0; }

// The first two terms of a square wave's series: brighter than a sine, with a peak of about 0.94.
double SoftSquare(double phase) { return std::sin(phase) + std::sin(3.0 * phase) / 3.0; }

// One cycle per 2 pi: phase 0 gives 1, pi/2 gives 0 and pi gives -1. The phase must not be
// negative, because fmod keeps the sign and the result would leave the range -1 to 1.
double Triangle(double phase)
{
    const double x = std::fmod(phase / TWO_PI, 1.0);
    return 4.0 * std::abs(x - 0.5) - 1.0;
}

// Good for one Render call: a second one would go on from the noise, filter and phase state the
// first left behind.
class Renderer {
public:
    // The count is at least 1, so the division by it in Render is always defined. For example, 0.3
    // s at 48000 Hz gives 14400 samples.
    Renderer(int rate, double seconds, uint32_t seed)
        : m_Rate(rate), m_Seconds(seconds), m_Seed(seed), m_Noise(seed),
          m_Count(static_cast<std::size_t>(std::max(1.0, std::round(seconds * rate))))
    {
    }

    SoundBuffer Render(e_SoundRecipe recipe)
    {
        SoundBuffer buffer;
        buffer.SampleRate = m_Rate;
        buffer.Loopable = SoundSynth::IsLoop(recipe);
        buffer.Samples.resize(m_Count);
        for (std::size_t i = 0; i < m_Count; ++i) {
            // t is the time in seconds and sets pitch and attack. u is the share of the clip
            // already played, from 0 to just below 1, so decays written in u stretch with the
            // clip's length.
            const double t = static_cast<double>(i) / m_Rate;
            const double u = static_cast<double>(i) / static_cast<double>(m_Count);
            double value = Sample(recipe, t, u);
            // Loops skip the fade, since the dip would be heard at each repeat. At 48000 Hz it
            // covers 240 samples: 120 before the end the factor is 0.5, and the last sample gets
            // 1/240.
            if (!buffer.Loopable)
                value *= std::min(1.0, static_cast<double>(m_Count - i) / (END_FADE_SECONDS * m_Rate));
            // Noise and tone are added up and may pass full scale together, so the sum is limited
            // here.
            buffer.Samples[i] = static_cast<float>(std::clamp(value, -1.0, 1.0));
        }
        return buffer;
    }

private:
    // A sine whose frequency changes over the clip, integrated so it does not jump.
    double Sweep(double from, double to, double u)
    {
        // The frequency moves by equal ratios, not equal steps: from 350 to 1400 Hz it passes 700
        // halfway. Both ends must be above 0. Each call advances m_Phase, so it is called once per
        // sample.
        const double frequency = from * std::pow(to / from, u);
        m_Phase += TWO_PI * frequency / m_Rate;
        return std::sin(m_Phase);
    }

    double Sample(e_SoundRecipe recipe, double t, double u)
    {
        const double detune = Detune(m_Seed);
        switch (recipe) {
        case e_SoundRecipe::Pluck: {
            const double f = 660.0 * detune;
            double tone = 0.0;
            // Four harmonics, the higher ones quieter and quicker to fade: the first falls as
            // exp(-6u), the fourth as exp(-15u), so the tone grows duller as it rings.
            for (int k = 1; k <= 4; ++k)
                tone += std::sin(TWO_PI * f * k * t) * std::exp(-u * (3.0 + 3.0 * k)) / k;
            const double pick = t < 0.008 ? m_Noise.Next() * (1.0 - t / 0.008) * 0.5 : 0.0;
            return 0.4 * Attack(t, 0.002) * tone + 0.2 * pick;
        }
        case e_SoundRecipe::Hit: {
            const double noise = m_Low.Step(m_Noise.Next(), 0.35f) * std::exp(-6.0 * u);
            const double thump = std::sin(TWO_PI * 140.0 * detune * t) * std::exp(-8.0 * u);
            return Attack(t, 0.001) * (0.9 * noise + 0.4 * thump);
        }
        case e_SoundRecipe::Coin: {
            // The pitch jumps from 988 to 1319 Hz at 35% of the clip. Summing the phase, rather
            // than computing it from t, keeps the wave continuous across the jump.
            const double f = (u < 0.35 ? 988.0 : 1319.0) * detune;
            m_Phase += TWO_PI * f / m_Rate;
            return 0.28 * Attack(t, 0.002) * std::exp(-3.0 * u) * SoftSquare(m_Phase);
        }
        case e_SoundRecipe::Rise:
            // u stays below 1, so the sine under the root is not negative.
            return 0.4 * Attack(t, 0.01) * std::sqrt(std::sin(std::numbers::pi * u)) *
                   Sweep(350.0 * detune, 1400.0 * detune, u);
        case e_SoundRecipe::Fall:
            return 0.4 * Attack(t, 0.01) * std::pow(1.0 - u, 0.7) * Sweep(1100.0 * detune, 280.0 * detune, u);
        case e_SoundRecipe::Rumble: {
            const double low = std::sin(TWO_PI * 55.0 * detune * t) + 0.5 * std::sin(TWO_PI * 82.0 * detune * t);
            const double noise = 3.0 * m_Low.Step(m_Noise.Next(), 0.05f);
            return 0.35 * Attack(t, 0.05) * std::pow(1.0 - u, 1.5) * (low + noise);
        }
        case e_SoundRecipe::Explosion: {
            // Alpha falls from 0.5 toward 0.05, so the noise starts bright and darkens into the
            // boom.
            const float alpha = static_cast<float>(0.5 - 0.45 * u);
            const double noise = m_Low.Step(m_Noise.Next(), alpha);
            const double boom = Sweep(140.0 * detune, 40.0 * detune, u);
            return Attack(t, 0.002) * std::exp(-4.0 * u) * (0.9 * noise + 0.4 * boom);
        }
        case e_SoundRecipe::Click: {
            // These decays run in seconds, not in u, so a longer clip adds near silence instead of
            // a longer tick.
            const double tick = std::sin(TWO_PI * 1800.0 * detune * t) * std::exp(-t / 0.008);
            const double snap = m_Noise.Next() * std::exp(-t / 0.002) * 0.5;
            return 0.35 * (tick + snap);
        }
        case e_SoundRecipe::Whoosh: {
            // The difference of two low-passes leaves a band that opens up as the clip goes on.
            const float low = m_Low.Step(m_Noise.Next(), static_cast<float>(0.05 + 0.25 * u));
            // This filter is fed the first one's output, so their difference drops the lowest part
            // of the noise.
            const float lower = m_Lower.Step(low, 0.02f);
            const double shape = std::sin(std::numbers::pi * u);
            return 1.2 * shape * shape * (low - lower);
        }
        case e_SoundRecipe::Music: return MusicSample(t);
        // There is no detune here, because it would break the whole cycles: in a 2 s loop the
        // tones run 440 and 444 times. Together they beat twice a second.
        case e_SoundRecipe::Hum:
            // Whole cycles in the loop, so it repeats without a seam.
            return 0.06 * (std::sin(TWO_PI * 220.0 * t) + std::sin(TWO_PI * 222.0 * t));
        // Leaves the switch for the blip below it, which also serves a value outside the enum.
        case e_SoundRecipe::Blip: break;
        }
        const double f = 880.0 * detune;
        return 0.35 * Attack(t, 0.003) * std::exp(-4.0 * u) * std::sin(TWO_PI * f * t);
    }

    // A quiet arpeggio over a bass note, eight notes per loop; each note fades to 0 before the
    // next starts, and the bass has whole cycles in the loop, so the loop has no seam.
    double MusicSample(double t)
    {
        static constexpr std::array<std::array<double, 8>, 2> NOTES = {{
            {220.0, 261.63, 329.63, 392.0, 329.63, 261.63, 196.0, 246.94},
            {196.0, 246.94, 293.66, 392.0, 293.66, 246.94, 220.0, 261.63},
        }};
        // An even seed takes the first row of notes, an odd one the second.
        const auto& notes = NOTES[m_Seed % NOTES.size()];
        const double noteSeconds = m_Seconds / static_cast<double>(notes.size());
        // In a 4 s loop a note lasts 0.5 s, so t = 1.3 falls in note 2, 0.3 s in, where fade is
        // 0.4 and its square 0.16. The min keeps a quotient rounded up to 8 inside the row.
        const std::size_t note = std::min(notes.size() - 1, static_cast<std::size_t>(t / noteSeconds));
        const double inNote = t - static_cast<double>(note) * noteSeconds;
        const double fade = 1.0 - inNote / noteSeconds;
        const double envelope = Attack(inNote, 0.02) * fade * fade;
        const double lead = Triangle(TWO_PI * notes[note] * inNote) * envelope;
        const double bass = std::sin(TWO_PI * 110.0 * t);
        return 0.08 * lead + 0.04 * bass;
    }

    int m_Rate;
    double m_Seconds;
    uint32_t m_Seed;
    Noise m_Noise;
    LowPass m_Low;
    LowPass m_Lower;
    // In radians, and summed over the samples by Sweep and the Coin recipe.
    double m_Phase = 0.0;
    std::size_t m_Count;
};

} // namespace

SoundSynth::SoundSynth(int sampleRate) : m_SampleRate(std::max(sampleRate, MIN_SAMPLE_RATE)) {}

// Drops the trailing digits and then at most one underscore. The result is empty only for an empty
// name: "_7" gives "_", because the underscore goes only when something stands before it. The view
// points into clip's characters and must not outlive them.
std::string_view SoundSynth::Family(std::string_view clip)
{
    std::size_t end = clip.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(clip[end - 1])))
        --end;
    if (end == 0 || end == clip.size())
        return clip;
    if (clip[end - 1] == '_' && end > 1)
        --end;
    return clip.substr(0, end);
}

// The family has to match an entry exactly, upper and lower case included.
e_SoundRecipe SoundSynth::RecipeFor(std::string_view clip)
{
    const std::string_view family = Family(clip);
    for (const RecipeEntry& entry : RECIPES)
        if (entry.Family == family)
            return entry.Recipe;
    return e_SoundRecipe::Blip;
}

float SoundSynth::DefaultSeconds(e_SoundRecipe recipe)
{
    switch (recipe) {
    case e_SoundRecipe::Pluck: return 0.3f;
    case e_SoundRecipe::Hit: return 0.25f;
    case e_SoundRecipe::Coin: return 0.35f;
    case e_SoundRecipe::Rise:
    case e_SoundRecipe::Fall: return 0.5f;
    case e_SoundRecipe::Rumble: return 1.2f;
    case e_SoundRecipe::Explosion: return 1.0f;
    case e_SoundRecipe::Click: return 0.08f;
    case e_SoundRecipe::Whoosh: return 0.6f;
    // The loop recipes' frequencies fit whole cycles into these two lengths, so a new length must
    // keep that or the repeat will click.
    case e_SoundRecipe::Music: return MUSIC_LOOP_SECONDS;
    case e_SoundRecipe::Hum: return HUM_LOOP_SECONDS;
    case e_SoundRecipe::Blip: break;
    }
    return 0.15f;
}

SoundBuffer SoundSynth::Render(std::string_view clip, float lengthSeconds) const
{
    // The seed comes from the full name, not the family, which is what sets numbered variants
    // apart.
    return Render(RecipeFor(clip), lengthSeconds, NameSeed(clip));
}

SoundBuffer SoundSynth::Render(e_SoundRecipe recipe, float lengthSeconds, uint32_t seed) const
{
    double seconds = DefaultSeconds(recipe);
    // A length that is zero, negative, infinite or not a number leaves the recipe's own. An effect
    // given as 10 s is cut to 3 s, and one of 0.01 s is raised to 0.03 s.
    if (!IsLoop(recipe) && lengthSeconds > 0.0f && std::isfinite(lengthSeconds))
        seconds = std::clamp(lengthSeconds, MIN_EFFECT_SECONDS, MAX_EFFECT_SECONDS);
    return Renderer(m_SampleRate, seconds, seed).Render(recipe);
}

} // namespace Kav::App::Desktop
