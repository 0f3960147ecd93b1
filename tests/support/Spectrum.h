#pragma once

#include <cmath>
#include <vector>

// Amplitude of one frequency in a signal, Hann-windowed, normalised so a full-period sine of
// amplitude A reads about A. Enough to tell sidebands from suppressed tones in the tests.
namespace Spectrum
{
inline double toneAmplitude (const float* samples, int numSamples, double frequency, double sampleRate)
{
    const double twoPi = 6.283185307179586;
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (twoPi * i / (numSamples - 1));
        const double phase = twoPi * frequency * i / sampleRate;
        re += window * samples[i] * std::cos (phase);
        im -= window * samples[i] * std::sin (phase);
        windowSum += window;
    }

    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}
} // namespace Spectrum
