/*
 * Drives OutputLimiter with synthetic signals and compares what comes out with fixed numbers, with
 * bounds, or with a slower model of the same arithmetic. A generator builds a two-channel signal,
 * a helper cuts it into host-sized blocks and processes them in place, and the joined output is
 * checked sample by sample. The output at index i belongs to the input at i minus the look-ahead,
 * so nearly every check shifts its index by that amount. The limiter carries its delay, gain and
 * averaging state from block to block, so cases start with a new, prepared limiter or reset it
 * between runs. Some checks also read the limiter's internal fields directly.
 */
#include "dsp/OutputLimiter.h"
#include "ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr float ceiling = OutputLimiter::ceiling;
// Kept as plain ints because process() takes the mode as an int, which also lets a test pass
// values outside the enum.
constexpr int offMode = (int) LimiterMode::off, transparentMode = (int) LimiterMode::transparent,
              punchMode = (int) LimiterMode::punch, softClipMode = (int) LimiterMode::softClip,
              hardClipMode = (int) LimiterMode::hardClip, saturateMode = (int) LimiterMode::saturate;

using Signal = std::vector<std::vector<float>>; // [channel][sample]

// Feeds the whole signal through the limiter in blocks, as a host would, and returns the output.
Signal runLimiter (OutputLimiter& limiter, const Signal& input, int blockSize,
                   const std::function<int (int blockStart)>& modeAt)
{
    // The first channel sets the length for all, so the signal needs at least one channel and its
    // channels must be equally long.
    const auto numChannels = (int) input.size();
    const auto length = (int) input[0].size();
    Signal output (input.size(), std::vector<float> ((size_t) length));
    juce::AudioBuffer<float> block (numChannels, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be short: 4800 samples in blocks of 512 give nine full blocks and one
        // of 192. Samples left in the buffer beyond count are neither processed nor copied out.
        const auto count = std::min (blockSize, length - start);

        for (int ch = 0; ch < numChannels; ++ch)
            block.copyFrom (ch, 0, input[(size_t) ch].data() + start, count);

        // The mode is asked for once per block, so a change can only take effect at a block start.
        limiter.process (block, numChannels, count, modeAt (start));

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy_n (block.getReadPointer (ch), count, output[(size_t) ch].data() + start);
    }

    return output;
}

// Constant-mode shorthand: the lambda ignores the block start, so the limiter sees the same mode
// from first block to last.
Signal runLimiter (OutputLimiter& limiter, const Signal& input, int blockSize, int mode)
{
    return runLimiter (limiter, input, blockSize, [mode] (int) { return mode; });
}

// Fills the whole left channel before the right one. A generator that draws random numbers
// therefore gives the right channel the later part of the sequence, so the channels differ, yet a
// fixed seed repeats both exactly.
Signal stereo (int length, const std::function<float (int channel, int sample)>& generate)
{
    Signal signal (2, std::vector<float> ((size_t) length));

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            signal[(size_t) ch][(size_t) i] = generate (ch, i);

    return signal;
}

// A NaN leaves the result unchanged, because std::max keeps its first argument when the comparison
// is false. Tests that care about NaN compare each sample instead.
float peakOf (const Signal& signal, int from = 0)
{
    auto peak = 0.0f;

    for (const auto& channel : signal)
        for (size_t i = (size_t) from; i < channel.size(); ++i)
            peak = std::max (peak, std::abs (channel[i]));

    return peak;
}
} // namespace

