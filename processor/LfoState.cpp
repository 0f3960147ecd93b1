#include "LfoState.h"

#include "EffectWaveform.h"

#include <cmath>

namespace
{
constexpr int numLfoDivisions = 16;
constexpr int numLfoWaveforms = 7;

// Quarter notes per cycle, in LfoDivision order.
constexpr double lfoDivisionBeats[numLfoDivisions] = {
    4.0, 8.0 / 3.0, 2.0, 4.0 / 3.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0,
    0.25, 1.0 / 6.0, 0.125, 1.0 / 12.0, 0.0625, 1.0 / 24.0, 8.0, 16.0
};

// Host positions and parameters arrive from outside; a NaN must not stick in the state.
double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// floor (w) as a cycle number; saturates instead of overflowing on absurd host positions.
int64_t toCycleNumber (double w) noexcept
{
    constexpr double limit = 4.0e18;
    return (int64_t) juce::jlimit (-limit, limit, std::floor (w));
}

float randomLevel (juce::Random& random) noexcept
{
    return random.nextFloat() * 2.0f - 1.0f;
}

// S&H jumps once per cycle; Smooth Random glides from the previous end level to a fresh one.
void drawRandomSegment (LfoState& state, juce::Random& random) noexcept
{
    state.sampleHoldValue = randomLevel (random);
    state.smoothRandomFrom = state.smoothRandomTo;
    state.smoothRandomTo = randomLevel (random);
}

void restartFade (LfoState& state, float fadeSeconds) noexcept
{
    state.fadeGain = fadeSeconds > 0.0f ? 0.0 : 1.0;
}

float waveValue (const LfoState& state, int waveform, double t) noexcept
{
    switch (juce::jlimit (0, numLfoWaveforms - 1, waveform))
    {
        case 0:  return EffectMath::sineOfUnitCycle ((float) t);
        case 1:  return (float) (1.0 - 4.0 * std::abs (t - 0.5));
        case 2:  return (float) (2.0 * t - 1.0);
        case 3:  return (float) (1.0 - 2.0 * t);
        case 4:  return t < 0.5 ? 1.0f : -1.0f;
        case 5:  return state.sampleHoldValue;
        default:
        {
            // (1 - cos (pi t)) / 2 = sin^2 (pi t / 2): the fast quarter-cycle sine, exact at t = 0.
            const auto halfAngleSine = (double) EffectMath::sineOfQuarterCycle (0.25f * (float) t);
            const auto glide = halfAngleSine * halfAngleSine;
            return (float) (state.smoothRandomFrom + (state.smoothRandomTo - state.smoothRandomFrom) * glide);
        }
    }
}
} // namespace

double getLfoDivisionBeats (int division) noexcept
{
    return lfoDivisionBeats[juce::jlimit (0, numLfoDivisions - 1, division)];
}

float computeLfoSyncRateHz (double bpm, int division) noexcept
{
    return (float) (bpm / 60.0 / getLfoDivisionBeats (division));
}

void drawLfoRandomValues (LfoState& state, juce::Random& random) noexcept
{
    state.sampleHoldValue = randomLevel (random);
    state.smoothRandomFrom = randomLevel (random);
    state.smoothRandomTo = randomLevel (random);
    state.lastSyncCycle = -1;
}

float advanceLfoState (LfoState& state, const LfoSettings& settings, int numSamples,
                       const ModulationClock& clock, juce::Random& random) noexcept
{
    const double phaseOffset = finiteOr ((double) settings.phaseDegrees, 0.0) / 360.0;
    const float fadeSeconds = std::isfinite (settings.fadeSeconds) ? settings.fadeSeconds : 0.0f;
    const double sampleRate = clock.sampleRate;
    const double n = (double) numSamples;

    // A non-finite position is no position at all.
    const bool ppqValid = clock.ppqValid && std::isfinite (clock.ppqAtSubBlockStart);

    const bool risingEdge = settings.retrigger && ! state.retriggerWasOn;
    const bool restartRequested = (clock.transportRetrigger && settings.retrigger) || risingEdge;
    const bool tempoLocked = settings.sync && ppqValid && clock.playing;

    double w = 0.0;

    if (tempoLocked)
    {
        // Locking to the song is a restart: the fade and the random levels start afresh.
        if (restartRequested || ! state.syncWasOn)
        {
            state.syncWasOn = true;
            restartFade (state, fadeSeconds);
            drawLfoRandomValues (state, random);
        }

        const double cycles = (1.0 / getLfoDivisionBeats (settings.division)) * clock.ppqAtSubBlockStart;
        w = cycles + phaseOffset;

        const auto cycleNumber = toCycleNumber (w);

        if (cycleNumber != state.lastSyncCycle)
        {
            if (state.lastSyncCycle >= 0)
                drawRandomSegment (state, random);

            state.lastSyncCycle = cycleNumber;
        }

        state.phase = cycles - std::floor (cycles);
    }
    else
    {
        state.syncWasOn = false;

        if (restartRequested)
        {
            state.phase = 0.0;
            restartFade (state, fadeSeconds);
            drawLfoRandomValues (state, random);
        }

        w = phaseOffset + state.phase;
    }

    state.retriggerWasOn = settings.retrigger;
    const double t = w - std::floor (w);
    const float v = waveValue (state, settings.waveform, t);

    double gain = 1.0;

    if (fadeSeconds > 0.0f && state.fadeGain < 1.0)
    {
        // A stopped host that reports a position holds the fade, so it starts with the song.
        if (clock.playing || ! ppqValid)
            state.fadeGain = juce::jmin (1.0, state.fadeGain + n / ((double) fadeSeconds * sampleRate));

        gain = state.fadeGain;
    }

    const double offset = finiteOr ((double) settings.offset, 0.0);
    const double y = settings.unipolar ? juce::jlimit (0.0, 1.0, (v + 1.0) * 0.5 * gain + offset)
                                       : juce::jlimit (-1.0, 1.0, gain * v + offset);

    if (! tempoLocked)
    {
        const double rateHz = juce::jlimit (0.0001, 250.0, finiteOr ((double) settings.rateHz, 0.0001));
        const double advanced = state.phase + rateHz * n / sampleRate;

        if (std::floor (advanced) != std::floor (state.phase))
            drawRandomSegment (state, random);

        state.phase = advanced - std::floor (advanced);
    }

    return (float) juce::jlimit (-1.0, 1.0, y);
}
