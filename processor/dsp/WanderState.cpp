#include "WanderState.h"
#include "VectorClones.h"

#include <cmath>

namespace
{
// Parameters arrive from outside; a NaN must not stick in the walk.
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// One Wander's sub-block; inlined into both entry points so the bank loop pays no call per Wander.
inline float advanceOne (WanderState& state, const WanderSettings& settings, int numSamples,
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
} // namespace

float advanceWanderState (WanderState& state, const WanderSettings& settings, int numSamples,
                          double sampleRate, bool transportRetrigger, juce::Random& random) noexcept
{
    return advanceOne (state, settings, numSamples, sampleRate, transportRetrigger, random);
}

BRIMVALE_VECTOR_CLONES
void advanceWanderStates (WanderState* states, const WanderSettings* settings, float* values, int count,
                          int numSamples, double sampleRate, bool transportRetrigger, juce::Random& random) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = advanceOne (states[i], settings[i], numSamples, sampleRate, transportRetrigger, random);
}
