#pragma once

#include "TempoDivisions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <limits>

// One Wander generator's running state: a random walk with a one-pole lag.
struct WanderState
{
    float smoothedValue = 0.0f;
    float targetValue = 0.0f;
    double samplesUntilStep = 0.0;
    bool retriggerWasOn = false;

    // The lag coefficient for the last (smooth, sub-block length, sample rate): it changes only
    // with them, so the exp is taken once per change rather than every sub-block.
    float lagSmooth = std::numeric_limits<float>::quiet_NaN();
    int lagNumSamples = -1;
    double lagSampleRate = std::numeric_limits<double>::quiet_NaN();
    double lagCoefficient = 0.0;
};

/** The Wander's settings for one sub-block: rate in Hz, the percentages scaled to 0..1 (offset -1..1). */
struct WanderSettings
{
    float rateHz = 0.08f;
    float feel = 0.5f;
    float smooth = 0.8f;
    float range = 1.0f;
    bool unipolar = true;
    bool retrigger = true;
    float offset = 0.0f;
};

namespace WanderTables
{
inline constexpr int numDivisions = 21;

// Quarter notes per step, in WanderDivision order.
inline constexpr double divisionBeats[numDivisions] = {
    0.0625, 1.0 / 24.0, 0.125, 1.0 / 12.0, 0.25, 1.0 / 6.0, 0.5, 1.0 / 3.0,
    1.0, 2.0 / 3.0, 2.0, 4.0 / 3.0, 4.0, 8.0 / 3.0,
    4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0
};
} // namespace WanderTables

/** Beats per step of a WanderDivision index (clamped to 0..20). Inline: the audio thread asks
    for it per Wander and sub-block. */
inline double getWanderDivisionBeats (int division) noexcept
{
    return lookUpDivisionBeats (WanderTables::divisionBeats, division);
}

/** bpm / 60 / beats of the division, in double precision, returned as float. */
inline float computeWanderSyncRateHz (double bpm, int division) noexcept
{
    return computeDivisionRateHz (bpm, getWanderDivisionBeats (division));
}

/** Advances one Wander over numSamples and returns its new value. */
float advanceWanderState (WanderState& state, const WanderSettings& settings, int numSamples,
                          double sampleRate, bool transportRetrigger, juce::Random& random) noexcept;

/** advanceWanderState for states[0..count) in order (so the random draws come in that order),
    writing each value to values[i]: one call per sub-block for the whole bank. */
void advanceWanderStates (WanderState* states, const WanderSettings* settings, float* values, int count,
                          int numSamples, double sampleRate, bool transportRetrigger, juce::Random& random) noexcept;

/** One sub-block of the input peak follower: fast rise, slower fall. */
inline float advanceInputEnvelope (float level, float peak) noexcept
{
    // A NaN peak (broken input) counts as silence rather than poisoning the follower.
    const float safePeak = std::isnan (peak) ? 0.0f : peak;
    const float coefficient = safePeak > level ? 0.45f : 0.08f;
    return level + (juce::jlimit (0.0f, 1.0f, safePeak) - level) * coefficient;
}

/** The largest magnitude in samples [startSample, startSample + numSamples) of every channel, or
    NaN when one of them is NaN (the envelope then counts the sub-block as silence); 0 for a buffer
    marked cleared. On the bit patterns, where non-negative floats order as their bits do and NaNs
    above infinity, so the loop vectorises and needs no call into the vector library. */
inline float findPeakMagnitude (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    int32_t peakBits = 0;

    if (! buffer.hasBeenCleared())
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel, startSample);

            for (int i = 0; i < numSamples; ++i)
            {
                int32_t bits;
                std::memcpy (&bits, samples + i, sizeof (bits));
                peakBits = std::max (peakBits, bits & 0x7FFFFFFF);
            }
        }
    }

    float peak;
    std::memcpy (&peak, &peakBits, sizeof (peak));
    return peak;
}
