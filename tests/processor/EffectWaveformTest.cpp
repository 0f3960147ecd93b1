/*
 * Checks the oscillator and effect math one piece at a time: random levels, waveforms, phase
 * counting, fast sine, tanh and exp2, shaper, drive, spread ratios and mix gains. Results are
 * compared with fixed numbers, with library functions, or with a second route through the same
 * code, as when a whole run is held to its single values. Tolerances apply where an approximation
 * is allowed, and exact equality where two routes must agree or an end point must not move.
 * Waveform positions carry the cycle number in their integer part, which together with channel and
 * seed selects the random level. The tests share constants but no mutable state, so they can run
 * in any order.
 */
#include "dsp/ChannelFrequencies.h"
#include "dsp/EffectWaveform.h"
#include "dsp/FastMath.h"
#include "dsp/OscillatorPhase.h"
#include "dsp/ShaperAndDrive.h"
#include "dsp/SteppedControlCache.h"
#include "dsp/WetDryMix.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// The seed is part of the lookup: for cycle 0, channel 0 these two give -0.502324 and -0.465399,
// so sequences with different seeds are separate.
constexpr uint32_t ringSeed = 0x52494E47;
constexpr uint32_t amSeed = 0x414D4F44;
// Double precision keeps the reference sine's own error far below the 1e-7 bound it is used to
// judge.
constexpr double exactPi = 3.14159265358979323846;

// These are plain ints because the tests also pass indices outside the list, such as -3 and 99.
// Their order must match the expected[] array in the dense waveform test, which is indexed by the
// same numbers.
constexpr int sine = 0, triangle = 1, sawUp = 2, square = 3, sawDown = 4, pulse25 = 5,
              halfSine = 6, absoluteSine = 7, exponential = 8, sampleAndHold = 9, smoothRandom = 10;
} // namespace

// Pins the generator to known outputs, since a change to its mixing would alter the sound of the
// random shapes. Cycle -1 is included because negative positions reach it.
TEST (EffectWaveformTest, RandomValuesMatchTheReferenceTable)
{
    struct Case { int64_t cycle; int channel; uint32_t seed; float expected; };
    const Case cases[] {
        { 0, 0, ringSeed, -0.502324f },
        { 1, 0, ringSeed, 0.496815f },
        { 0, 1, ringSeed, 0.243483f },
        { -1, 0, ringSeed, 0.799221f },
        { 0, 0, amSeed, -0.465399f },
        { 0, 1, amSeed, -0.871230f },
    };

    // The table has six decimals, so the tolerance is one unit in the last of them. The check
    // after the loop is tighter because it rebuilds the value from its integer; dividing by
    // 16777215, which is 2^24 - 1, lets the largest integer map to exactly 1.
    for (const auto& c : cases)
        EXPECT_NEAR (randomValueForCycle (c.cycle, c.channel, c.seed), c.expected, 1.0e-6f)
            << "cycle " << c.cycle << " channel " << c.channel << " seed " << c.seed;

    // 24 random bits mapped to -1..1: value 4174809 for the first case.
    EXPECT_FLOAT_EQ (randomValueForCycle (0, 0, ringSeed), (float) (4174809.0 / 16777215.0 * 2.0 - 1.0));
}

TEST (EffectWaveformTest, RandomValuesStayInRangeAndDifferBetweenChannels)
{
    int equalCount = 0;

    for (int64_t cycle = -500; cycle < 500; ++cycle)
    {
        const auto left = randomValueForCycle (cycle, 0, ringSeed);
        const auto right = randomValueForCycle (cycle, 1, ringSeed);
        ASSERT_GE (left, -1.0f);
        ASSERT_LE (left, 1.0f);
        equalCount += left == right ? 1 : 0;
    }

    // With 24-bit values, 1000 unrelated pairs would hardly ever contain a match, so an equal pair
    // points to the channel being ignored. The inputs are fixed, so the outcome does not vary
    // between runs.
    EXPECT_EQ (equalCount, 0);
}

