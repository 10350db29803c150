#pragma once
// Makes the desktop's sounds without sound files: each clip name of the game's audio table maps,
// through a table, to one of a few recipes (a plucked shot, a noise hit, a coin blip, a rising or
// falling chirp, a low rumble, an explosion, a button click, a whoosh, a quiet music loop, a hum),
// and the recipe is rendered into a mono buffer. Numbered variants ("arrow_fly_2", "SkeletonHit1")
// share their family's recipe but get their own pitch and noise, and unknown names get a short
// blip. Pure and deterministic (the same name renders the same samples); the SoundPlayer renders
// every clip once at start, on the main thread.

#include "app/desktop/sound/SoundBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::App::Desktop {

enum class e_SoundRecipe : int32_t {
    Blip = 0, // the default
    Pluck,
    Hit,
    Coin,
    Rise,
    Fall,
    Rumble,
    Explosion,
    Click,
    Whoosh,
    Music,
    Hum,
};

class SoundSynth {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    // Effects never run longer than this, whatever length the clip table gives.
    static constexpr float MAX_EFFECT_SECONDS = 3.0f;
    static constexpr float MIN_EFFECT_SECONDS = 0.03f;
    // Music and hums are short loops repeated for as long as their source plays.
    static constexpr float MUSIC_LOOP_SECONDS = 4.0f;
    static constexpr float HUM_LOOP_SECONDS = 2.0f;

    // Rates below 8000 Hz are raised to it.
    explicit SoundSynth(int sampleRate = DEFAULT_SAMPLE_RATE);

    int SampleRate() const { return m_SampleRate; }

    // The recipe of a clip name: its family (the name without a trailing number) looked up in the
    // table; Blip when the table has no entry.
    static e_SoundRecipe RecipeFor(std::string_view clip);
    // The name without its variant number: "arrow_fly_2" -> "arrow_fly", "SkeletonHit1" ->
    // "SkeletonHit"; a name that is only digits stays as it is.
    static std::string_view Family(std::string_view clip);

    // lengthSeconds: the clip's length from the clip table (0 or less: the recipe's own length);
    // effects are clamped to [MIN_EFFECT_SECONDS, MAX_EFFECT_SECONDS], loops keep their loop length.
    SoundBuffer Render(std::string_view clip, float lengthSeconds = 0.0f) const;
    SoundBuffer Render(e_SoundRecipe recipe, float lengthSeconds, uint32_t seed) const;

    // The recipe's length when the clip table gives none.
    static float DefaultSeconds(e_SoundRecipe recipe);
    static bool IsLoop(e_SoundRecipe recipe) { return recipe == e_SoundRecipe::Music || recipe == e_SoundRecipe::Hum; }

private:
    int m_SampleRate;
};

} // namespace Kav::App::Desktop
