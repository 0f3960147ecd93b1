/*
 * Pins down a random walk by advancing it in small sub-blocks from hand-built states and comparing
 * the results with numbers worked out in the tests. A walk test pairs a WanderState and settings
 * with a seeded generator, then checks the returned value, the state or the generator's seed. A
 * step consumes one random draw, so the seed doubles as a step counter: countDraws replays the
 * sequence to turn two seeds into a count. State and generator carry over between calls, so a run
 * needs its own pair. The tempo table and the input envelope are checked as plain functions.
 */
#include "dsp/WanderState.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr juce::int64 modulationSeed = 0x42564C49;

// Retrigger is on, so the first call on a state whose retriggerWasOn is false restarts the walk
// and takes one step at once. With range 1 and offset 0 the returned value is the smoothed walk
// itself, which lets tests compare it directly with the state.
WanderSettings bipolarSettings (float rateHz, float feel, float smooth)
{
    WanderSettings settings;
    settings.rateHz = rateHz;
    settings.feel = feel;
    settings.smooth = smooth;
    settings.range = 1.0f;
    settings.unipolar = false;
    settings.retrigger = true;
    settings.offset = 0.0f;
    return settings;
}

// How many values a generator drew between two of its seeds (the generator is a plain LCG).
int countDraws (juce::int64 seedBefore, juce::int64 seedAfter)
{
    // Works on a copy of the sequence, so the generator under test is not disturbed. The seed is
    // compared before drawing, so equal seeds give 0; a seed not reached within 9999 draws gives
    // -1.
    juce::Random replay (seedBefore);

    for (int draws = 0; draws < 10000; ++draws)
    {
        if (replay.getSeed() == seedAfter)
            return draws;

        replay.nextFloat();
    }

    return -1;
}

// The sub-block indices (0-based) at which steps were taken, and how many in each.
std::vector<std::pair<int, int>> stepsOverSubBlocks (const WanderSettings& settings, double sampleRate,
                                                     int numSamples, int numSubBlocks)
{
    WanderState state;
    juce::Random random (modulationSeed);
    std::vector<std::pair<int, int>> steps;

    for (int i = 0; i < numSubBlocks; ++i)
    {
        const auto seedBefore = random.getSeed();
        advanceWanderState (state, settings, numSamples, sampleRate, false, random);

        // A result of -1 is also non-zero, so a lost sequence shows up as an unexpected entry
        // instead of passing as a quiet sub-block.
        if (const int draws = countDraws (seedBefore, random.getSeed()); draws != 0)
            steps.emplace_back (i, draws);
    }

    return steps;
}
} // namespace