TEST (EffectWaveformTest, WaveformCornerValues)
{
    struct Case { int waveform; double position; float expected; };
    // Values on an edge fix which side owns it: square at 0.5 and pulse25 at 0.25 are already low,
    // so the high part is t < 0.5 and t < 0.25. Half sine rests at -1 rather than 0 because it is
    // scaled as 2 * max (s, 0) - 1.
    const Case cases[] {
        { sine, 0.0, 0.0f },           { sine, 0.25, 1.0f },          { sine, 0.75, -1.0f },
        { triangle, 0.0, -1.0f },      { triangle, 0.25, 0.0f },      { triangle, 0.5, 1.0f },
        { sawUp, 0.0, -1.0f },         { sawUp, 0.75, 0.5f },
        { square, 0.49, 1.0f },        { square, 0.5, -1.0f },
        { sawDown, 0.0, 1.0f },        { sawDown, 0.75, -0.5f },
        { pulse25, 0.2, 1.0f },        { pulse25, 0.25, -1.0f },
        { halfSine, 0.25, 1.0f },      { halfSine, 0.75, -1.0f },     { halfSine, 0.0, -1.0f },
        { absoluteSine, 0.75, 1.0f },  { absoluteSine, 0.5, -1.0f },
        { exponential, 0.0, -1.0f },   { exponential, 0.999999, 1.0f },
        // Positions carry their cycle number in the integer part.
        { triangle, 7.25, 0.0f },      { sawUp, -0.25, 0.5f },
        // Out-of-range indices clamp to the first and last shapes.
        { -3, 0.25, 1.0f },
    };

    // The tolerance is set by the exponential case at 0.999999. Its slope there is about 8.15 per
    // cycle, so the true value is about 8e-6 below the listed 1.
    for (const auto& c : cases)
        EXPECT_NEAR (getEffectWaveformValue (c.waveform, c.position, 0, ringSeed), c.expected, 2.0e-5f)
            << "waveform " << c.waveform << " at " << c.position;

    EXPECT_EQ (getEffectWaveformValue (exponential, 0.0, 0, ringSeed), -1.0f);

    // Exponential crosses zero at ln ((e^4 + 1) / 2) / 4.
    const auto zeroCrossing = std::log ((std::exp (4.0) + 1.0) / 2.0) / 4.0;
    // In numbers: e^4 is about 54.598, half of 55.598 is 27.799, its logarithm is 3.325, and a
    // quarter of that is 0.831.
    EXPECT_NEAR (zeroCrossing, 0.831, 1.0e-3);
    EXPECT_NEAR (getEffectWaveformValue (exponential, zeroCrossing, 0, ringSeed), 0.0f, 1.0e-5f);

    // Too high an index must act as index 10. Position 3.3 on channel 1 lies inside a glide, so
    // the position, channel and seed all have to be passed through for the two sides to match.
    for (const auto index : { 11, 99 })
        EXPECT_EQ (getEffectWaveformValue (index, 3.3, 1, amSeed), getEffectWaveformValue (smoothRandom, 3.3, 1, amSeed));
}

TEST (EffectWaveformTest, RandomShapesFollowTheCycleNumber)
{
    // A negative position belongs to cycle -1.
    EXPECT_EQ (getEffectWaveformValue (sampleAndHold, -0.15, 0, ringSeed), randomValueForCycle (-1, 0, ringSeed));
    EXPECT_NEAR (getEffectWaveformValue (sampleAndHold, 0.0, 0, ringSeed), -0.502324f, 1.0e-6f);
    // The level is held to the end of its cycle: 5.99 still belongs to cycle 5, so the position is
    // floored, not rounded.
    EXPECT_EQ (getEffectWaveformValue (sampleAndHold, 5.99, 1, amSeed), randomValueForCycle (5, 1, amSeed));

    // Negative position -0.15: the sawtooth sees t = 0.85.
    EXPECT_NEAR (getEffectWaveformValue (sawUp, -0.15, 0, ringSeed), 0.7f, 1.0e-6f);

    // Smooth Random starts on this cycle's level and glides continuously to the next one's.
    for (int64_t cycle = -3; cycle < 4; ++cycle)
    {
        const auto position = static_cast<double> (cycle);
        // Exact equality is required here because the glide's weight is 0 at the start of a cycle,
        // leaving the level untouched.
        EXPECT_EQ (getEffectWaveformValue (smoothRandom, position, 0, ringSeed), randomValueForCycle (cycle, 0, ringSeed));
        // Halfway through, the weight is 0.5 - 0.5 * cos (pi / 2) = 0.5, so the value is the mean
        // of the two levels. Together with the next check, this shows that one cycle ends where
        // the following one begins.
        EXPECT_NEAR (getEffectWaveformValue (smoothRandom, position + 0.5, 0, ringSeed),
                     0.5f * (randomValueForCycle (cycle, 0, ringSeed) + randomValueForCycle (cycle + 1, 0, ringSeed)), 1.0e-6f);
        EXPECT_NEAR (getEffectWaveformValue (smoothRandom, position + 0.999999, 0, ringSeed),
                     randomValueForCycle (cycle + 1, 0, ringSeed), 1.0e-5f);
    }
}

