#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The engine's replacements for the library's sine, tanh and 2^x, and its branch-free clamp:
// the library functions dominated the stages' cost per sample. Inline, so the loops that call
// them vectorise, in whichever instruction set the calling copy was built for (VectorClones.h).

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