TEST (OutputLimiterTest, LookAheadAndRingSizeFollowTheSampleRate)
{
    struct Case { double sampleRate; int lookAhead; int ringSize; };
    // The look-aheads match 1.5 ms with halves rounded to the even number: 48000 Hz gives 72, 1000
    // Hz gives 1.5 and so 2, 3000 Hz gives 4.5 and so 4. Each ring is longer than its look-ahead,
    // since it has to hold the current sample besides the delayed ones, and none is shorter than
    // 4.
    const Case cases[] = { { 44100.0, 66, 128 }, { 48000.0, 72, 128 }, { 96000.0, 144, 256 }, { 22050.0, 33, 64 },
                           { 1000.0, 2, 4 },     { 3000.0, 4, 8 },      { 500.0, 1, 4 },      { 999.0, 1, 4 } };

    for (const auto& c : cases)
    {
        OutputLimiter limiter;
        limiter.prepare (c.sampleRate, 2);
        EXPECT_EQ (limiter.getLookAheadSamples(), c.lookAhead) << c.sampleRate;
        EXPECT_EQ (limiter.ringSize, c.ringSize) << c.sampleRate;
        // With a power-of-two size, masking an index with size - 1 wraps it just as a modulo
        // would, so index 128 in a ring of 128 becomes 0.
        EXPECT_EQ (limiter.ringMask, c.ringSize - 1) << c.sampleRate;
    }
}

TEST (OutputLimiterTest, LimitingModesNeverExceedTheCeiling)
{
    constexpr int length = 4800;
    const auto plus12dB = std::pow (10.0f, 12.0f / 20.0f);

    // The seed is fixed and the noise is drawn once, so every rate, mode and block size meets the
    // same samples, spread between -10 and 10.
    juce::Random random (0x5EED);
    const auto noise = stereo (length, [&random] (int, int) { return (random.nextFloat() * 2.0f - 1.0f) * 10.0f; });

    // Peaks placed on and next to common block boundaries, one pair closer than the look-ahead.
    auto impulsesAt = [] (float amplitude, int channel)
    {
        return stereo (length, [=] (int ch, int i)
        {
            const int positions[] = { 0, 63, 64, 66, 72, 511, 512, 720, 721, 1024, 1030, 3000 };
            const auto hit = std::find (std::begin (positions), std::end (positions), i) != std::end (positions);
            // A negative channel puts the impulses on both sides. Even positions are positive and
            // odd ones negative, so 720 and 721 form a full swing between two adjacent samples.
            return hit && (channel < 0 || ch == channel) ? (i % 2 == 0 ? amplitude : -amplitude) : 0.0f;
        });
    };

    // Each input has to make the limiter work: even the full-scale impulses of 1.0 lie above the
    // ceiling of 0.96605.
    const struct { const char* name; Signal signal; } inputs[] = {
        { "square of amplitude 2", stereo (length, [] (int, int i) { return (i / 50) % 2 == 0 ? 2.0f : -2.0f; }) },
        { "full-scale impulses", impulsesAt (1.0f, -1) },
        { "impulses of 8 on the right only", impulsesAt (8.0f, 1) },
        { "+20 dB noise", noise },
        { "step from silence to +12 dB", stereo (length, [=] (int, int i) { return i < 1000 ? 0.0f : plus12dB; }) },
    };

    // At 48000 Hz the look-ahead is 72, so blocks of 72 and 73 sit exactly on it and just past it,
    // while blocks of 1 carry all state across calls.
    for (const auto sampleRate : { 44100.0, 48000.0 })
        for (const auto mode : { transparentMode, punchMode })
            for (const auto blockSize : { 1, 17, 64, 72, 73, 512 })
                for (const auto& input : inputs)
                {
                    OutputLimiter limiter;
                    limiter.prepare (sampleRate, 2);
                    const auto output = runLimiter (limiter, input.signal, blockSize, mode);
                    // There is no tolerance, so rounding in the product of sample and gain may not
                    // lift a peak by even one bit. The models further down clamp after applying
                    // the gain for the same reason.
                    EXPECT_LE (peakOf (output), ceiling)
                        << input.name << ", mode " << mode << ", block " << blockSize << ", " << sampleRate << " Hz";
                }
}