TEST (EffectWaveformTest, WaveformsMatchTheirDefinitionsAcrossTheCycle)
{
    // Dense check of every shape against its closed form with library transcendentals,
    // so the oscillator's fast sine is held to the same numbers.
    for (int i = 0; i < 4000; ++i)
    {
        // Runs from -2 to about 3.48, so cycles -2 to 3 are visited with roughly 730 points in
        // each, negative positions included.
        const auto position = -2.0 + i * 0.00137;
        const auto cycle = static_cast<int64_t> (std::floor (position));
        // The cycle number is removed in double and the remainder is narrowed afterwards.
        // Narrowing first would lose fraction bits as the cycle number grows.
        const auto t = static_cast<float> (position - std::floor (position));
        const auto s = std::sin (6.2831855f * t);
        const auto a = randomValueForCycle (cycle, 1, amSeed);
        const auto b = randomValueForCycle (cycle + 1, 1, amSeed);

        // Entry n is the closed form of waveform n, so a new shape needs its formula at the
        // matching place and a higher limit in the loop below.
        const float expected[] {
            s,
            1.0f - 4.0f * std::abs (t - 0.5f),
            2.0f * t - 1.0f,
            t < 0.5f ? 1.0f : -1.0f,
            1.0f - 2.0f * t,
            t < 0.25f ? 1.0f : -1.0f,
            2.0f * std::max (s, 0.0f) - 1.0f,
            2.0f * std::abs (s) - 1.0f,
            2.0f * (std::exp (4.0f * t) - 1.0f) / (std::exp (4.0f) - 1.0f) - 1.0f,
            a,
            a + (b - a) * (0.5f - 0.5f * std::cos (3.1415927f * t)),
        };

        for (int waveform = 0; waveform <= 10; ++waveform)
            ASSERT_NEAR (getEffectWaveformValue (waveform, position, 1, amSeed), expected[waveform], 1.0e-6f)
                << "waveform " << waveform << " at " << position;
    }
}

TEST (EffectWaveformTest, RunsMatchSingleValues)
{
    // The run entry point splits its work and caches the random levels per cycle; it must give
    // exactly the single values of a rising oscillator position, across cycle steps of one, jumps
    // of several cycles, negative cycles, runs that stay in one cycle and long runs.
    double positions[53];

    // The first 20 points climb from -2.3 to 0.987 through cycles -3 to 0. Points 20 to 35 creep
    // from 1.16 to 1.22 inside cycle 1, point 36 jumps to cycle 6 and point 41 to cycle 13, where
    // the rest stay. A random level kept from the wrong cycle would show up at one of these
    // changes.
    for (int i = 0; i < 53; ++i)
        positions[i] = -2.3 + (i < 20 ? i * 0.173 : 20 * 0.173 + (i - 20) * 0.004) + (i >= 36 ? 5.0 : 0.0) + (i >= 41 ? 7.6 : 0.0);

    // Indices -1 and 11 lie just outside the valid 0 to 10, so the run has to clamp the same way
    // as the single-value function.
    for (int waveform = -1; waveform <= 11; ++waveform)
    {
        float run[53];
        fillEffectWaveformValues (waveform, positions, 53, 1, ringSeed, run);

        for (int i = 0; i < 53; ++i)
            ASSERT_EQ (run[i], getEffectWaveformValue (waveform, positions[i], 1, ringSeed)) << waveform << " at " << i;
    }
}

