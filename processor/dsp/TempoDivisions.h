#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The generators' tempo divisions: a table of quarter notes per cycle or step, indexed by the
// division parameter, and the rate a division gives at a tempo.

/** table[division], the index clamped to the table. */
template <size_t numDivisions>
inline double lookUpDivisionBeats (const double (&table)[numDivisions], int division) noexcept
{
    return table[juce::jlimit (0, (int) numDivisions - 1, division)];
}

/** bpm / 60 / beats, in double precision, returned as float. */
inline float computeDivisionRateHz (double bpm, double beats) noexcept
{
    return (float) (bpm / 60.0 / beats);
}