TEST (OutputLimiterTest, GainFallsAheadOfALoudStepAndSettlesAtTheCeiling)
{
    constexpr int stepIndex = 2000, length = 6000;
    // The loud part flips sign every 40 samples but keeps its magnitude of 2, so its gain target
    // stays constant at ceiling / 2, about 0.483.
    const auto input = stereo (length, [] (int, int i)
    {
        return i < stepIndex ? 0.5f : ((i / 40) % 2 == 0 ? 2.0f : -2.0f);
    });

    for (const auto mode : { transparentMode, punchMode })
    {
        SCOPED_TRACE (mode);
        OutputLimiter limiter;
        limiter.prepare (48000.0, 2);
        const auto lookAhead = limiter.getLookAheadSamples();
        const auto output = runLimiter (limiter, input, 100, mode);

        for (const auto& channel : output)
        {
            // Until the loud part reaches the gain path the quiet signal passes at unity gain.
            for (int i = lookAhead; i < stepIndex; ++i)
                ASSERT_EQ (channel[(size_t) i], 0.5f) << i;

            // The last quiet sample to leave the delay is already turned down...
            EXPECT_LT (channel[(size_t) (stepIndex + lookAhead - 1)], 0.49f);
            // With a look-ahead of 72, transparent mode averages 73 gains. At index 2071 one of
            // them is still 1 and 72 are about 0.483, which gives roughly 0.49 and an output near
            // 0.245. The lower bound makes sure the sample is turned down, not muted or inverted.
            EXPECT_GT (channel[(size_t) (stepIndex + lookAhead - 1)], 0.0f);

            // ...so the loud part comes out at the ceiling from its first sample on.
            for (int i = stepIndex + lookAhead; i < length; ++i)
            {
                ASSERT_LE (std::abs (channel[(size_t) i]), ceiling) << i;
                // One index later, at 2072, the 73 averaged gains all date from the step or after
                // it, so the average has reached the target. The lower limit catches a gain that
                // drops further than needed.
                ASSERT_GT (std::abs (channel[(size_t) i]), ceiling - 1.0e-4f) << i;
            }
        }
    }
}

