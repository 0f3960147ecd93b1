#pragma once

#include "ParameterIds.h"
#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The small toolkit shared by the ring and amplitude stages: the eleven-shape oscillator,
// its per-cycle random levels, the Shape waveshaper, the input drive, the stereo spread
// ratios and the equal-power mix gains. Everything is plain arithmetic for the audio thread.
// The per-sample functions live here inline so the stages' loops can inline them.

namespace EffectMath
{
inline constexpr float twoPi = 6.2831855f;
inline constexpr float halfPi = 1.5707964f;
inline constexpr double fourLog2E = 5.770780163555854; // e^(4t) = 2^(4 log2(e) t)

/** floor() for the oscillator positions, as a 64-bit cycle number (|x| < 2^62). Avoids a libm
    call on targets without a rounding instruction. */
inline int64_t floorToInt64 (double x) noexcept
{
    auto whole = static_cast<int64_t> (x);
    return whole - (static_cast<double> (whole) > x ? 1 : 0);
}

/** sin (2 pi v) for v in [0, 0.25], within 8.4e-8 absolute, in float (so a vector register holds
    twice the lanes of a double version): v P(v^2) with P of degree 4, summed as 4v + v (P - 4).
    4v is exact and the correction shrinks to 0 as the result nears 1, so its rounding costs little
    there; v P summed directly rounds P just above 4, at the bottom of a binade, and ends 2 ulp off.
    Exactly 0 at 0 and 1 at 0.25. The coefficients are fitted to this order of float operations
    (scripts/approximations/fit_sine.py). */
inline float sineOfQuarterCycle (float v) noexcept
{
    const auto u = v * v;
    const auto u2 = u * u;
    const auto p01 = 2.283185244e+00f + u * -4.134167862e+01f;   // P(0) - 4 = 2 pi - 4, as fitted
    const auto p23 = 8.160225677e+01f + u * -7.657491302e+01f;
    const auto correction = (p01 + u2 * p23) + (u2 * u2) * 3.971090698e+01f;
    return v * 4.0f + v * correction;
}

/** sin (2 pi t) for t in [0, 1], the oscillator's point within its cycle. Selects work on bit
    patterns (for non-negative floats they order as the values do): integer selects stay
    branch-free, where floating-point compares would keep loops over this from vectorising. */
inline float sineOfUnitCycle (float t) noexcept
{
    int32_t tBits;
    std::memcpy (&tBits, &t, sizeof (tBits));
    const int32_t oneBits = -static_cast<int32_t> (tBits >= 0x3F000000) & 0x3F800000; // t >= 0.5 ? 1.0f : 0.0f
    float one;
    std::memcpy (&one, &oneBits, sizeof (one));
    const auto x = t - one;                                         // [-0.5, 0.5), exact

    int32_t xBits;
    std::memcpy (&xBits, &x, sizeof (xBits));
    const int32_t signBit = xBits & std::numeric_limits<int32_t>::min();
    const int32_t magnitudeBits = xBits & std::numeric_limits<int32_t>::max();
    float magnitude;
    std::memcpy (&magnitude, &magnitudeBits, sizeof (magnitude));
    const auto mirrored = 0.5f - magnitude;                         // exact
    int32_t mirroredBits;
    std::memcpy (&mirroredBits, &mirrored, sizeof (mirroredBits));
    const int32_t nearerMask = -static_cast<int32_t> (magnitudeBits < mirroredBits);
    const int32_t quarterBits = (magnitudeBits & nearerMask) | (mirroredBits & ~nearerMask); // sin is symmetric about a quarter cycle
    float quarter;
    std::memcpy (&quarter, &quarterBits, sizeof (quarter));

    const auto value = sineOfQuarterCycle (quarter);
    int32_t valueBits;
    std::memcpy (&valueBits, &value, sizeof (valueBits));
    valueBits |= signBit;
    float result;
    std::memcpy (&result, &valueBits, sizeof (result));
    return result;
}

/** sin (2 pi phase) for any moderate phase (|phase| < 2^23), to float rounding. */
inline float sineOfCycleFast (float phase) noexcept
{
    auto whole = static_cast<float> (static_cast<int32_t> (phase));
    whole -= (whole > phase ? 1.0f : 0.0f);
    return sineOfUnitCycle (phase - whole);     // phase - floor (phase) is exact here
}

/** tanh (x) as a quotient, tanh (x) = numerator / denominator with denominator > 0: callers that
    divide the result again fold that division into this one; tanhFast below is the plain quotient. */
struct TanhQuotient
{
    float numerator;
    float denominator;
};

/** The fast tanh's core, one rational function instead of an exponential, for a = min (|x|, 9) and
    factor = +-2 with the sign of x: y = s / q with s = a P(a^2), q = Q(a^2) (degrees 2 and 3)
    approximates tanh (a/2), and the double-angle identity gives tanh (a) = 2sq / (q^2 + s^2)
    = n / (n + (q - s)^2) with n = 2sq. Written this way, near 1 the rounding of n is shared by
    both sides of the quotient and the squared difference is tiny; an error in y reaches tanh (a)
    damped by 1/cosh (a), which is why such low degrees suffice. The coefficients are fitted to
    this order of float operations (scripts/approximations/fit_tanh.py). At a = 9 this gives
    exactly 1 (1 - tanh (9) = 3e-8).

    s is a + (a t)(p1 + p2 t), so a t runs beside the bracket and s is exactly a for tiny a;
    Q(0) = 2 then makes n / (n + d^2) = 4a / 4 there. The sign rides on the factor, prepared
    beside the polynomials; (+-2) q is exact. */
inline TanhQuotient tanhQuotientOfMagnitude (float a, float factor) noexcept
{
    const auto t = a * a;
    const auto t2 = t * t;
    const auto s = a + (a * t) * (2.977838740e-02f + t * 1.143537156e-04f);
    const auto q = (2.0f + t * 2.262233794e-01f) + t2 * (2.414060291e-03f + t * 2.462248858e-06f);
    const auto n = s * (q + q);
    const auto d = q - s;
    return { s * (q * factor), n + d * d };
}

/** The fast tanh as a quotient. The clamp, the sign and the NaN work on the bit pattern with
    arithmetic selects: written as a conditional the clamp becomes a branch (its clamped side
    folds to constants), and float min or copysign keep the compiler from vectorising loops over
    this. A NaN comes back as the numerator. */
inline TanhQuotient tanhFastQuotient (float x) noexcept
{
    int32_t xBits;
    std::memcpy (&xBits, &x, sizeof (xBits));
    const int32_t magnitudeBits = xBits & 0x7FFFFFFF;
    constexpr int32_t clampBits = 0x41100000;                    // 9.0f
    const int32_t overMask = (clampBits - magnitudeBits) >> 31;  // all ones beyond the clamp
    const int32_t clampedBits = magnitudeBits + ((clampBits - magnitudeBits) & overMask);
    float a;
    std::memcpy (&a, &clampedBits, sizeof (a));

    // copysign (2, x), or the NaN itself.
    const int32_t nanMask = -static_cast<int32_t> (magnitudeBits > 0x7F800000);
    const int32_t twoBits = (xBits & std::numeric_limits<int32_t>::min()) | 0x40000000;
    const int32_t factorBits = (xBits & nanMask) | (twoBits & ~nanMask);
    float factor;
    std::memcpy (&factor, &factorBits, sizeof (factor));
    return tanhQuotientOfMagnitude (a, factor);
}

/** scale x tanh (x) as a quotient, the value of scale x tanhFastQuotient (x) but with the clamp and
    the sign kept in the vector registers (min, and, or: a cycle each): the integer round trip
    above adds about ten cycles, which counts on a feedback path, where each sample waits on the
    one before, but the float forms keep loops from vectorising. The scale joins the sign's
    factor beside the polynomials, so it costs the chain nothing. std::min keeps its first
    argument when the comparison fails, so a NaN runs through and comes back as a NaN quotient. */
inline TanhQuotient tanhFastQuotientLowLatency (float x, float scale = 1.0f) noexcept
{
    return tanhQuotientOfMagnitude (std::min (std::abs (x), 9.0f), std::copysign (2.0f, x) * scale);
}

/** tanh (x) within 1.7e-7 absolute and 3.8e-7 relative (so quiet signals keep their detail), odd,
    exactly +-1 from |x| = 9 on, x itself for tiny x; NaN passes through. The library tanh
    dominated the stages' cost. */
inline float tanhFast (float x) noexcept
{
    const auto quotient = tanhFastQuotient (x);
    return quotient.numerator / quotient.denominator;
}

/** juce::jlimit (-1.0f, 1.0f, x) on the bit pattern (NaN passes, infinities clamp), so loops over
    it have no branch and vectorise. */
inline float clampToUnitRange (float x) noexcept
{
    int32_t xBits;
    std::memcpy (&xBits, &x, sizeof (xBits));
    const int32_t magnitudeBits = xBits & 0x7FFFFFFF;
    constexpr int32_t oneBits = 0x3F800000;
    const int32_t outsideMask = -static_cast<int32_t> (magnitudeBits > oneBits && magnitudeBits <= 0x7F800000);
    const int32_t clampedBits = (xBits & std::numeric_limits<int32_t>::min()) | oneBits;
    const int32_t resultBits = (clampedBits & outsideMask) | (xBits & ~outsideMask);
    float result;
    std::memcpy (&result, &resultBits, sizeof (result));
    return result;
}

/** e^u split into its even and odd parts (e^u = even + odd, e^-u = even - odd) for |u| <= ln(2) / 2:
    the Taylor series to the 9th power, truncated below 7e-12 relative, in double precision, so the
    float it is rounded to is practically always the correctly rounded one. */
struct ExpParts
{
    double even;
    double odd;
};

inline ExpParts expPartsOfSmall (double u) noexcept
{
    const auto u2 = u * u;
    const auto u4 = u2 * u2;
    const auto u8 = u4 * u4;
    const auto even = 1.0 + u2 * 0.5 + u4 * ((1.0 / 24.0) + u2 * (1.0 / 720.0)) + u8 * (1.0 / 40320.0);
    const auto odd = u * (1.0 + u2 * (1.0 / 6.0) + u4 * ((1.0 / 120.0) + u2 * (1.0 / 5040.0)) + u8 * (1.0 / 362880.0));
    return { even, odd };
}

/** 2^x rounded to float, for any x: the double-precision core is within 7e-12 relative, so the
    result is practically always the correctly rounded one (the library's powf, within 0.82 ulp,
    misses that by one ulp now and then).
    NaN passes through; results beyond float's range become 0 or infinity. Replaces powf and expf
    on the stages' per-sample and per-change paths (spread, fine tune, drive, exponential wave). */
inline float exp2Fast (double x) noexcept
{
    // std::max / std::min keep their first argument when a comparison fails, so NaN survives.
    const auto clamped = std::min (std::max (x, -400.0), 400.0);

    // Split x = k + f with k the nearest integer and |f| <= 0.5: adding 1.5 * 2^52 rounds to an
    // integer, which then sits in the low mantissa bits.
    constexpr double roundingBias = 6755399441055744.0;
    const auto biased = clamped + roundingBias;
    const auto k = biased - roundingBias;
    int64_t biasedBits;
    std::memcpy (&biasedBits, &biased, sizeof (biasedBits));
    const auto exponent = static_cast<int64_t> (static_cast<int32_t> (biasedBits & 0xFFFFFFFF));
    const auto scaleBits = static_cast<uint64_t> (exponent + 1023) << 52;    // 2^k as a double
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));

    const auto parts = expPartsOfSmall ((clamped - k) * 0.6931471805599453);
    return static_cast<float> (scale * (parts.even + parts.odd));
}

