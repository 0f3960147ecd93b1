#include "WanderState.h"

#include <cmath>

namespace
{
constexpr int numWanderDivisions = 21;

// Quarter notes per step, in WanderDivision order.
constexpr double wanderDivisionBeats[numWanderDivisions] = {
    0.0625, 1.0 / 24.0, 0.125, 1.0 / 12.0, 0.25, 1.0 / 6.0, 0.5, 1.0 / 3.0,
    1.0, 2.0 / 3.0, 2.0, 4.0 / 3.0, 4.0, 8.0 / 3.0,
    4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0
};

// Parameters arrive from outside; a NaN must not stick in the walk.
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

double getWanderDivisionBeats (int division) noexcept
{
    return wanderDivisionBeats[juce::jlimit (0, numWanderDivisions - 1, division)];
}

float computeWanderSyncRateHz (double bpm, int division) noexcept
{
    return (float) (bpm / 60.0 / getWanderDivisionBeats (division));
}

float advanceWanderState (WanderState& state, const WanderSettings& settings, int numSamples,
                          double sampleRate, bool transportRetrigger, juce::Random& random) noexcept
{
    const bool risingEdge = settings.retrigger && ! state.retriggerWasOn;

    // A restart centres the walk and takes the first step in this very sub-block.
    if ((transportRetrigger && settings.retrigger) || risingEdge)
    {
        state.smoothedValue = 0.0f;
        state.targetValue = 0.0f;
        state.samplesUntilStep = 0.0;
    }

    state.retriggerWasOn = settings.retrigger;

    const double rateHz = juce::jlimit (0.00005, 250.0, (double) finiteOr (settings.rateHz, 0.00005f));
    // At least one sample apart, so a broken sample rate cannot spin the step loop forever.
    const double stepInterval = juce::jmax (1.0, sampleRate / rateHz);
    const float feel = juce::jlimit (0.0f, 1.0f, finiteOr (settings.feel, 0.0f));

    state.samplesUntilStep -= (double) numSamples;

    while (state.samplesUntilStep <= 0.0)
    {
        const float u = random.nextFloat();
        state.targetValue = juce::jlimit (-1.0f, 1.0f, state.targetValue + (2.0f * u - 1.0f) * feel * 1.5f);
        state.samplesUntilStep += stepInterval;
    }

    const float smoothAmount = juce::jlimit (0.0f, 1.0f, finiteOr (settings.smooth, 0.0f));

    if (! (smoothAmount == state.lagSmooth && numSamples == state.lagNumSamples && sampleRate == state.lagSampleRate))
    {
        const double smooth = (double) smoothAmount;
        const double tau = 2.5 * smooth * smooth + 0.001;
        state.lagCoefficient = std::exp (-(double) numSamples / (tau * sampleRate));
        state.lagSmooth = smoothAmount;
        state.lagNumSamples = numSamples;
        state.lagSampleRate = sampleRate;
    }

    const double k = state.lagCoefficient;
    state.smoothedValue += (float) ((state.targetValue - state.smoothedValue) * (1.0 - k));

    const float range = juce::jlimit (0.0f, 1.0f, finiteOr (settings.range, 0.0f));
    const float offset = finiteOr (settings.offset, 0.0f);

    if (settings.unipolar)
        return juce::jlimit (0.0f, 1.0f, (state.smoothedValue + 1.0f) * 0.5f * range + offset);

    return juce::jlimit (-1.0f, 1.0f, state.smoothedValue * range + offset);
}

float advanceInputEnvelope (float level, float peak) noexcept
{
    // A NaN peak (broken input) counts as silence rather than poisoning the follower.
    const float safePeak = std::isnan (peak) ? 0.0f : peak;
    const float coefficient = safePeak > level ? 0.45f : 0.08f;
    return level + (juce::jlimit (0.0f, 1.0f, safePeak) - level) * coefficient;
}
