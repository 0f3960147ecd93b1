#pragma once

#include "FastMath.h"
#include "OscillatorPhase.h"
#include "ParameterIds.h"
#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The eleven-shape waveform bank of both stages and the per-cycle random levels behind its
// random shapes: one value at a position, or a run of values with the shape chosen once.

/** sin (2 pi phase), phase in cycles, single precision. */
inline float sineOfPhase (float phase) noexcept
{
    return std::sin (phase * EffectMath::twoPi);
}

/** The random level of one oscillator cycle in [-1, 1]: SplitMix64's finaliser over the cycle,
    the channel and the stage's seed, so a sequence repeats whenever the cycle count restarts. */
inline float randomValueForCycle (int64_t cycle, int channel, uint32_t seed) noexcept
{
    constexpr uint64_t golden = 0x9E3779B97F4A7C15u;
    constexpr uint64_t mixA = 0xBF58476D1CE4E5B9u;
    constexpr uint64_t mixB = 0x94D049BB133111EBu;
    constexpr uint64_t lowBits = 0xFFFFFFu;

    auto x = static_cast<uint64_t> (cycle)
           ^ (static_cast<uint64_t> (static_cast<int64_t> (channel + 1)) * golden)
           ^ (static_cast<uint64_t> (seed) << 32);
    x ^= x >> 30;
    x *= mixA;
    x ^= x >> 27;
    x *= mixB;
    x ^= x >> 31;
    return static_cast<float> (static_cast<double> (x & lowBits) / 16777215.0 * 2.0 - 1.0);
}

namespace EffectMath
{
/** Smooth Random between this cycle's level and the next one's at t: from + (to - from) w with
    w = 0.5 - 0.5 cos (pi t), written as sin^2 (pi t / 2) so that it is exactly 0 at t = 0 (the
    glide starts on this cycle's level) and the fast sine's argument stays within a quarter cycle. */
inline float smoothRandomBlend (float from, float to, float t) noexcept
{
    const auto halfAngleSine = sineOfQuarterCycle (0.25f * t);
    return from + (to - from) * (halfAngleSine * halfAngleSine);
}

/** One shape of the bank at point t of a cycle whose random level is `from` and whose next
    cycle's level is `to` (only the random shapes read them). Both the single-value and the run
    entry points below are built on it, so the formulas exist once. */
template <EffectWaveform shape>
inline float shapeValue (float t, [[maybe_unused]] float from, [[maybe_unused]] float to) noexcept
{
    if constexpr (shape == EffectWaveform::sine)          return sineOfUnitCycle (t);
    if constexpr (shape == EffectWaveform::triangle)      return 1.0f - 4.0f * std::abs (t - 0.5f);
    if constexpr (shape == EffectWaveform::sawUp)         return 2.0f * t - 1.0f;
    if constexpr (shape == EffectWaveform::square)        return t < 0.5f ? 1.0f : -1.0f;
    if constexpr (shape == EffectWaveform::sawDown)       return 1.0f - 2.0f * t;
    if constexpr (shape == EffectWaveform::pulse25)       return t < 0.25f ? 1.0f : -1.0f;
    if constexpr (shape == EffectWaveform::halfSine)      return 2.0f * std::max (sineOfUnitCycle (t), 0.0f) - 1.0f;
    if constexpr (shape == EffectWaveform::absoluteSine)  return 2.0f * std::abs (sineOfUnitCycle (t)) - 1.0f;
    if constexpr (shape == EffectWaveform::exponential)   return 2.0f * (exp2Fast (static_cast<double> (t) * fourLog2E) - 1.0f) / (std::exp (4.0f) - 1.0f) - 1.0f;
    if constexpr (shape == EffectWaveform::sampleAndHold) return from;
    if constexpr (shape == EffectWaveform::smoothRandom)  return smoothRandomBlend (from, to, t);
}

inline constexpr bool isRandomShape (EffectWaveform shape) noexcept
{
    return shape == EffectWaveform::sampleAndHold || shape == EffectWaveform::smoothRandom;
}

template <EffectWaveform shape>
inline float waveformValue (CyclePoint point, int channel, uint32_t seed) noexcept
{
    if constexpr (isRandomShape (shape))
        return shapeValue<shape> (point.t, randomValueForCycle (point.cycle, channel, seed),
                                  shape == EffectWaveform::smoothRandom ? randomValueForCycle (point.cycle + 1, channel, seed) : 0.0f);
    else
        return shapeValue<shape> (point.t, 0.0f, 0.0f);
}

// Always inlined into the dispatching function, so each shape's loops get the instruction set of
// whichever copy of it runs (see VectorClones.h) instead of one out-of-line baseline version.
template <EffectWaveform shape>
BRIMVALE_ALWAYS_INLINE void fillWaveformValues (const double* positions, int count, int channel, uint32_t seed, float* destination) noexcept
{
    if (count <= 0)
        return;

    // Two loops per chunk: the split into cycle and point (and the random levels, hashed once per
    // cycle rather than per sample), then the shape itself, which has no dependence between
    // samples and no branch, so the compiler vectorises it. The other shapes need only the
    // point, so their split vectorises too.
    constexpr int chunkLength = 16;
    float points[chunkLength];
    float froms[chunkLength];
    float tos[chunkLength];

    auto cachedCycle = isRandomShape (shape) ? splitPosition (positions[0]).cycle : 0;
    auto from = 0.0f;
    auto to = 0.0f;

    if constexpr (isRandomShape (shape))
    {
        from = randomValueForCycle (cachedCycle, channel, seed);
        to = shape == EffectWaveform::smoothRandom ? randomValueForCycle (cachedCycle + 1, channel, seed) : 0.0f;
    }

    for (int chunkStart = 0; chunkStart < count; chunkStart += chunkLength)
    {
        const auto length = std::min (chunkLength, count - chunkStart);

        if constexpr (isRandomShape (shape))
        {
            const auto enterCycle = [&] (int64_t cycle)
            {
                if (cycle == cachedCycle)
                    return;

                const auto nextCycle = cycle == cachedCycle + 1;
                cachedCycle = cycle;

                if constexpr (shape == EffectWaveform::smoothRandom)
                {
                    from = nextCycle ? to : randomValueForCycle (cachedCycle, channel, seed);
                    to = randomValueForCycle (cachedCycle + 1, channel, seed);
                }
                else
                {
                    from = randomValueForCycle (cachedCycle, channel, seed);
                }
            };

            // The stages' positions never fall (their increments are positive), so a chunk whose
            // first and last samples share a cycle lies in it whole, and needs one look at the
            // cycle instead of one per sample; at any but the highest rates most do.
            if (cycleFloor (positions[chunkStart]) == cycleFloor (positions[chunkStart + length - 1]))
            {
                enterCycle (splitPosition (positions[chunkStart]).cycle);

                for (int i = 0; i < length; ++i)
                    points[i] = cycleFraction (positions[chunkStart + i]);

                for (int i = 0; i < length; ++i)
                    destination[chunkStart + i] = shapeValue<shape> (points[i], from, to);

                continue;
            }

            for (int i = 0; i < length; ++i)
            {
                const auto point = splitPosition (positions[chunkStart + i]);
                points[i] = point.t;
                enterCycle (point.cycle);
                froms[i] = from;
                tos[i] = to;
            }

            for (int i = 0; i < length; ++i)
                destination[chunkStart + i] = shapeValue<shape> (points[i], froms[i], tos[i]);
        }
        else
        {
            for (int i = 0; i < length; ++i)
                points[i] = cycleFraction (positions[chunkStart + i]);

            for (int i = 0; i < length; ++i)
                destination[chunkStart + i] = shapeValue<shape> (points[i], 0.0f, 0.0f);
        }
    }
}
} // namespace EffectMath

