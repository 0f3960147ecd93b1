#include "LfoState.h"
#include "FastMath.h"
#include "VectorClones.h"

#include <cmath>

namespace
{
constexpr int numLfoWaveforms = 7;

// Cycles per quarter note; the quotients are the same ones division would give at run time.
constexpr auto makeCyclesPerBeat() noexcept
{
    std::array<double, LfoTables::numDivisions> cycles {};

    for (size_t i = 0; i < cycles.size(); ++i)
        cycles[i] = 1.0 / LfoTables::divisionBeats[i];

    return cycles;
}

constexpr auto cyclesPerBeat = makeCyclesPerBeat();

// Host positions and parameters arrive from outside; a NaN must not stick in the state.
inline double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// std::floor for a phase, which nearly always sits in (0, 2): there it is a compare. Zero goes
// to the library so that floor (-0.0) keeps its sign and x - floor (x) stays +0.0.
inline double floorOfPhase (double x) noexcept
{
    if (x > 0.0 && x < 1.0)
        return 0.0;

    if (x >= 1.0 && x < 2.0)
        return 1.0;

    return std::floor (x);
}

// floor (w) as a cycle number; saturates instead of overflowing on absurd host positions.
inline int64_t toCycleNumber (double w) noexcept
{
    constexpr double limit = 4.0e18;
    return (int64_t) juce::jlimit (-limit, limit, std::floor (w));
}

inline float randomLevel (juce::Random& random) noexcept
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

inline void restartFade (LfoState& state, float fadeSeconds) noexcept
{
    state.fadeGain = fadeSeconds > 0.0f ? 0.0 : 1.0;
}

inline float waveValue (const LfoState& state, int waveform, double t) noexcept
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

// One LFO's sub-block; inlined into both entry points so the bank loop pays no call per LFO.
inline float advanceOne (LfoState& state, const LfoSettings& settings, int numSamples,
                         const ModulationClock& clock, juce::Random& random) noexcept
{
    const double phaseOffset = finiteOr ((double) settings.phaseDegrees, 0.0) / 360.0;
    const float fadeSeconds = std::isfinite (settings.fadeSeconds) ? settings.fadeSeconds : 0.0f;
    const double n = (double) numSamples;

    // A non-finite position is no position at all.
    const bool ppqValid = clock.ppqValid && std::isfinite (clock.ppqAtSubBlockStart);

    const bool restartRequested = settings.retrigger && (clock.transportRetrigger || ! state.retriggerWasOn);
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

        const double cycles = cyclesPerBeat[(size_t) juce::jlimit (0, LfoTables::numDivisions - 1, settings.division)]
                              * clock.ppqAtSubBlockStart;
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
    const double t = w - floorOfPhase (w);
    const float v = waveValue (state, settings.waveform, t);

    double gain = 1.0;

    if (fadeSeconds > 0.0f && state.fadeGain < 1.0)
    {
        // A stopped host that reports a position holds the fade, so it starts with the song.
        if (clock.playing || ! ppqValid)
            state.fadeGain = juce::jmin (1.0, state.fadeGain + n / ((double) fadeSeconds * clock.sampleRate));

        gain = state.fadeGain;
    }

    const double offset = finiteOr ((double) settings.offset, 0.0);

    // Both clamps already keep y within [-1, 1] (or NaN), so no further limit is needed.
    const double y = settings.unipolar ? juce::jlimit (0.0, 1.0, (v + 1.0) * 0.5 * gain + offset)
                                       : juce::jlimit (-1.0, 1.0, gain * v + offset);

    if (! tempoLocked)
    {
        const double rateHz = juce::jlimit (0.0001, 250.0, finiteOr ((double) settings.rateHz, 0.0001));
        const double advanced = state.phase + rateHz * n / clock.sampleRate;
        const double advancedFloor = floorOfPhase (advanced);

        if (advancedFloor != floorOfPhase (state.phase))
            drawRandomSegment (state, random);

        state.phase = advanced - advancedFloor;
    }

    return (float) y;
}
} // namespace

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
    return advanceOne (state, settings, numSamples, clock, random);
}

BRIMVALE_VECTOR_CLONES
void advanceLfoStates (LfoState* states, const LfoSettings* settings, float* values, int count, int numSamples,
                       const ModulationClock& clock, juce::Random& random) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = advanceOne (states[i], settings[i], numSamples, clock, random);
}