TEST (OutputLimiterTest, ReleaseTimeDependsOnTheMode)
{
    constexpr double sampleRate = 48000.0;
    // The signal must outlast the slower case, which is measured at index 11308 in transparent
    // mode; punch is measured at 6001.
    constexpr int burstEnd = 4000, length = 30000;
    constexpr float quietLevel = 0.25f;
    const auto input = stereo (length, [] (int, int i)
    {
        return i < burstEnd ? ((i / 30) % 2 == 0 ? 2.0f : -2.0f) : quietLevel;
    });
    // The burst has magnitude 2, so this is the settled gain from which the release starts, about
    // 0.483.
    const auto limitedGain = ceiling / 2.0f;

    const struct { int mode; double releaseSeconds; } cases[] = { { transparentMode, 0.15 }, { punchMode, 0.04 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        OutputLimiter limiter;
        limiter.prepare (sampleRate, 2);
        const auto lookAhead = limiter.getLookAheadSamples();
        const auto window = c.mode == punchMode ? lookAhead / 4 + 1 : lookAhead + 1;
        const auto output = runLimiter (limiter, input, 256, c.mode);

        // One time constant after the release began (the look-ahead plus half the averaging window
        // after the burst), the gain has recovered all but 1/e of its reduction.
        const auto index = burstEnd + lookAhead + window / 2 + (int) std::lround (c.releaseSeconds * sampleRate);
        // The input is constant after the burst, so dividing by its level recovers the gain. This
        // holds only from burstEnd + lookAhead on, when the delayed sample is a quiet one.
        const auto gain = output[0][(size_t) index] / quietLevel;
        // The share of the reduction still left should be about 0.368, which puts the gain near
        // 0.81.
        EXPECT_NEAR ((1.0 - gain) / (1.0 - limitedGain), std::exp (-1.0), 0.02);
        EXPECT_NEAR (output[1][(size_t) index], output[0][(size_t) index], 1.0e-7);
    }
}

TEST (OutputLimiterTest, SwitchingBetweenTransparentAndPunchMidStreamKeepsTheCeiling)
{
    constexpr int noiseEnd = 2400, length = 24000;
    constexpr float quietLevel = 0.25f;
    juce::Random random (77);
    const auto input = stereo (length, [&random] (int, int i)
    {
        return i < noiseEnd ? (random.nextFloat() * 2.0f - 1.0f) * 10.0f : quietLevel;
    });

    // Switches while loud, and twice during the release, where an average left over from the
    // other window length would show up as gain above unity.
    const auto modeAt = [] (int start)
    {
        // The switch points are multiples of the block size of 100 used below, so each takes
        // effect at exactly the sample named here.
        return start < 1200 ? transparentMode : start < 3600 ? punchMode : start < 6000 ? transparentMode : punchMode;
    };

    OutputLimiter limiter;
    limiter.prepare (48000.0, 2);
    const auto output = runLimiter (limiter, input, 100, modeAt);
    // The delay still delivers noise for the length of the look-ahead after the input has gone
    // quiet, so the bounds below start at 2472.
    const auto quietStart = noiseEnd + limiter.getLookAheadSamples();

    EXPECT_LE (peakOf (output), ceiling);

    for (const auto& channel : output)
    {
        for (int i = quietStart; i < length; ++i)
        {
            ASSERT_GE (channel[(size_t) i], 0.0f) << i;
            // The input here is exactly the quiet level, so any larger output means a gain above
            // 1.
            ASSERT_LE (channel[(size_t) i], quietLevel) << i;
        }

        // The last switch leaves 18000 samples in punch mode, more than nine of its 1920-sample
        // time constants, so the gain must be practically back at 1.
        EXPECT_NEAR (channel.back(), quietLevel, 1.0e-4f);
    }
}

// A direct model of the gain path: minimum over the last L + 1 targets, release smoothing and a
// plain average over the last W smoothed gains (the history before the start counts as unity).
TEST (OutputLimiterTest, LimitingMatchesADirectModelOfTheGainPath)
{
    constexpr int length = 6000;
    juce::Random random (4242);

    // Decaying bursts give strictly rising targets for longer than the look-ahead, which is what
    // fills the minimum queue to its largest size.
    const auto input = stereo (length, [&random] (int ch, int i)
    {
        const auto phase = i % 500;
        // The right channel decays more slowly and dominates the shared peak. From 6 it needs
        // about 164 samples to fall to the ceiling, well over the 72 samples of look-ahead at
        // 48000 Hz.
        const auto envelope = 6.0f * std::exp (-(float) phase / (ch == 0 ? 40.0f : 90.0f));
        return (i % 2 == 0 ? envelope : -envelope) + (random.nextFloat() - 0.5f) * 0.2f;
    });

    // The lowest rate covers the tiny windows: with a look-ahead of 2, transparent mode averages 3
    // gains, and punch mode 2 / 4 + 1 = 1, which means no averaging at all.
    for (const auto sampleRate : { 1000.0, 4000.0, 48000.0 })
        for (const auto mode : { transparentMode, punchMode })
        {
            SCOPED_TRACE (std::to_string (sampleRate) + " Hz, mode " + std::to_string (mode));
            OutputLimiter limiter;
            limiter.prepare (sampleRate, 2);
            const auto output = runLimiter (limiter, input, 37, mode);

            const auto lookAhead = limiter.getLookAheadSamples();
            const auto window = mode == punchMode ? lookAhead / 4 + 1 : lookAhead + 1;
            // Per-sample factor for a time constant of 0.15 s or 0.04 s. At 1000 Hz punch mode
            // gives exp (-1 / 40), about 0.975.
            const auto release = std::exp (-1.0f / ((float) sampleRate * (mode == punchMode ? 0.04f : 0.15f)));

            std::vector<float> targets, smoothed;
            auto gain = 1.0f;

            for (int i = 0; i < length; ++i)
            {
                const auto peak = std::max (std::abs (input[0][(size_t) i]), std::abs (input[1][(size_t) i]));
                // Both channels share one target taken from the louder of them, so a peak of 4 on
                // one side turns both down to about 0.24.
                targets.push_back (peak > ceiling ? ceiling / peak : 1.0f);
                // Near the start fewer than L + 1 targets exist. Leaving out the missing ones
                // equals counting them as 1, since no target is larger.
                const auto minimum = *std::min_element (targets.begin() + std::max (0, i - lookAhead), targets.end());
                // The gain drops to a lower minimum at once but climbs back gradually, so it never
                // exceeds the current minimum. Each gain in the averaging window was formed while
                // the sample now leaving the delay was still inside the minimum window, so their
                // average cannot exceed that sample's own target.
                gain = gain > minimum ? minimum : minimum + release * (gain - minimum);
                smoothed.push_back (gain);

                // Summed afresh in double for each sample, so no rounding error builds up here.
                // The comparison below therefore allows a small tolerance instead of asking for
                // equal bits.
                auto sum = 0.0;

                for (int k = i - window + 1; k <= i; ++k)
                    sum += k < 0 ? 1.0 : (double) smoothed[(size_t) k];

                const auto average = (float) (sum / window);

                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto delayed = i >= lookAhead ? input[(size_t) ch][(size_t) (i - lookAhead)] : 0.0f;
                    const auto expected = std::clamp (delayed * average, -ceiling, ceiling);
                    ASSERT_NEAR (output[(size_t) ch][(size_t) i], expected, 1.0e-6f) << "channel " << ch << ", sample " << i;
                }
            }
        }
}

