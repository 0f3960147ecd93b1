#pragma once

#include "FastMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The stages' two tanh saturators: the Shape control's waveshaper on the carrier or modulator,
// and the input drive.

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
