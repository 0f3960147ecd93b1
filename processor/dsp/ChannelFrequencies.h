#pragma once

#include "FastMath.h"

#include <algorithm>

// Each channel's oscillator frequency: the stereo spread's ratios, the clamp to the stage's
// range, and the phase increments of a run whose frequency and spread ramp.

/** The two channels' frequency ratios for a spread in cents: left s/2 cents down, right s/2 up. */
struct SpreadRatioCache
{
    float lastSpreadCents = -1.0f;
    float lowerRatio = 1.0f;
    float upperRatio = 1.0f;

    void update (float spreadCents) noexcept
    {
        if (! (spreadCents == lastSpreadCents))
        {
            lastSpreadCents = spreadCents;
            // Per sample while the spread ramps, hence the fast exponentials (both from one polynomial).
            // The exponent in float as the formula has it; see centsToRatio.
            EffectMath::exp2PairFast (static_cast<double> (0.5f * spreadCents / 1200.0f), lowerRatio, upperRatio);
        }
    }

    /** update() for each spread of a ramping run, the ratios written per sample, as a loop the
        compiler vectorises. For spreads within +-1200 cents (the stages clamp theirs to 0..100)
        the ratios are exactly update()'s; the cache ends as if the last spread had been set. */
    void updateRun (const float* spreadCents, int count, float* lowerRatios, float* upperRatios) noexcept
    {
        if (count <= 0)
            return;

        for (int i = 0; i < count; ++i)
        {
            const auto parts = EffectMath::expPartsOfSmall (static_cast<double> (0.5f * spreadCents[i] / 1200.0f) * 0.6931471805599453);
            lowerRatios[i] = static_cast<float> (parts.even - parts.odd);
            upperRatios[i] = static_cast<float> (parts.even + parts.odd);
        }

        lastSpreadCents = spreadCents[count - 1];
        lowerRatio = lowerRatios[count - 1];
        upperRatio = upperRatios[count - 1];
    }
};

/** A channel's oscillator frequency, kept within [minimumHz, maximumHz] (a NaN gives maximumHz). */
inline float clampChannelFrequency (float channelHz, float minimumHz, float maximumHz) noexcept
{
    return channelHz < minimumHz ? minimumHz : std::min (maximumHz, channelHz);
}

/** The channels' phase increments over a run whose frequency and spread ramp, sample by sample:
    frequency x ratio x the channel's spread ratio, clamped, over the sample rate. The divisions
    run in a loop of their own, where they pipeline instead of each holding up its sample. */
inline void computeRampedIncrements (const float* frequencies, const float* spreadCents, int count, int numChannels,
                                     float ratio, float minimumHz, float maximumHz, double sampleRate,
                                     SpreadRatioCache& spread, double* const* increments) noexcept
{
    constexpr int maximumRun = 16;
    float spreadRatios[2][maximumRun];
    float channelHz[2][maximumRun];
    count = std::min (count, maximumRun);
    spread.updateRun (spreadCents, count, spreadRatios[0], spreadRatios[1]);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        for (int i = 0; i < count; ++i)
            channelHz[channel][i] = clampChannelFrequency (frequencies[i] * ratio * spreadRatios[channel][i], minimumHz, maximumHz);

        for (int i = 0; i < count; ++i)
            increments[channel][i] = static_cast<double> (channelHz[channel][i]) / sampleRate;
    }
}