/** 2^-x and 2^x together, as exp2Fast gives them: for |x| <= 0.5 (intervals within a tritone
    either way) they share one polynomial, which is what the per-sample spread ramp needs. */
inline void exp2PairFast (double x, float& down, float& up) noexcept
{
    if (std::abs (x) <= 0.5)
    {
        const auto parts = expPartsOfSmall (x * 0.6931471805599453);
        down = static_cast<float> (parts.even - parts.odd);
        up = static_cast<float> (parts.even + parts.odd);
        return;
    }

    down = exp2Fast (-x);
    up = exp2Fast (x);
}

/** 2^(cents / 1200), the frequency ratio of an interval in cents, with the exponent rounded to float
    as the single-precision formula has it, so the ratio is the correctly rounded value of that
    formula: the oscillators integrate it sample after sample, so it should be no less exact. */
inline float centsToRatio (float cents) noexcept
{
    return exp2Fast (static_cast<double> (cents / 1200.0f));
}
} // namespace EffectMath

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

/** Equal-power wet gain sin (mix pi/2), mix clamped to 0..1 (NaN counts as 0). */
inline float getEqualPowerWetGain (float mix) noexcept
{
    const auto m = mix > 0.0f ? std::min (mix, 1.0f) : 0.0f;
    return std::sin (m * EffectMath::halfPi);
}