TEST (OutputLimiterTest, LimiterOffIsAnExactDelayOnEveryChannel)
{
    constexpr int length = 3000;
    juce::Random random (9);
    const auto input = stereo (length, [&random] (int, int) { return (random.nextFloat() * 2.0f - 1.0f) * 4.0f; });

    // The look-ahead at 44100 Hz is 66, so these sizes include a block exactly as long as the
    // delay and one a sample longer.
    for (const auto blockSize : { 1, 13, 66, 67, 512 })
    {
        SCOPED_TRACE (blockSize);
        OutputLimiter limiter;
        limiter.prepare (44100.0, 2);
        const auto lookAhead = limiter.getLookAheadSamples();

        const auto output = runLimiter (limiter, input, blockSize, offMode);

        for (size_t ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (output[ch][(size_t) i], i < lookAhead ? 0.0f : input[ch][(size_t) (i - lookAhead)]) << ch << ", " << i;

        // A mono buffer runs through the first ring only.
        limiter.reset();
        // The braces wrap the right channel as a one-channel signal. Without the reset before it,
        // the first 66 mono samples would be the tail of the stereo run instead of silence.
        const auto monoOutput = runLimiter (limiter, Signal { input[1] }, blockSize, offMode);

        for (int i = 0; i < length; ++i)
            ASSERT_EQ (monoOutput[0][(size_t) i], i < lookAhead ? 0.0f : input[1][(size_t) (i - lookAhead)]) << i;

        // The reset emptied both rings and the mono run must not have written to the second, so it
        // still holds only zeros.
        EXPECT_TRUE (std::all_of (limiter.delayLines[1].begin(), limiter.delayLines[1].end(), [] (float x) { return x == 0.0f; }));
    }
}

TEST (OutputLimiterTest, EveryModeDelaysAQuietImpulseByTheLookAhead)
{
    constexpr int impulseIndex = 10, length = 300;
    // At 0.5 the impulse is below the ceiling and below the soft-clip knee, so only the saturating
    // curve changes it: 0.96605 * tanh (0.5 / 0.96605) is about 0.45967.
    const struct { int mode; float expected; } cases[] = {
        { offMode, 0.5f }, { transparentMode, 0.5f }, { punchMode, 0.5f }, { softClipMode, 0.5f },
        { hardClipMode, 0.5f }, { saturateMode, 0.459669f },
        { -3, 0.5f }, { 9, 0.459669f }, // out-of-range modes clamp to Off and Saturate
    };

    const auto input = stereo (length, [] (int, int i) { return i == impulseIndex ? 0.5f : 0.0f; });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        OutputLimiter limiter;
        limiter.prepare (48000.0, 2);
        const auto output = runLimiter (limiter, input, 64, c.mode);
        const auto arrival = impulseIndex + limiter.getLookAheadSamples();

        for (const auto& channel : output)
            for (int i = 0; i < length; ++i)
            {
                // The impulse entered at 10 and must leave at 82. Everywhere else exact zero is
                // required, so a mode may neither smear it nor add an offset.
                if (i == arrival)
                    EXPECT_NEAR (channel[(size_t) i], c.expected, 1.0e-6f);
                else
                    ASSERT_EQ (channel[(size_t) i], 0.0f) << i;
            }
    }
}

