#pragma once
// One rendered clip: mono samples in [-1, 1] at a sample rate, and whether its end joins its start
// without a click (music and hums are made to loop). Made once by SoundSynth and then shared,
// read-only, by the mixer's voices on the audio thread.

#include <cstddef>
#include <vector>

namespace Kav::App::Desktop {

struct SoundBuffer {
    int SampleRate = 0;
    std::vector<float> Samples;
    bool Loopable = false;

    double Seconds() const
    {
        return SampleRate > 0 ? static_cast<double>(Samples.size()) / SampleRate : 0.0;
    }
};

} // namespace Kav::App::Desktop