/** Equal-power dry gain cos (mix pi/2), mix clamped to 0..1 (NaN counts as 0). */
inline float getEqualPowerDryGain (float mix) noexcept
{
    const auto m = mix > 0.0f ? std::min (mix, 1.0f) : 0.0f;
    return std::cos (m * EffectMath::halfPi);
}

/** The Shape control's waveshaper: tanh (gain x) / tanh (gain) with gain 1..8, bypassed at 0.
    Caches its coefficients until the amount changes, so build a fresh one per process call. */
struct TanhShaper
{
    float lastAmount = -1.0f;
    float gain = 1.0f;
    float normaliser = 1.0f;
    bool bypassed = true;

    float processSample (float x, float amount) noexcept
    {
        setAmount (amount);
        return apply (x);
    }

    /** Refreshes the coefficients when the amount changed (a NaN always counts as a change). */
    void setAmount (float amount) noexcept
    {
        if (! (amount == lastAmount))
        {
            lastAmount = amount;
            const auto a = amount > 0.0f ? std::min (amount, 1.0f) : 0.0f; // NaN shapes nothing
            bypassed = a <= 0.0001f;
            gain = 7.0f * a + 1.0f;
            normaliser = std::max (EffectMath::tanhFast (gain), 0.001f); // per sample while the shape ramps
        }
    }