TEST (OutputLimiterTest, ClipModesShapeTheDelayedSampleWithoutGainReduction)
{
    // A loud sample first drives the gain path down; the clip modes must ignore it.
    const struct { int mode; float in; float expected; float tolerance; } cases[] = {
        { hardClipMode, 1.5f, 0.96605f, 0.0f },
        { hardClipMode, -1.5f, -0.96605f, 0.0f },
        { hardClipMode, 0.9f, 0.9f, 0.0f },
        { saturateMode, 0.96605f, 0.735738f, 2.0e-6f },
        { saturateMode, -0.96605f, -0.735738f, 2.0e-6f },
        { softClipMode, 0.5f, 0.5f, 0.0f },
        { softClipMode, 1.2f, 0.936095f, 2.0e-6f },
        { softClipMode, 0.57963f + 0.38642f, 0.873925f, 2.0e-6f },
        { softClipMode, 10.0f, 0.96605f, 1.0e-6f },
        { softClipMode, -10.0f, -0.96605f, 1.0e-6f },
    };

    // The soft clip is linear up to 0.57963 and then adds 0.38642 * tanh of the excess over
    // 0.38642. For 1.2 that excess ratio is about 1.605, giving 0.57963 + 0.35647, or about
    // 0.9361. Rows with zero tolerance demand the exact float.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.mode) + ", input " + std::to_string (c.in));
        OutputLimiter limiter;
        limiter.prepare (48000.0, 2);
        const auto lookAhead = limiter.getLookAheadSamples();
        // The loud first sample leaves at index lookAhead, so the checks begin one later. A gain
        // reduction it caused would still be releasing over the samples checked and would show in
        // them.
        const auto output = runLimiter (limiter, stereo (400, [&c] (int, int i) { return i == 0 ? 4.0f : c.in; }), 64, c.mode);

        for (const auto& channel : output)
            for (int i = lookAhead + 1; i < 400; ++i)
                ASSERT_NEAR (channel[(size_t) i], c.expected, c.tolerance) << i;
    }
}

TEST (OutputLimiterTest, NonFiniteInputDoesNotPoisonTheGainState)
{
    constexpr int nanIndex = 1000, infinityIndex = 2000, length = 96000;

    // The NaN on the right comes with a loud sample on the left, which must still be limited.
    const auto input = stereo (length, [] (int ch, int i)
    {
        if (i == nanIndex)
            return ch == 0 ? 4.0f : std::numeric_limits<float>::quiet_NaN();

        if (ch == 0 && i == infinityIndex)
            return std::numeric_limits<float>::infinity();

        return 0.5f;
    });

    OutputLimiter limiter;
    limiter.prepare (48000.0, 2);
    const auto lookAhead = limiter.getLookAheadSamples();
    const auto output = runLimiter (limiter, input, 128, transparentMode);

    // The loud left sample must pull the gain down before it arrives, even though its partner on
    // the right is NaN.
    EXPECT_LT (output[0][(size_t) (nanIndex + lookAhead - 1)], 0.4f);

    // The ceiling holds even for the broken samples: the NaN leaves as silence, the infinite
    // sample times its zero gain at most at the ceiling.
    for (int i = 0; i < length; ++i)
    {
        // A comparison with NaN is false, so these two checks fail on a NaN as well as on a sample
        // that is too loud.
        ASSERT_LE (std::abs (output[0][(size_t) i]), OutputLimiter::ceiling) << i;
        ASSERT_LE (std::abs (output[1][(size_t) i]), OutputLimiter::ceiling) << i;
    }

    EXPECT_EQ (output[1][(size_t) (nanIndex + lookAhead)], 0.0f);

    // A NaN or infinity added to a running sum would never leave it again, because subtracting the
    // same value later gives NaN.
    EXPECT_TRUE (std::isfinite (limiter.averageSum));
    // The infinite sample drives the gain to zero. Some 94000 samples follow it, about 13 release
    // time constants of 7200, so the level must be back.
    EXPECT_NEAR (output[0].back(), 0.5f, 1.0e-3f);
    EXPECT_NEAR (output[1].back(), 0.5f, 1.0e-3f);
}