TEST (EffectWaveformTest, FastSineIsAccurateOverTheOscillatorDomain)
{
    // The oscillator feeds it t in [0, 1] and the smooth-random weight [-0.25, 0.25]; check a wider span.
    double worst = 0.0;

    for (int i = 0; i <= 3000000; ++i)
    {
        const auto phase = -1.0f + 3.0f * static_cast<float> (i) / 3000000.0f;
        // The reference takes the already rounded float phase, so only the approximation's error
        // is measured, not the rounding of the input.
        const auto exact = std::sin (2.0 * exactPi * static_cast<double> (phase));
        worst = std::max (worst, std::abs (EffectMath::sineOfCycleFast (phase) - exact));
    }

    EXPECT_LT (worst, 1.0e-7);
    // These zeros must be exact, which the error bound alone would not ensure. A library sine of a
    // float-rounded pi gives about -8.7e-8 instead of 0.
    EXPECT_EQ (EffectMath::sineOfCycleFast (0.0f), 0.0f);
    EXPECT_EQ (EffectMath::sineOfCycleFast (0.5f), 0.0f);
    EXPECT_EQ (EffectMath::sineOfUnitCycle (1.0f), 0.0f); // a point rounded up to the cycle's end
    EXPECT_EQ (EffectMath::sineOfQuarterCycle (0.0f), 0.0f);
}

