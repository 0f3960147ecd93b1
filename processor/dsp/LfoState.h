#pragma once

#include "TempoDivisions.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// One LFO's running state; see advanceLfoState for how a sub-block moves it.
struct LfoState
{
    double phase = 0.0;
    float sampleHoldValue = 0.0f;
    float smoothRandomFrom = 0.0f;
    float smoothRandomTo = 0.0f;
    double fadeGain = 1.0;
    bool retriggerWasOn = false;
    bool syncWasOn = false;
    int64_t lastSyncCycle = -1;
};

/** The LFO's settings for one sub-block, already in plain units (offset -1..1). */
struct LfoSettings
{
    int waveform = 0;
    float rateHz = 0.5f;
    float phaseDegrees = 0.0f;
    bool sync = true;
    int division = 4;
    bool unipolar = true;
    bool retrigger = true;
    float fadeSeconds = 0.0f;
    float offset = 0.0f;
};

/** Host timing seen by the modulation generators in one sub-block. */
struct ModulationClock
{
    double sampleRate = 44100.0;
    double ppqAtSubBlockStart = 0.0;
    bool ppqValid = false;
    bool playing = false;
    bool transportRetrigger = false;
};

namespace LfoTables
{
inline constexpr int numDivisions = 16;

// Quarter notes per cycle, in LfoDivision order.
inline constexpr double divisionBeats[numDivisions] = {
    4.0, 8.0 / 3.0, 2.0, 4.0 / 3.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0,
    0.25, 1.0 / 6.0, 0.125, 1.0 / 12.0, 0.0625, 1.0 / 24.0, 8.0, 16.0
};
} // namespace LfoTables

/** Beats per cycle of an LfoDivision index (clamped to 0..15). Inline: the audio thread asks
    for it per LFO and sub-block. */
inline double getLfoDivisionBeats (int division) noexcept
{
    return lookUpDivisionBeats (LfoTables::divisionBeats, division);
}

/** bpm / 60 / beats of the division, in double precision, returned as float. */
inline float computeLfoSyncRateHz (double bpm, int division) noexcept
{
    return computeDivisionRateHz (bpm, getLfoDivisionBeats (division));
}

/** Three fresh random levels (S&H, glide start, glide end) and no sync cycle seen. */
void drawLfoRandomValues (LfoState& state, juce::Random& random) noexcept;

/** Advances one LFO over numSamples and returns its value at the start of the sub-block. */
float advanceLfoState (LfoState& state, const LfoSettings& settings, int numSamples,
                       const ModulationClock& clock, juce::Random& random) noexcept;

/** advanceLfoState for states[0..count) in order (so the random draws come in that order),
    writing each value to values[i]: one call per sub-block for the whole bank. */
void advanceLfoStates (LfoState* states, const LfoSettings* settings, float* values, int count, int numSamples,
                       const ModulationClock& clock, juce::Random& random) noexcept;
