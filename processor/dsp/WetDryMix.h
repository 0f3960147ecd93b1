#pragma once

#include "FastMath.h"

#include <algorithm>
#include <cmath>

// The stages' output: the equal-power wet and dry gains and the run that applies them after
// the stereo width.

/** Equal-power wet gain sin (mix pi/2), mix clamped to 0..1 (NaN counts as 0). */
inline float getEqualPowerWetGain (float mix) noexcept
{
    const auto m = mix > 0.0f ? std::min (mix, 1.0f) : 0.0f;
    return std::sin (m * EffectMath::halfPi);
}

/** Equal-power dry gain cos (mix pi/2), mix clamped to 0..1 (NaN counts as 0). */
inline float getEqualPowerDryGain (float mix) noexcept
{
    const auto m = mix > 0.0f ? std::min (mix, 1.0f) : 0.0f;
    return std::cos (m * EffectMath::halfPi);
}

/** The stages' output for a run: mid/side width on a stereo wet pair, then the equal-power mix of
    wet and dry into the audio, samples [start, start + count) of each channel. */
inline void mixWetRun (float* const* wet, float* const* audio, int start, int numChannels, int count,
                       float width, float wetGain, float dryGain) noexcept
{
    if (numChannels == 2)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto mid = (wet[0][i] + wet[1][i]) * 0.5f;
            const auto side = (wet[0][i] - wet[1][i]) * 0.5f * width;
            wet[0][i] = mid + side;
            wet[1][i] = mid - side;
        }
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = audio[channel] + start;

        for (int i = 0; i < count; ++i)
            samples[i] = wetGain * wet[channel][i] + dryGain * samples[i];
    }
}