TEST (EffectWaveformTest, FastTanhIsAccurateEverywhere)
{
    // Shaper arguments reach +-8, drive arguments anything; beyond +-10 tanh is 1 in float.
    double worstAbsolute = 0.0;
    // Absolute error says little about small inputs: an error of 1e-7 at x = 0.001 is already one
    // part in ten thousand. Tracking the relative error as well covers that region.
    double worstRelative = 0.0;
    int asymmetric = 0, aboveOne = 0, differentForms = 0;

    for (int i = 0; i <= 4000000; ++i)
    {
        const auto x = -12.0f + 24.0f * static_cast<float> (i) / 4000000.0f;
        const auto exact = std::tanh (static_cast<double> (x));
        const auto value = EffectMath::tanhFast (x);
        const auto error = std::abs (value - exact);
        worstAbsolute = std::max (worstAbsolute, error);
        asymmetric += EffectMath::tanhFast (-x) != -value ? 1 : 0;
        aboveOne += std::abs (value) > 1.0f ? 1 : 0; // a normaliser above 1 would let the shaper overshoot
        const auto lowLatency = EffectMath::tanhFastQuotientLowLatency (x);
        // The quotient form returns numerator and denominator separately so that a caller can fold
        // the division into its own. After dividing, it must equal tanhFast exactly, or the two
        // paths would drift apart.
        differentForms += lowLatency.numerator / lowLatency.denominator != value ? 1 : 0; // the feedback path's form

        // The middle step, i = 2000000, gives x = 0 exactly, where the relative error would be 0 /
        // 0.
        if (x != 0.0f)
            worstRelative = std::max (worstRelative, error / std::abs (exact));
    }

    EXPECT_LT (worstAbsolute, 2.0e-7);
    EXPECT_LT (worstRelative, 5.0e-7); // quiet signals are not quantised by the approximation
    EXPECT_EQ (asymmetric, 0);
    EXPECT_EQ (aboveOne, 0);
    EXPECT_EQ (differentForms, 0);

    EXPECT_EQ (EffectMath::tanhFast (0.0f), 0.0f);
    // For tiny arguments tanh x equals x, so the input must come back instead of being flushed to
    // 0.
    EXPECT_FLOAT_EQ (EffectMath::tanhFast (1.0e-30f), 1.0e-30f);
    EXPECT_EQ (EffectMath::tanhFast (1.0e6f), 1.0f);
    EXPECT_EQ (EffectMath::tanhFast (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (EffectMath::tanhFast (std::numeric_limits<float>::quiet_NaN())));
    const auto nanQuotient = EffectMath::tanhFastQuotientLowLatency (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isnan (nanQuotient.numerator / nanQuotient.denominator));
}

TEST (EffectWaveformTest, TanhShaperAmounts)
{
    struct Case { float amount; float x; float expected; };
    const Case cases[] {
        { 0.00005f, 0.3f, 0.3f },                                            // bypassed
        { 0.0f, -0.7f, -0.7f },
        { -0.5f, 0.4f, 0.4f },                                               // below 0 acts as 0
        { 0.0002f, 0.5f, std::tanh (1.0014f * 0.5f) / std::tanh (1.0014f) },
        { 1.0f, 0.2f, std::tanh (8.0f * 0.2f) / std::tanh (8.0f) },
        { 3.0f, 0.2f, std::tanh (8.0f * 0.2f) / std::tanh (8.0f) },         // above 1 acts as 1
        { 0.5f, 1.0f, 1.0f },                                                // full scale stays full scale
        { 0.5f, -1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        // A new shaper for each case means that no coefficients carry over from the previous
        // amount.
        TanhShaper shaper;
        EXPECT_NEAR (shaper.processSample (c.x, c.amount), c.expected, 1.0e-6f) << "amount " << c.amount;
    }

    TanhShaper shaper;
    shaper.processSample (0.1f, 0.0002f);
    EXPECT_FALSE (shaper.bypassed);
    EXPECT_NEAR (shaper.gain, 1.0014f, 1.0e-6f);

    // Changing the amount refreshes the coefficients; a NaN amount shapes nothing.
    shaper.processSample (0.1f, 1.0f);
    EXPECT_FLOAT_EQ (shaper.gain, 8.0f);
    // NaN follows amount 1 here, so the cached gain of 8 must not be reused; the input has to come
    // back unchanged.
    EXPECT_EQ (shaper.processSample (0.25f, std::numeric_limits<float>::quiet_NaN()), 0.25f);
}

TEST (EffectWaveformTest, SpreadRatios)
{
    SpreadRatioCache cache;
    cache.update (0.0f);
    EXPECT_EQ (cache.lowerRatio, 1.0f);
    EXPECT_EQ (cache.upperRatio, 1.0f);

    cache.update (100.0f);
    // The spread is the distance between the two channels, and each moves by half: 100 cents gives
    // 2^(-50/1200) = 0.971532 and 2^(50/1200) = 1.029302.
    EXPECT_NEAR (cache.lowerRatio, 0.971532f, 1.0e-6f);
    EXPECT_NEAR (cache.upperRatio, 1.029302f, 1.0e-6f);
    EXPECT_EQ (cache.lastSpreadCents, 100.0f);

    cache.update (50.0f);
    EXPECT_NEAR (cache.upperRatio, std::pow (2.0f, 25.0f / 1200.0f), 1.0e-7f);
}

TEST (EffectWaveformTest, DriveSaturation)
{
    // 0.001 dB still counts as off, and so do negative settings. The sweep further down expects
    // the saturation formula from 0.01 dB upwards.
    for (const auto db : { 0.0f, 0.001f, -6.0f, -200.0f })
    {
        const DriveSaturation drive (db);
        EXPECT_FALSE (drive.active) << db;
        EXPECT_EQ (drive.apply (0.637f), 0.637f) << db;
    }

    const DriveSaturation light (0.1f);
    EXPECT_TRUE (light.active);
    EXPECT_NEAR (light.gain, 1.0116f, 1.0e-4f);
    EXPECT_NEAR (light.apply (0.5f), std::tanh (light.gain * 0.5f) / std::tanh (light.gain), 1.0e-6f);

    const DriveSaturation heavy (12.0f);
    // 12 dB is 10^(12/20) = 3.981072. The output is divided by tanh (gain), so full scale stays at
    // full scale however hard the drive.
    EXPECT_NEAR (heavy.gain, 3.981072f, 1.0e-5f);
    EXPECT_NEAR (heavy.apply (1.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (heavy.apply (-1.0f), -1.0f, 1.0e-6f);
    EXPECT_EQ (heavy.apply (0.0f), 0.0f);

    // The gain must be exactly 0, although 10^(-150/20) would be about 3.2e-8. The drive gain
    // sweep further down starts at -99 dB, where the formula still holds.
    EXPECT_EQ (DriveSaturation (-150.0f).gain, 0.0f);
}

TEST (EffectWaveformTest, EqualPowerGains)
{
    struct Case { float mix; float wet; float dry; };
    // At mix 0.5 both gains are 0.7071068, whose squares add up to 1, so power stays constant
    // across the fade. Mix values outside 0..1 act as the nearer end.
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f },
        { 0.5f, 0.7071068f, 0.7071068f },
        { 1.0f, 1.0f, 0.0f },
        { -0.3f, 0.0f, 1.0f },
        { 1.7f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (getEqualPowerWetGain (c.mix), c.wet, 1.0e-6f) << c.mix;
        EXPECT_NEAR (getEqualPowerDryGain (c.mix), c.dry, 1.0e-6f) << c.mix;
    }

    EXPECT_EQ (getEqualPowerWetGain (0.0f), 0.0f);
    EXPECT_EQ (getEqualPowerDryGain (0.0f), 1.0f);
    // The phase is counted in cycles: 0.25 is a quarter turn, and -0.125 is 45 degrees backwards.
    EXPECT_NEAR (sineOfPhase (0.25f), 1.0f, 1.0e-7f);
    EXPECT_NEAR (sineOfPhase (-0.125f), -0.7071068f, 1.0e-6f);
}

TEST (EffectWaveformTest, PhaseAccumulatorCountsCycles)
{
    double fraction = 0.0;
    int64_t cycles = 0;

    // Each step adds 1000 / 48000 = 1/48 cycle, so 480 steps make 10 cycles. A sum that stopped
    // just short of the last wrap would leave 9 cycles and a fraction near 1, failing both checks.
    for (int i = 0; i < 480; ++i)
        advanceOscillatorPhase (fraction, cycles, 1000.0f, 48000.0);

    EXPECT_EQ (cycles, 10);
    EXPECT_NEAR (fraction, 0.0, 1.0e-9);

    // A step past several cycles at once keeps the fraction in [0, 1).
    advanceOscillatorPhase (fraction, cycles, 3.5f, 1.0);
    // 3.5 Hz at a rate of 1 adds 3.5 cycles in one step: 10 + 3 = 13 whole cycles, with 0.5 left
    // over. Removing at most one cycle per step would fail here.
    EXPECT_EQ (cycles, 13);
    EXPECT_NEAR (fraction, 0.5, 1.0e-9);
}

TEST (EffectWaveformTest, FastExp2IsAccurateEverywhere)
{
    // Every argument its callers can pass (spread and fine tune within +-1/12, drive from -17 to
    // +2, the exponential wave 0..5.8) and well beyond; at most one float ulp from the exact value.
    double worstRelative = 0.0;

    for (int i = 0; i <= 4000000; ++i)
    {
        const auto x = -40.0 + 60.0 * static_cast<double> (i) / 4000000.0;
        const auto exact = std::exp2 (x);
        worstRelative = std::max (worstRelative, std::abs (EffectMath::exp2Fast (x) - exact) / exact);
    }

    // The limit sits just above 2^-23, about 1.192e-7, which is the largest relative size one
    // float ulp can have.
    EXPECT_LT (worstRelative, 1.2e-7);

    // The frequency ratios (fine tune up to +-100 cents, each spread channel up to 50) are integrated
    // by the oscillators, so they are held to the correctly rounded value, not just to an ulp.
    int misrounded = 0;

    for (int i = 0; i <= 200000; ++i)
    {
        const auto cents = -100.0f + 200.0f * static_cast<float> (i) / 200000.0f;
        const auto exponent = cents / 1200.0f;
        // The reference is computed from the same float exponent in long double and rounded once
        // to float, so a difference of a single bit counts as a miss.
        misrounded += EffectMath::centsToRatio (cents) != static_cast<float> (std::exp2 (static_cast<long double> (exponent))) ? 1 : 0;
    }

    EXPECT_EQ (misrounded, 0);

    // The spread's pair of ratios, from one shared polynomial within a tritone and beyond it.
    for (int i = 0; i <= 20000; ++i)
    {
        const auto x = -0.7 + 1.4 * static_cast<double> (i) / 20000.0;
        float down = 0.0f, up = 0.0f;
        EffectMath::exp2PairFast (x, down, up);
        ASSERT_LT (std::abs (down - std::exp2 (-x)) / std::exp2 (-x), 1.2e-7) << x;
        ASSERT_LT (std::abs (up - std::exp2 (x)) / std::exp2 (x), 1.2e-7) << x;
    }

    // -126 to 127 are the exponents of normal floats, so each power of two in this range has an
    // exact result to compare with.
    for (int k = -126; k <= 127; ++k)
        ASSERT_EQ (EffectMath::exp2Fast (k), std::ldexp (1.0f, k)) << k; // powers of two exactly, 1 included

    // Exponents far outside the float range must end at 0 or infinity; building the result from
    // exponent bits without a limit would wrap to an unrelated number.
    EXPECT_EQ (EffectMath::exp2Fast (-1000.0), 0.0f);
    EXPECT_EQ (EffectMath::exp2Fast (1000.0), std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isnan (EffectMath::exp2Fast (std::numeric_limits<double>::quiet_NaN())));
}

TEST (EffectWaveformTest, ControlDerivedValuesStayWithinAMillionthOfTheExactMath)
{
    // Each place that uses a fast transcendental, over the whole domain it sees, against the
    // formula evaluated in double with the library functions.
    struct Site
    {
        const char* name;
        double low, high;
        std::function<double (double)> fast, exact;
    };

    const auto shaped = [] (double amount, double x)
    {
        TanhShaper shaper;
        return (double) shaper.processSample ((float) x, (float) amount);
    };
    const auto exactShaped = [] (double amount, double x)
    {
        const auto gain = 7.0 * amount + 1.0;
        // The reference has to copy the bypass, because the formula does not approach x at small
        // amounts: with gain 1 and x = 0.6 it gives about 0.705. Step 20 of the sweep is amount
        // 0.0001 itself, so the side the threshold falls on is tested too.
        return amount <= 0.0001 ? x : std::tanh (gain * x) / std::tanh (gain);
    };

    // Each range stays where its formula applies, which is why the drive outputs start at 0.01 dB
    // and not at 0. The exponential reference narrows t to float first; otherwise rounding the
    // position, up to 3e-8 times a slope of about 8, would use up a quarter of the error bound.
    const Site sites[] {
        { "spread lower ratio", 0.0, 100.0,
          [] (double s) { SpreadRatioCache c; c.update ((float) s); return (double) c.lowerRatio; },
          [] (double s) { return std::exp2 (-0.5 * s / 1200.0); } },
        { "spread upper ratio", 0.0, 100.0,
          [] (double s) { SpreadRatioCache c; c.update ((float) s); return (double) c.upperRatio; },
          [] (double s) { return std::exp2 (0.5 * s / 1200.0); } },
        { "fine ratio", -100.0, 100.0,
          [] (double cents) { SteppedControlCache c; return (double) c.getFineRatio ((float) cents); },
          [] (double cents) { return std::exp2 (cents / 1200.0); } },
        { "drive gain", -99.0, 12.0,
          [] (double db) { return (double) DriveSaturation ((float) db).gain; },
          [] (double db) { return std::pow (10.0, db / 20.0); } },
        { "drive of a full-scale sine peak", 0.01, 12.0,
          [] (double db) { return (double) DriveSaturation ((float) db).apply (0.8f); },
          [] (double db) { const auto g = std::pow (10.0, db / 20.0); return std::tanh (g * 0.8) / std::tanh (g); } },
        { "drive times a carrier of -0.7 (the feedback path)", 0.01, 12.0,
          [] (double db) { return (double) DriveSaturation ((float) db).applyScaled (0.8f, -0.7f); },
          [] (double db) { const auto g = std::pow (10.0, db / 20.0); return -0.7 * std::tanh (g * 0.8) / std::tanh (g); } },
        { "shaper at a carrier of 0.6", 0.0, 1.0,
          [shaped] (double a) { return shaped (a, 0.6); }, [exactShaped] (double a) { return exactShaped (a, 0.6); } },
        { "shaper at a carrier of -0.05", 0.0, 1.0,
          [shaped] (double a) { return shaped (a, -0.05); }, [exactShaped] (double a) { return exactShaped (a, -0.05); } },
        { "exponential wave", 0.0, 0.9999999,
          [] (double t) { return (double) getEffectWaveformValue (exponential, t, 0, ringSeed); },
          [] (double t) { const auto f = (double) (float) t; return 2.0 * std::expm1 (4.0 * f) / std::expm1 (4.0) - 1.0; } },
    };

    constexpr int steps = 200000;

    for (const auto& site : sites)
    {
        double worst = 0.0;

        for (int i = 0; i <= steps; ++i)
        {
            const auto v = site.low + (site.high - site.low) * (double) i / (double) steps;
            worst = std::max (worst, std::abs (site.fast (v) - site.exact (v)));
        }

        EXPECT_LT (worst, 1.0e-6) << site.name;
    }

    // The end points the stages rely on are exact.
    EXPECT_EQ (EffectMath::centsToRatio (0.0f), 1.0f);
    EXPECT_EQ (getEffectWaveformValue (exponential, 0.0, 0, ringSeed), -1.0f);
}

TEST (EffectWaveformTest, RampedShaperRunMatchesSampleBySample)
{
    // The run computes every sample's coefficients at once; it must give exactly what shaping
    // sample by sample with a shaper that refreshes on each change gives, and leave the same cache.
    constexpr int count = 21; // more than one internal chunk
    float amounts[count];
    float left[count], right[count];

    for (int i = 0; i < count; ++i)
    {
        // Amounts rise from -0.2 to 1.2, so the ramp passes through both clamped regions as well
        // as the active range.
        amounts[i] = -0.2f + 0.07f * (float) i;
        left[i] = -1.0f + 0.1f * (float) i;
        right[i] = 0.9f - 0.085f * (float) i;
    }

    amounts[3] = 0.00005f;                                  // bypassed
    // NaN compares unequal to everything, itself included, so a cache that refreshes on change is
    // put to the test at this sample and the one after it.
    amounts[4] = std::numeric_limits<float>::quiet_NaN();   // shapes nothing
    amounts[9] = amounts[8];                                // unchanged amount

    TanhShaper reference;
    float expectedLeft[count], expectedRight[count];

    for (int i = 0; i < count; ++i)
    {
        // One shaper serves both channels, so the right sample normally reuses the coefficients
        // just computed for the left.
        expectedLeft[i] = reference.processSample (left[i], amounts[i]);
        expectedRight[i] = reference.processSample (right[i], amounts[i]);
    }

    TanhShaper shaper;
    float* channels[2] { left, right };
    // Works in place on left and right, so the expected values have to be taken from them before
    // this call.
    shaper.applyToRampedRun (channels, 2, amounts, count);

    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ (left[i], expectedLeft[i]) << i;
        ASSERT_EQ (right[i], expectedRight[i]) << i;
    }

    // The state left behind matters because a later processSample call with the same amount may
    // reuse it. The ramp ends on an ordinary number, so plain equality works for lastAmount.
    EXPECT_EQ (shaper.lastAmount, reference.lastAmount);
    EXPECT_EQ (shaper.gain, reference.gain);
    EXPECT_EQ (shaper.normaliser, reference.normaliser);
    EXPECT_EQ (shaper.bypassed, reference.bypassed);
}

TEST (EffectWaveformTest, UnitClampMatchesJlimitForEveryKindOfValue)
{
    // Includes the float just inside -1 and the one just above 1, where a wrong comparison would
    // show first, along with both zeros, infinities and a denormal.
    const float values[] { 0.0f, -0.0f, 0.3f, -0.99999994f, 1.0f, -1.0f, 1.0000001f, -1.5f, 7.0e30f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min(), -1.0e-30f };

    for (const auto v : values)
    {
        const auto expected = juce::jlimit (-1.0f, 1.0f, v);
        // -0 and +0 compare equal, so the sign is checked separately; the value check alone would
        // miss a clamp that turns -0 into +0.
        EXPECT_EQ (std::signbit (EffectMath::clampToUnitRange (v)), std::signbit (expected)) << v;
        EXPECT_EQ (EffectMath::clampToUnitRange (v), expected) << v;
    }

    // NaN is tested apart from the list because it does not equal itself, so an equality check
    // would fail even for the right result.
    EXPECT_TRUE (std::isnan (EffectMath::clampToUnitRange (std::numeric_limits<float>::quiet_NaN())));
}
