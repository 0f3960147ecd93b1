#pragma once

#include "FastMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The stages' oscillators: a phase fraction and a completed-cycle count advanced per sample,
// and the positions they give split back into cycle number and point within the cycle.

/** Moves an oscillator on by one sample of `increment` cycles (frequency / sample rate), keeping
    the fraction in [0, 1) and counting completed cycles, which the random shapes use as their
    cycle numbers. A run at a steady frequency computes the increment once. */
inline void advanceOscillatorPhaseBy (double& phaseFraction, int64_t& cycleCount, double increment) noexcept
{
    phaseFraction += increment;

    // floor (phaseFraction) is non-zero exactly when the fraction left [0, 1); testing that first
    // keeps the float-to-integer round trip off the per-sample path. The test is one unsigned
    // comparison of the bit pattern (non-negative doubles order as their bits do; a sign bit or a
    // NaN lands above 1.0), so the common case costs a single branch.
    uint64_t bits;
    std::memcpy (&bits, &phaseFraction, sizeof (bits));
    constexpr uint64_t oneBits = 0x3FF0000000000000u;

    if (bits >= oneBits && ! std::isnan (phaseFraction))
    {
        const auto completed = EffectMath::floorToInt64 (phaseFraction);
        cycleCount += completed;
        phaseFraction -= static_cast<double> (completed);
    }
}

/** The positions (cycle count + fraction + offset) of one or two oscillators over a run, each
    advanced after its position is taken. increments[channel][i * incrementStride] is sample i's
    increment (a stride of 0 repeats one value). The state is worked on in scalars: held in arrays
    indexed by channel it would travel through memory, and the store-to-load delay would join each
    sample's phase addition on the one chain the run cannot overlap. */
inline void advanceOscillatorsOverRun (double* phase, int64_t* cycles, const double* offsets, int numChannels,
                                       const double* const* increments, int incrementStride,
                                       double* const* positions, int count) noexcept
{
    auto phase0 = phase[0];
    auto cycles0 = cycles[0];
    const auto offset0 = offsets[0];
    const auto* increments0 = increments[0];
    auto* positions0 = positions[0];

    if (numChannels < 2)
    {
        for (int i = 0; i < count; ++i)
        {
            positions0[i] = static_cast<double> (cycles0) + phase0 + offset0;
            advanceOscillatorPhaseBy (phase0, cycles0, increments0[i * incrementStride]);
        }
    }
    else
    {
        auto phase1 = phase[1];
        auto cycles1 = cycles[1];
        const auto offset1 = offsets[1];
        const auto* increments1 = increments[1];
        auto* positions1 = positions[1];

        for (int i = 0; i < count; ++i)
        {
            positions0[i] = static_cast<double> (cycles0) + phase0 + offset0;
            positions1[i] = static_cast<double> (cycles1) + phase1 + offset1;
            advanceOscillatorPhaseBy (phase0, cycles0, increments0[i * incrementStride]);
            advanceOscillatorPhaseBy (phase1, cycles1, increments1[i * incrementStride]);
        }

        phase[1] = phase1;
        cycles[1] = cycles1;
    }

    phase[0] = phase0;
    cycles[0] = cycles0;
}

/** Moves an oscillator on by one sample at frequencyHz (the division in double precision). */
inline void advanceOscillatorPhase (double& phaseFraction, int64_t& cycleCount,
                                    float frequencyHz, double sampleRate) noexcept
{
    advanceOscillatorPhaseBy (phaseFraction, cycleCount, static_cast<double> (frequencyHz) / sampleRate);
}

namespace EffectMath
{
/** An oscillator position split into its cycle number (rounded down) and the point within it. */
struct CyclePoint
{
    int64_t cycle;
    float t;
};

/** floor (position) and position - floor (position) (rounded to float) for |position| < 2^51
    (oscillator cycle counts never come near). The floor comes from rounding at 1.5 * 2^52, where
    doubles step by one, instead of a conversion to an integer: loops over these then vectorise. */
inline double cycleFloor (double position) noexcept
{
    constexpr double roundingBias = 6755399441055744.0;
    const auto nearest = (position + roundingBias) - roundingBias;
    return nearest - (nearest > position ? 1.0 : 0.0);
}

inline float cycleFraction (double position) noexcept
{
    return static_cast<float> (position - cycleFloor (position));
}

inline CyclePoint splitPosition (double position) noexcept
{
    return { floorToInt64 (position), cycleFraction (position) };
}
} // namespace EffectMath