/** Value in [-1, 1] of an EffectWaveform index at an oscillator position in cycles (integer
    part = cycle number, fraction = point within the cycle). Indices outside 0..10 clamp. */
inline float getEffectWaveformValue (int waveform, double position, int channel, uint32_t seed) noexcept
{
    using namespace EffectMath;
    const auto point = splitPosition (position);

    switch (static_cast<EffectWaveform> (std::clamp (waveform, 0, 10)))
    {
        case EffectWaveform::sine:          return waveformValue<EffectWaveform::sine> (point, channel, seed);
        case EffectWaveform::triangle:      return waveformValue<EffectWaveform::triangle> (point, channel, seed);
        case EffectWaveform::sawUp:         return waveformValue<EffectWaveform::sawUp> (point, channel, seed);
        case EffectWaveform::square:        return waveformValue<EffectWaveform::square> (point, channel, seed);
        case EffectWaveform::sawDown:       return waveformValue<EffectWaveform::sawDown> (point, channel, seed);
        case EffectWaveform::pulse25:       return waveformValue<EffectWaveform::pulse25> (point, channel, seed);
        case EffectWaveform::halfSine:      return waveformValue<EffectWaveform::halfSine> (point, channel, seed);
        case EffectWaveform::absoluteSine:  return waveformValue<EffectWaveform::absoluteSine> (point, channel, seed);
        case EffectWaveform::exponential:   return waveformValue<EffectWaveform::exponential> (point, channel, seed);
        case EffectWaveform::sampleAndHold: return waveformValue<EffectWaveform::sampleAndHold> (point, channel, seed);
        case EffectWaveform::smoothRandom:
        default:                            return waveformValue<EffectWaveform::smoothRandom> (point, channel, seed);
    }
}

/** destination[i] = getEffectWaveformValue (waveform, positions[i], channel, seed) for a run of
    positions that never decreases (as an oscillator's do), choosing the shape once for the run so
    the loop has no branch per sample. */
void fillEffectWaveformValues (int waveform, const double* positions, int count, int channel,
                               uint32_t seed, float* destination) noexcept;