TEST (OutputLimiterTest, InactiveCallsLeaveAudioAndStateUntouched)
{
    juce::AudioBuffer<float> buffer (2, 64);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 3.0f * std::sin (0.1f * (float) (i + 7 * ch)));

    // Before the first prepare the audio passes unchanged and undelayed.
    {
        OutputLimiter unprepared;
        juce::AudioBuffer<float> copy (buffer);
        unprepared.process (copy, 2, 64, transparentMode);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (copy.getSample (ch, i), buffer.getSample (ch, i));
    }

    OutputLimiter limiter;
    limiter.prepare (48000.0, 2);
    // Processing a loud block first fills the delay, queue and average, so the comparisons below
    // have real state to check and not just initial values.
    juce::AudioBuffer<float> warmUp (buffer);
    limiter.process (warmUp, 2, 64, punchMode);
    // A copy by value, serving as the snapshot that the fields are compared with after each
    // inactive call.
    const auto before = limiter;

    for (const auto numSamples : { 0, -5 })
    {
        juce::AudioBuffer<float> copy (buffer);
        // The mode differs from the one used in the warm-up, so an inactive call that still
        // recorded it would show up in lastMode.
        limiter.process (copy, 2, numSamples, softClipMode);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (copy.getSample (ch, i), buffer.getSample (ch, i));

        EXPECT_EQ (limiter.delayLines, before.delayLines);
        EXPECT_EQ (limiter.writeIndex, before.writeIndex);
        EXPECT_EQ (limiter.minimumValues, before.minimumValues);
        EXPECT_EQ (limiter.minimumTimes, before.minimumTimes);
        EXPECT_EQ (limiter.minimumHead, before.minimumHead);
        EXPECT_EQ (limiter.minimumTail, before.minimumTail);
        EXPECT_EQ (limiter.sampleCounter, before.sampleCounter);
        EXPECT_EQ (limiter.averageBuffer, before.averageBuffer);
        EXPECT_EQ (limiter.averageSum, before.averageSum);
        EXPECT_EQ (limiter.averageWriteIndex, before.averageWriteIndex);
        EXPECT_EQ (limiter.averageWindowLength, before.averageWindowLength);
        EXPECT_EQ (limiter.smoothedGain, before.smoothedGain);
        EXPECT_EQ (limiter.lastMode, before.lastMode);
    }
}

TEST (OutputLimiterTest, ClipCurvesStayWithinAMillionthOfTheirFormulasEverywhere)
{
    // The clip modes use the fast tanh; over every input level, quiet to far beyond full scale,
    // their output keeps to the curves evaluated in double with the library tanh.
    const struct { int mode; std::function<double (double)> curve; } cases[] = {
        { saturateMode, [] (double x) { return (double) ceiling * std::tanh (x / (double) ceiling); } },
        { softClipMode, [] (double x)
          {
              // Knee and range add up to the ceiling of 0.96605, which the curve therefore
              // approaches but does not pass. Working on the magnitude and restoring the sign
              // keeps it symmetric.
              const double knee = 0.57963, range = 0.38642;
              const auto magnitude = std::abs (x);
              const auto shaped = magnitude <= knee ? magnitude : knee + range * std::tanh ((magnitude - knee) / range);
              return x < 0.0 ? -shaped : shaped;
          } },
    };

    constexpr int length = 240000;
    // Sweeps the left channel from -12 to just under 12 in steps of 0.0001, with the right channel
    // as its mirror image, so both signs are covered on both channels.
    const auto level = [] (int channel, int i) { return (channel == 0 ? 1.0f : -1.0f) * (-12.0f + 24.0f * (float) i / (float) length); };

    for (const auto& c : cases)
    {
        OutputLimiter limiter;
        limiter.prepare (48000.0, 2);
        const auto lookAhead = limiter.getLookAheadSamples();
        const auto output = runLimiter (limiter, stereo (length, level), 512, c.mode);
        double worst = 0.0;

        // The first lookAhead outputs are the initial silence of the delay and have no input level
        // to compare with.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = lookAhead; i < length; ++i)
                worst = std::max (worst, std::abs (output[(size_t) ch][(size_t) i] - c.curve (level (ch, i - lookAhead))));

        EXPECT_LT (worst, 1.0e-6) << "mode " << c.mode;
    }
}