    /** Shapes x with the current coefficients. */
    float apply (float x) const noexcept
    {
        return bypassed ? x : EffectMath::tanhFast (gain * x) / normaliser;
    }

    /** apply() over a run of values in place, as one loop the compiler can vectorise. */
    void applyToRun (float* values, int count) const noexcept
    {
        if (bypassed)
            return;

        for (int i = 0; i < count; ++i)
            values[i] = EffectMath::tanhFast (gain * values[i]) / normaliser;
    }

    /** processSample over a run of one or two channels in place, sample i of each with amounts[i]:
        one setAmount for the run when every amount is the same (steady), per sample otherwise. */
    void applyToChannels (float* const* channels, int numChannels, const float* amounts, bool steady, int count) noexcept
    {
        if (! steady)
        {
            applyToRampedRun (channels, numChannels, amounts, count);
            return;
        }

        setAmount (amounts[0]);

        for (int channel = 0; channel < numChannels; ++channel)
            applyToRun (channels[channel], count);
    }

    /** processSample over a run of one or two channels in place, sample i of each shaped with
        amounts[i]. While the Shape ramp moves every sample has its own coefficients, so they are
        computed for every sample (they depend on the amount alone, which makes this exactly what
        refreshing on each change gives) in loops the compiler can vectorise. The cache ends as
        if the last amount had been set. */
    void applyToRampedRun (float* const* channels, int numChannels, const float* amounts, int count) noexcept
    {
        constexpr int chunkLength = 16;
        float gains[chunkLength];
        float normalisers[chunkLength];
        int32_t passMasks[chunkLength]; // all ones where the amount bypasses the shaper

        for (int chunkStart = 0; chunkStart < count; chunkStart += chunkLength)
        {
            const auto length = std::min (chunkLength, count - chunkStart);

            for (int i = 0; i < length; ++i)
            {
                // setAmount's clamp (NaN and below 0 give 0, above 1 gives 1) and bypass test on the
                // bit patterns, where non-negative floats order as their bits do: no branch, so the
                // loop vectorises. The gain is then 1..8, whose tanh is far above setAmount's 0.001 floor.
                int32_t amountBits;
                std::memcpy (&amountBits, amounts + chunkStart + i, sizeof (amountBits));
                constexpr int32_t oneBits = 0x3F800000, infinityBits = 0x7F800000;
                const int32_t keepMask = -static_cast<int32_t> ((amountBits >= 0) & (amountBits <= infinityBits));
                const int32_t aBits = (amountBits < oneBits ? amountBits : oneBits) & keepMask;
                float a;
                std::memcpy (&a, &aBits, sizeof (a));
                gains[i] = 7.0f * a + 1.0f;
                normalisers[i] = EffectMath::tanhFast (gains[i]);
                constexpr int32_t bypassBits = 0x38D1B717; // 0.0001f
                passMasks[i] = aBits <= bypassBits ? -1 : 0;
            }

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto* values = channels[channel] + chunkStart;

                for (int i = 0; i < length; ++i)
                {
                    // The bypass choice on the bit patterns, so the loop stays free of branches.
                    const auto shaped = EffectMath::tanhFast (gains[i] * values[i]) / normalisers[i];
                    int32_t valueBits, shapedBits;
                    std::memcpy (&valueBits, values + i, sizeof (valueBits));
                    std::memcpy (&shapedBits, &shaped, sizeof (shapedBits));
                    const int32_t resultBits = (valueBits & passMasks[i]) | (shapedBits & ~passMasks[i]);
                    std::memcpy (values + i, &resultBits, sizeof (resultBits));
                }
            }
        }