TEST (WanderStateTest, StepsAtItsRateFreeOrSynced)
{
    using Steps = std::vector<std::pair<int, int>>;

    // 2 Hz at 48 kHz: one step every 24000 samples (1500 sub-blocks). The restart step counts from
    // the start of its sub-block, and a step is taken by the sub-block whose end reaches it.
    EXPECT_EQ (stepsOverSubBlocks (bipolarSettings (2.0f, 0.5f, 0.0f), 48000.0, 16, 3100),
               (Steps { { 0, 1 }, { 1499, 1 }, { 2999, 1 } }));

    // "64 bars" at 120 BPM is one step every 128 s.
    const float sixtyFourBars = computeWanderSyncRateHz (120.0, 20);
    // 120 BPM is 2 beats per second and division 20 lasts 256 beats, so the rate is 2 / 256 =
    // 0.0078125 Hz. At 1000 Hz that is 128000 samples, or 8000 sub-blocks of 16, hence the step in
    // sub-block 7999.
    EXPECT_FLOAT_EQ (sixtyFourBars, 0.0078125f);
    EXPECT_EQ (stepsOverSubBlocks (bipolarSettings (sixtyFourBars, 0.5f, 0.0f), 1000.0, 16, 8100),
               (Steps { { 0, 1 }, { 7999, 1 } }));

    // 250 Hz at 1000 Hz steps every 4 samples, so a 16-sample sub-block takes several; faster clamps to 250.
    for (const float rate : { 250.0f, 4000.0f })
        EXPECT_EQ (stepsOverSubBlocks (bipolarSettings (rate, 0.5f, 0.0f), 1000.0, 16, 3),
                   (Steps { { 0, 5 }, { 1, 4 }, { 2, 4 } })) << rate;

    // Below 0.00005 Hz the period stops growing.
    for (const float rate : { 0.00005f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        WanderState state;
        juce::Random random (modulationSeed);
        advanceWanderState (state, bipolarSettings (rate, 0.5f, 0.0f), 16, 1000.0, false, random);
        // The longest period is 1000 / 0.00005 = 20000000 samples, and the sub-block that
        // restarted the walk has already used 16 of them. Zero, negative and NaN rates must all
        // end at this same period.
        EXPECT_NEAR (state.samplesUntilStep, 1000.0 / 0.00005 - 16.0, 1.0e-3) << rate;
    }

    // A broken sample rate must not hang the step loop.
    WanderState state;
    juce::Random random (modulationSeed);
    EXPECT_TRUE (std::isfinite (advanceWanderState (state, bipolarSettings (2.0f, 0.5f, 0.0f), 16, 0.0, false, random)));
}

TEST (WanderStateTest, SyncRateTableAndClamping)
{
    struct Case { int division; double beats; };
    // Up to division 13 an odd entry lasts two thirds of the one before it, such as 2/3 beat after
    // 1 beat; from 14 on the length doubles. The last two rows are out of range and must clamp to
    // divisions 0 and 20.
    const Case cases[] = { { 0, 0.0625 }, { 1, 1.0 / 24.0 }, { 2, 0.125 }, { 3, 1.0 / 12.0 }, { 4, 0.25 },
                           { 5, 1.0 / 6.0 }, { 6, 0.5 }, { 7, 1.0 / 3.0 }, { 8, 1.0 }, { 9, 2.0 / 3.0 },
                           { 10, 2.0 }, { 11, 4.0 / 3.0 }, { 12, 4.0 }, { 13, 8.0 / 3.0 }, { 14, 4.0 },
                           { 15, 8.0 }, { 16, 16.0 }, { 17, 32.0 }, { 18, 64.0 }, { 19, 128.0 },
                           { 20, 256.0 }, { -1, 0.0625 }, { 21, 256.0 } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (getWanderDivisionBeats (c.division), c.beats, 1.0e-12) << c.division;
        // 150 BPM is 2.5 beats per second, so a division of 0.5 beats gives 5 Hz.
        EXPECT_FLOAT_EQ (computeWanderSyncRateHz (150.0, c.division), (float) (2.5 / c.beats)) << c.division;
    }
}

TEST (WanderStateTest, StepsFollowTheGeneratorAndFeelBoundsTheirSize)
{
    // Each step is exactly (2u - 1) x feel x 1.5 from the shared sequence, clamped to -1..1.
    for (const float feel : { 0.2f, 1.0f, 3.0f })
    {
        SCOPED_TRACE (testing::Message() << "feel " << feel);
        // Retrigger counts as already on, so no restart adds a draw. With 1 sample left the steps
        // fall at samples 1, 5, 9 and so on, one sample into each sub-block and clear of its
        // edges.
        WanderState state { 0.0f, 0.0f, 1.0, true }; // one step per 4-sample sub-block at 250 Hz, 1 kHz
        juce::Random random (modulationSeed);
        juce::Random reference (modulationSeed);
        const auto settings = bipolarSettings (250.0f, feel, 0.0f);
        // Feel 3 must behave like feel 1, so the expected walk uses the clamped value.
        const float clampedFeel = juce::jmin (feel, 1.0f);
        float expectedTarget = 0.0f;
        float largestStep = 0.0f;
        bool restedAtAnEnd = false;

        for (int i = 0; i < 200; ++i)
        {
            const float before = state.targetValue;
            const auto seedBefore = random.getSeed();
            advanceWanderState (state, settings, 4, 1000.0, false, random);

            const float u = reference.nextFloat();
            expectedTarget = juce::jlimit (-1.0f, 1.0f, expectedTarget + (2.0f * u - 1.0f) * clampedFeel * 1.5f);
            ASSERT_EQ (countDraws (seedBefore, random.getSeed()), 1) << "step " << i;
            // The comparison is exact, so a change in the order of the float operations can fail
            // here even when the formula is mathematically the same.
            ASSERT_EQ (state.targetValue, expectedTarget) << "step " << i;

            largestStep = juce::jmax (largestStep, std::abs (state.targetValue - before));
            restedAtAnEnd = restedAtAnEnd || std::abs (state.targetValue) == 1.0f;
        }

        EXPECT_LE (largestStep, clampedFeel * 1.5f);
        // The bound must also be nearly reached: at feel 0.2 the largest of the 200 steps has to
        // lie between 0.27 and 0.3. This catches steps that are too small, which the upper bound
        // alone would let through.
        EXPECT_GT (largestStep, clampedFeel * 1.5f * 0.9f);
        if (clampedFeel == 1.0f)
        {
            EXPECT_TRUE (restedAtAnEnd);
        }
    }
}

TEST (WanderStateTest, FeelZeroStaysAtTheCentreAfterARestart)
{
    struct Case { bool unipolar; float range; float offset; float expected; };
    const Case cases[] = { { false, 1.0f, 0.0f, 0.0f }, { false, 0.5f, 0.25f, 0.25f },
                           { true, 1.0f, 0.0f, 0.5f },  { true, 0.5f, 0.1f, 0.35f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unipolar " << c.unipolar << " range " << c.range << " offset " << c.offset);
        // Starts away from the centre with retrigger off, so the first call sees a rising edge.
        // The value must jump to the centre in that very sub-block, with no lag from 0.7, and
        // later steps have size zero. In unipolar mode the centre is 0.5, so range 0.5 and offset
        // 0.1 give 0.5 x 0.5 + 0.1 = 0.35.
        WanderState state { 0.7f, -0.4f, 3.0, false };
        juce::Random random (modulationSeed);
        auto settings = bipolarSettings (250.0f, 0.0f, 0.0f);
        settings.unipolar = c.unipolar;
        settings.range = c.range;
        settings.offset = c.offset;

        for (int i = 0; i < 500; ++i)
            ASSERT_FLOAT_EQ (advanceWanderState (state, settings, 16, 44100.0, false, random), c.expected) << i;
    }
}

TEST (WanderStateTest, SmoothSetsTheLagTimeConstant)
{
    struct Case { float smooth; double tauSeconds; };
    // The times fit 0.001 + 2.5 x smooth squared seconds, for example 0.001 + 2.5 x 0.25 = 0.626.
    // Smooth is clamped to 0..1 before squaring; otherwise -1 would give 2.501 rather than 0.001.
    const Case cases[] = { { 0.0f, 0.001 }, { 0.5f, 0.626 }, { 1.0f, 2.501 }, { -1.0f, 0.001 }, { 2.0f, 2.501 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "smooth " << c.smooth);
        WanderState state;
        juce::Random random (modulationSeed);
        // At 0.001 Hz the next step is 1000 s away, so the target stays put for the 50 sub-blocks.
        const auto settings = bipolarSettings (0.001f, 1.0f, c.smooth);

        // One step to a fixed target, then the lag closes the same fraction of the gap each sub-block.
        double expected = 0.0;
        const double fraction = 1.0 - std::exp (-16.0 / (c.tauSeconds * 44100.0));

        for (int i = 0; i < 50; ++i)
        {
            const float value = advanceWanderState (state, settings, 16, 44100.0, false, random);
            expected += (state.targetValue - expected) * fraction;
            ASSERT_NEAR (value, expected, 1.0e-5) << i;
        }

        // With a target of 0 the value would never move and the lag check above would pass without
        // testing anything.
        ASSERT_NE (state.targetValue, 0.0f);
    }

    // At Smooth 0 a 16-sample sub-block at 44.1 kHz closes about 30 % of the gap.
    WanderState state { 0.0f, 1.0f, 1.0e9, true };
    juce::Random random (modulationSeed);
    EXPECT_NEAR (advanceWanderState (state, bipolarSettings (1.0f, 1.0f, 0.0f), 16, 44100.0, false, random), 0.3042f, 1.0e-4f);
}

TEST (WanderStateTest, RangeUnipolarAndOffsetMapTheWalk)
{
    struct Case { bool unipolar; float range; float offset; float expected; };
    // Bipolar output is 0.6 x range + offset, limited to -1..1. Unipolar first maps 0.6 to (0.6 +
    // 1) / 2 = 0.8 and limits the result to 0..1, so range 0.5 and offset 0.5 give 0.9. Range
    // itself is clamped to 0..1, which is why 2 acts as 1 and -1 leaves only the offset.
    const Case cases[] = { { false, 1.0f, 0.0f, 0.6f },  { false, 0.5f, 0.0f, 0.3f },  { false, 1.0f, 0.7f, 1.0f },
                           { false, 1.0f, -2.0f, -1.0f }, { true, 1.0f, 0.0f, 0.8f },  { true, 0.5f, 0.5f, 0.9f },
                           { true, 1.0f, -1.0f, 0.0f },  { true, 2.0f, 0.0f, 0.8f },  { false, -1.0f, 0.2f, 0.2f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unipolar " << c.unipolar << " range " << c.range << " offset " << c.offset);
        WanderState state { 0.6f, 0.6f, 1.0e9, true }; // resting on its target, no step due
        juce::Random random (modulationSeed);
        auto settings = bipolarSettings (1.0f, 1.0f, 0.5f);
        settings.unipolar = c.unipolar;
        settings.range = c.range;
        settings.offset = c.offset;

        EXPECT_FLOAT_EQ (advanceWanderState (state, settings, 16, 44100.0, false, random), c.expected);
    }
}

TEST (WanderStateTest, RestartsOnRetriggerEdgeOrTransportStartWithRetrigger)
{
    struct Case { bool wasOn; bool retrigger; bool transportStart; bool restarts; };
    // Retrigger held on does not restart by itself, and a transport start counts only while
    // retrigger is on. Switching retrigger off leaves the walk where it was.
    const Case cases[] = { { false, true, false, true }, { true, true, false, false }, { true, true, true, true },
                           { false, false, true, false }, { true, false, false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "was on " << c.wasOn << " retrigger " << c.retrigger
                                         << " transport start " << c.transportStart);
        WanderState state { 0.5f, 0.5f, 1.0e9, c.wasOn };
        juce::Random random (modulationSeed);
        auto settings = bipolarSettings (1.0f, 0.0f, 0.0f); // Feel 0: a restart leaves it at 0
        settings.retrigger = c.retrigger;

        const float value = advanceWanderState (state, settings, 16, 44100.0, c.transportStart, random);
        EXPECT_FLOAT_EQ (value, c.restarts ? 0.0f : 0.5f);
        // A restart draws once even at feel 0, where the drawn step has no size.
        EXPECT_EQ (countDraws (modulationSeed, random.getSeed()), c.restarts ? 1 : 0);
        EXPECT_EQ (state.retriggerWasOn, c.retrigger);
    }
}

TEST (WanderStateTest, InputEnvelopeRisesFastAndFallsSlowly)
{
    struct Case { float level; float peak; float expected; };
    // The level moves 45 % of the gap when rising and 8 % when falling: 0.5 towards 0.7 gives
    // 0.59, and 0.2 towards 0.1 gives 0.192. The peak is limited to 0..1 first, so infinity counts
    // as 1, while negative and NaN peaks count as 0 and cannot stick in the level.
    const Case cases[] = { { 0.0f, 1.0f, 0.45f }, { 0.0f, 2.0f, 0.45f },   { 0.5f, 0.7f, 0.59f },
                           { 1.0f, 0.0f, 0.92f }, { 0.5f, 0.5f, 0.5f },    { 0.2f, 0.1f, 0.192f },
                           { 0.5f, -0.3f, 0.46f }, { 0.5f, std::numeric_limits<float>::infinity(), 0.725f },
                           { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.46f } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (advanceInputEnvelope (c.level, c.peak), c.expected) << c.level << " " << c.peak;

    // Silence decays by 0.92 per sub-block.
    float level = 1.0f;

    for (int i = 0; i < 10; ++i)
        level = advanceInputEnvelope (level, 0.0f);

    EXPECT_NEAR (level, std::pow (0.92f, 10.0f), 1.0e-6f);
}