TEST (OutputLimiterTest, LongQuietStretchesMatchTheSampleBySampleGainPathExactly)
{
    // Bursts far above the ceiling, each followed by a quiet stretch long enough for the release
    // to settle completely; the model repeats the limiter's own arithmetic, running sum included,
    // so the two must agree to the bit through every settle and every new burst.
    constexpr double sampleRate = 1000.0;
    constexpr int length = 40000;
    juce::Random random (99);

    const auto input = stereo (length, [&random] (int ch, int i)
    {
        const auto loud = i % 8000 < 300;
        // Bursts reach up to 4 in magnitude. Between them the left channel stays within 0.95, just
        // under the ceiling, so the targets there are exactly 1. The 7700 quiet samples span more
        // than 50 of the slower mode's 150-sample time constants.
        return (random.nextFloat() - 0.5f) * (loud ? 8.0f : (ch == 0 ? 1.9f : 0.4f));
    });

    for (const auto mode : { transparentMode, punchMode })
        for (const auto blockSize : { 37, 512 })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode) + ", blocks of " + std::to_string (blockSize));
            OutputLimiter limiter;
            limiter.prepare (sampleRate, 2);
            const auto output = runLimiter (limiter, input, blockSize, mode);

            const auto lookAhead = limiter.getLookAheadSamples();
            // The ring has room for the longest averaging window, so one size serves both modes.
            const auto historyLength = lookAhead + 1;
            const auto window = mode == punchMode ? lookAhead / 4 + 1 : lookAhead + 1;
            const auto release = std::exp (-1.0f / ((float) sampleRate * (mode == punchMode ? 0.04f : 0.15f)));

            std::vector<float> targets, history ((size_t) historyLength, 1.0f);
            auto gain = 1.0f;
            auto sum = 0.0;
            auto write = 0;

            for (int i = 0; i < length; ++i)
            {
                const auto peak = std::max (std::abs (input[0][(size_t) i]), std::abs (input[1][(size_t) i]));
                // For a peak at or below the ceiling this divides the ceiling by itself and gives
                // exactly 1, with no branch.
                targets.push_back (ceiling / std::max (peak, ceiling));
                const auto minimum = *std::min_element (targets.begin() + std::max (0, i - lookAhead), targets.end());
                gain = gain > minimum ? minimum : minimum + release * (gain - minimum);

                // This must be read before the new gain is stored. In transparent mode the window
                // fills the ring of 3, so the leaving slot is the very one about to be
                // overwritten; in punch mode, with a window of 1, it is the slot before it.
                const auto leaving = history[(size_t) ((write - window + historyLength) % historyLength)];
                history[(size_t) write] = gain;

                // The first sample adds up the whole window, newest gain first, with the untouched
                // slots counting as 1. Later samples only add the new gain and take off the
                // leaving one, which carries the same rounding forward as the limiter's running
                // sum; a fresh sum each time could differ in the last bits.
                if (i == 0)
                    for (int k = 0, index = write; k < window; ++k, index = index == 0 ? historyLength - 1 : index - 1)
                        sum += (double) history[(size_t) index];
                else
                    sum += (double) gain - (double) leaving;

                write = (write + 1) % historyLength;
                // The division is done in double and rounded to float once, since another order of
                // rounding could break the exact comparison below.
                const auto average = (float) (sum / (double) window);

                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto delayed = i >= lookAhead ? input[(size_t) ch][(size_t) (i - lookAhead)] : 0.0f;
                    ASSERT_EQ (output[(size_t) ch][(size_t) i], std::clamp (delayed * average, -ceiling, ceiling))
                        << "channel " << ch << ", sample " << i;
                }
            }
        }
}