        if (count > 0)
            setAmount (amounts[count - 1]);
    }
};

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

/** Input drive: tanh (g x) / tanh (g) with g = 10^(dB/20); inactive (identity) up to 0.001 dB. */
struct DriveSaturation
{
    float gain = 1.0f;
    float normaliser = 1.0f;
    bool active = false;

    DriveSaturation() noexcept = default;

    explicit DriveSaturation (float driveDb) noexcept
    {
        // 10^(dB / 20) = 2^(dB log2(10) / 20); modulated drive refreshes this every sub-block.
        gain = driveDb > -100.0f ? EffectMath::exp2Fast (static_cast<double> (driveDb * 0.05f) * 3.321928094887362) : 0.0f;
        active = driveDb > 0.001f;
        normaliser = active ? std::max (EffectMath::tanhFast (gain), 0.001f) : 1.0f;
    }

    float apply (float x) const noexcept
    {
        return active ? EffectMath::tanhFast (gain * x) / normaliser : x;
    }

    /** factor x apply (x). */
    float applyScaled (float x, float factor) const noexcept
    {
        return active ? applyPrescaled (gain * x, factor / normaliser) : factor * x;
    }

    /** applyScaled for an active drive, from gain x x and factor / normaliser: the ring stage's
        feedback path waits on every operation from its memory to the result, sample after sample,
        so it computes those two products apart, and the tanh carries the factor to one division. */
    float applyPrescaled (float gainedX, float scaledFactor) const noexcept
    {
        const auto quotient = EffectMath::tanhFastQuotientLowLatency (gainedX, scaledFactor);
        return quotient.numerator / quotient.denominator;
    }

    /** destination[i] = apply (source[i]) over a run, as one loop the compiler can vectorise. */
    void applyToRun (const float* source, float* destination, int count) const noexcept
    {
        if (! active)
        {
            std::copy (source, source + count, destination);
            return;
        }

        for (int i = 0; i < count; ++i)
            destination[i] = EffectMath::tanhFast (gain * source[i]) / normaliser;
    }
};

/** The stages' output for a run: mid/side width on a stereo wet pair, then the equal-power mix of
    wet and dry into the audio, samples [start, start + count) of each channel. */
inline void mixWetRun (float* const* wet, float* const* audio, int start, int numChannels, int count,
                       float width, float wetGain, float dryGain) noexcept
{
    if (numChannels == 2)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto mid = (wet[0][i] + wet[1][i]) * 0.5f;
            const auto side = (wet[0][i] - wet[1][i]) * 0.5f * width;
            wet[0][i] = mid + side;
            wet[1][i] = mid - side;
        }
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = audio[channel] + start;

        for (int i = 0; i < count; ++i)
            samples[i] = wetGain * wet[channel][i] + dryGain * samples[i];
    }
}

/** Remembers the values a stage derives once per call from the controls that step rather than
    ramp (fine ratio, drive, mix gains), so a call whose controls did not move skips the library
    transcendentals. The results are exactly those of a fresh computation; NaN never matches. */
struct SteppedControlCache
{
    float lastFineCents = std::numeric_limits<float>::quiet_NaN();
    float fineRatio = 1.0f;
    float lastDriveDb = std::numeric_limits<float>::quiet_NaN();
    DriveSaturation drive;
    float lastMix = std::numeric_limits<float>::quiet_NaN();
    float wetGain = 0.0f;
    float dryGain = 1.0f;

    /** 2^(cents / 1200), single precision. */
    float getFineRatio (float fineCents) noexcept
    {
        if (! (fineCents == lastFineCents))
        {
            lastFineCents = fineCents;
            fineRatio = EffectMath::centsToRatio (fineCents);
        }

        return fineRatio;
    }

    const DriveSaturation& getDrive (float driveDb) noexcept
    {
        if (! (driveDb == lastDriveDb))
        {
            lastDriveDb = driveDb;
            drive = DriveSaturation (driveDb);
        }

        return drive;
    }

    /** Refreshes wetGain and dryGain for a mix amount. */
    void updateMix (float mix) noexcept
    {
        if (! (mix == lastMix))
        {
            lastMix = mix;
            wetGain = getEqualPowerWetGain (mix);
            dryGain = getEqualPowerDryGain (mix);
        }
    }
};
