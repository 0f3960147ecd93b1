/*
 * Checks an LFO that is advanced one sub-block at a time, by feeding it hand-built settings and
 * clocks and comparing the returned value and the stored state with worked-out numbers. Each call
 * to advanceLfoState returns the level at the start of the sub-block and then leaves the state
 * ready for the next one, so the order and count of calls are part of every expectation. The clock
 * decides the mode: without a usable host position the phase accumulates from the rate, and with
 * sync on and a valid one it is derived from the position. Random levels are predicted by a second
 * generator with the same seed, which has to be drawn from in exactly the order the LFO draws.
 */
#include "dsp/LfoState.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
// One fixed seed for every generator here, so that a separate reference generator yields the same
// numbers as the one handed to the LFO.
constexpr juce::int64 modulationSeed = 0x42564C49;

// The order is the waveform index the settings carry, so it must match the LFO's own list. Indices
// outside it clamp: -1 plays sine and 9 plays smoothRandom.
enum Wave { sine, triangle, sawUp, sawDown, square, sampleAndHold, smoothRandom };

// A neutral baseline: no tempo lock, no restart, no fade and no offset, so the raw wave reaches
// the output. Tests switch on only the feature they examine.
LfoSettings freeSettings (int waveform)
{
    LfoSettings settings;
    settings.waveform = waveform;
    settings.rateHz = 1.0f;
    settings.sync = false;
    settings.unipolar = false;
    settings.retrigger = false;
    settings.fadeSeconds = 0.0f;
    settings.offset = 0.0f;
    return settings;
}

// Sets nothing but the sample rate. The tests use it as a clock without a host position, on which
// the LFO runs free even when sync is on.
ModulationClock standaloneClock (double sampleRate)
{
    ModulationClock clock;
    clock.sampleRate = sampleRate;
    return clock;
}

// Marks the position valid whatever it is, which lets a test pass NaN or infinity as a position
// the host claims is good. A transport start has to be set separately.
ModulationClock playingClock (double sampleRate, double ppq)
{
    ModulationClock clock;
    clock.sampleRate = sampleRate;
    clock.ppqAtSubBlockStart = ppq;
    clock.ppqValid = true;
    clock.playing = true;
    return clock;
}

// Maps one draw from 0..1 to -1..1. Every call uses up one number, so a call whose result is
// dropped still matters: it keeps a reference generator in step.
float level (juce::Random& random) { return random.nextFloat() * 2.0f - 1.0f; }
} // namespace

// The phase offset places t directly, so one call shows the wave (and the output mapping) at t.
TEST (LfoStateTest, WaveShapesAndOutputMappingOverOneCycle)
{
    // t is in cycles. The expected value follows wave, unipolar mapping, offset, clamp in that
    // order: sawUp at 0.75 is 0.5, becomes 0.75 unipolar, and 1.25 with the offset of 0.5, which
    // clamps to 1.
    struct Case { int waveform; double t; bool unipolar; float offset; float expected; };
    const Case cases[] = {
        { sine, 0.0, false, 0.0f, 0.0f },       { sine, 0.25, false, 0.0f, 1.0f },
        { sine, 0.5, false, 0.0f, 0.0f },       { sine, 0.75, false, 0.0f, -1.0f },
        { triangle, 0.0, false, 0.0f, -1.0f },  { triangle, 0.25, false, 0.0f, 0.0f },
        { triangle, 0.5, false, 0.0f, 1.0f },   { triangle, 0.75, false, 0.0f, 0.0f },
        { sawUp, 0.0, false, 0.0f, -1.0f },     { sawUp, 0.25, false, 0.0f, -0.5f },
        { sawUp, 0.75, false, 0.0f, 0.5f },     { sawDown, 0.0, false, 0.0f, 1.0f },
        { sawDown, 0.75, false, 0.0f, -0.5f },  { square, 0.0, false, 0.0f, 1.0f },
        { square, 0.49, false, 0.0f, 1.0f },    { square, 0.5, false, 0.0f, -1.0f },
        { square, 0.99, false, 0.0f, -1.0f },
        // Out-of-range wave indices clamp to the ends of the list.
        { -1, 0.25, false, 0.0f, 1.0f },
        // Unipolar maps -1..1 to 0..1; the offset is added after the mapping and clamped.
        { sawUp, 0.0, true, 0.0f, 0.0f },       { sawUp, 0.5, true, 0.0f, 0.5f },
        { sine, 0.25, true, 0.0f, 1.0f },       { triangle, 0.5, true, -1.0f, 0.0f },
        { sawUp, 0.25, true, 0.25f, 0.5f },     { sawUp, 0.75, true, 0.5f, 1.0f },
        { square, 0.0, false, 0.5f, 1.0f },     { square, 0.5, false, 0.5f, -0.5f },
        { sawDown, 0.75, false, -0.75f, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "wave " << c.waveform << " t " << c.t << " unipolar " << c.unipolar
                                         << " offset " << c.offset);
        // A fresh state per case keeps the stored phase at 0, so t comes from the phase offset
        // alone; a reused one would add the previous sub-block's advance.
        LfoState state;
        juce::Random random (modulationSeed);
        auto settings = freeSettings (c.waveform);
        settings.phaseDegrees = (float) (c.t * 360.0);
        settings.unipolar = c.unipolar;
        settings.offset = c.offset;

        EXPECT_NEAR (advanceLfoState (state, settings, 16, standaloneClock (44100.0), random), c.expected, 1.0e-5f);
    }
}

TEST (LfoStateTest, FreeRunningSawFollowsItsRateAndReturnsTheSubBlockStart)
{
    // 25 Hz at 1000 Hz in 10-sample sub-blocks: a quarter cycle per sub-block, exactly.
    LfoState state;
    juce::Random random (modulationSeed);
    const auto settings = [] { auto s = freeSettings (sawUp); s.rateHz = 25.0f; return s; }();
    // The saw is 2t - 1 at phases 0, 0.25, 0.5 and 0.75. The fourth call advances the phase to 1,
    // which wraps to 0, so the fifth value is -1 again.
    const float expected[] = { -1.0f, -0.5f, 0.0f, 0.5f, -1.0f, -0.5f };

    for (auto value : expected)
        EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 10, standaloneClock (1000.0), random), value);
}

TEST (LfoStateTest, FreeRateAdvancesPhasePerSubBlockWithinItsClamps)
{
    // effectiveHz is the rate after limiting to 0.0001..250 Hz. Zero, negative and NaN rates all
    // end at the lower limit, so the phase still moves and stays finite.
    struct Case { float rateHz; double effectiveHz; };
    const Case cases[] = { { 20.0f, 20.0 }, { 0.0001f, 0.0001 }, { 0.0f, 0.0001 }, { -5.0f, 0.0001 },
                           { 250.0f, 250.0 }, { 1000.0f, 250.0 },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0001 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rateHz);
        LfoState state;
        juce::Random random (modulationSeed);
        auto settings = freeSettings (sine);
        settings.rateHz = c.rateHz;

        advanceLfoState (state, settings, 16, standaloneClock (44100.0), random);
        const double perSubBlock = c.effectiveHz * 16.0 / 44100.0;
        EXPECT_NEAR (state.phase, perSubBlock, 1.0e-9);

        // Starts at 1 because the call above was the first of the ten.
        for (int i = 1; i < 10; ++i)
            advanceLfoState (state, settings, 16, standaloneClock (44100.0), random);

        // Even at the 250 Hz limit ten sub-blocks cover only about 0.907 of a cycle, so the floor
        // is 0 for these cases; it matters once a case is fast or long enough to wrap.
        const double expectedPhase = 10.0 * perSubBlock;
        EXPECT_NEAR (state.phase, expectedPhase - std::floor (expectedPhase), 1.0e-9);
    }

    // The figure a user would check: 20 Hz, 16 samples at 44.1 kHz.
    LfoState state;
    juce::Random random (modulationSeed);
    auto settings = freeSettings (sine);
    settings.rateHz = 20.0f;
    advanceLfoState (state, settings, 16, standaloneClock (44100.0), random);
    // 20 * 16 / 44100 = 0.00725624, and the expected figure is that value rounded to six places,
    // hence the wider tolerance.
    EXPECT_NEAR (state.phase, 0.007256, 1.0e-6);
}

TEST (LfoStateTest, TempoLockedPhaseFollowsTheHostPositionForEveryDivision)
{
    // beats is the length of one cycle in quarter notes. Odd divisions up to 13 last two thirds of
    // the one before them, such as 8/3 after 4. Divisions -4 and 40 clamp to 0 and 15.
    struct Case { int division; double beats; };
    const Case cases[] = { { 0, 4.0 }, { 1, 8.0 / 3.0 }, { 2, 2.0 }, { 3, 4.0 / 3.0 }, { 4, 1.0 },
                           { 5, 2.0 / 3.0 }, { 6, 0.5 }, { 7, 1.0 / 3.0 }, { 8, 0.25 }, { 9, 1.0 / 6.0 },
                           { 10, 0.125 }, { 11, 1.0 / 12.0 }, { 12, 0.0625 }, { 13, 1.0 / 24.0 },
                           { 14, 8.0 }, { 15, 16.0 }, { -4, 4.0 }, { 40, 16.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "division " << c.division);
        EXPECT_NEAR (getLfoDivisionBeats (c.division), c.beats, 1.0e-12);

        LfoState state;
        juce::Random random (modulationSeed);
        auto settings = freeSettings (sawUp);
        settings.sync = true;
        settings.division = c.division;
        settings.rateHz = 7.0f; // ignored while tempo-locked

        // 3.25 cycles into the song, then 5.75: the phase is the position, not an accumulation.
        EXPECT_NEAR (advanceLfoState (state, settings, 16, playingClock (48000.0, 3.25 * c.beats), random), -0.5f, 1.0e-5f);
        // Only the fraction of the cycle count is stored. For division 0 the position is 13 beats,
        // 13 / 4 = 3.25 cycles, so the phase is 0.25 and the saw gives 2 * 0.25 - 1 = -0.5.
        EXPECT_NEAR (state.phase, 0.25, 1.0e-9);
        EXPECT_NEAR (advanceLfoState (state, settings, 16, playingClock (48000.0, 5.75 * c.beats), random), 0.5f, 1.0e-5f);
        EXPECT_NEAR (state.phase, 0.75, 1.0e-9);
    }

    // "1/4" at ppq 0.75 with a phase offset: the offset moves the wave, not the stored phase.
    LfoState state;
    juce::Random random (modulationSeed);
    auto settings = freeSettings (sawUp);
    settings.sync = true;
    settings.division = 4;
    EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 16, playingClock (44100.0, 0.75), random), 0.5f);
    EXPECT_DOUBLE_EQ (state.phase, 0.75);
    // 90 degrees adds a quarter cycle: 0.75 + 0.25 reaches 1 and wraps to 0, where the saw is -1.
    settings.phaseDegrees = 90.0f;
    EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 16, playingClock (44100.0, 0.75), random), -1.0f);
    EXPECT_DOUBLE_EQ (state.phase, 0.75);
}

TEST (LfoStateTest, SyncRateFollowsTempoAndDivision)
{
    // The rate is bpm / 60 divided by the beats per cycle: 90 BPM is 1.5 beats a second, and at
    // 1/24 beat per cycle that makes 36 Hz. Divisions -1 and 16 clamp to the ends, as they do for
    // the beat lengths.
    struct Case { double bpm; int division; float expectedHz; };
    const Case cases[] = { { 120.0, 4, 2.0f }, { 120.0, 14, 0.25f }, { 120.0, 15, 0.125f }, { 120.0, 1, 0.75f },
                           { 90.0, 13, 36.0f }, { 120.0, -1, 0.5f }, { 120.0, 16, 0.125f } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (computeLfoSyncRateHz (c.bpm, c.division), c.expectedHz) << c.bpm << " BPM, division " << c.division;
}

TEST (LfoStateTest, FadeRampsAfterRestartAndHoldsWhileAStoppedHostReportsAPosition)
{
    juce::Random random (modulationSeed);
    auto settings = freeSettings (square);
    settings.fadeSeconds = 2.0f;
    // At this rate the wave covers about 0.0002 of a cycle in two seconds, so the square stays at
    // +1 and the output is the fade gain itself.
    settings.rateHz = 0.0001f;
    settings.retrigger = true;

    // Standalone: Retrigger switched on restarts; 2 s at 48 kHz takes 6000 sub-blocks of 16.
    {
        LfoState state;
        // The gain is stepped before it is applied, so the first sub-block already returns one
        // step, 16 / (2 * 48000), and not 0.
        EXPECT_NEAR (advanceLfoState (state, settings, 16, standaloneClock (48000.0), random), 16.0 / 96000.0, 1.0e-9);

        // Runs calls 2 to 5999. The check below is then call 6000, where the ramp arrives at 1,
        // and the one after it shows that the gain stays there.
        for (int i = 2; i < 6000; ++i)
            advanceLfoState (state, settings, 16, standaloneClock (48000.0), random);

        EXPECT_NEAR (advanceLfoState (state, settings, 16, standaloneClock (48000.0), random), 1.0f, 1.0e-6f);
        EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 16, standaloneClock (48000.0), random), 1.0f);
    }

    // Fade 0 after a restart: full level at once.
    {
        LfoState state;
        auto noFade = settings;
        noFade.fadeSeconds = 0.0f;
        EXPECT_FLOAT_EQ (advanceLfoState (state, noFade, 16, standaloneClock (48000.0), random), 1.0f);
        EXPECT_DOUBLE_EQ (state.fadeGain, 1.0);
    }

    // A stopped host with a position: the output is the offset alone until the host plays.
    {
        LfoState state;
        // The position stays valid while playing is false. That pair is what holds the fade, here
        // even with sync off.
        auto stoppedClock = playingClock (48000.0, 12.0);
        stoppedClock.playing = false;
        auto withOffset = settings;
        withOffset.offset = 0.3f;

        for (int i = 0; i < 100; ++i)
            EXPECT_FLOAT_EQ (advanceLfoState (state, withOffset, 16, stoppedClock, random), 0.3f);

        // A hundred sub-blocks have passed without a single fade step, so the 0.3 above is the
        // wave times 0 plus the offset, which the fade does not scale.
        EXPECT_DOUBLE_EQ (state.fadeGain, 0.0);

        // The fade scales the unipolar wave towards 0, not towards its middle.
        auto unipolar = withOffset;
        unipolar.unipolar = true;
        unipolar.offset = 0.0f;
        // The square maps to 1 and is then multiplied by the gain of 0. Fading before the unipolar
        // mapping would give 0.5 here.
        EXPECT_FLOAT_EQ (advanceLfoState (state, unipolar, 16, stoppedClock, random), 0.0f);

        // Free-running (Sync off) while playing: the fade continues from where it held.
        EXPECT_NEAR (advanceLfoState (state, settings, 16, playingClock (48000.0, 12.0), random), 16.0 / 96000.0, 1.0e-9);
    }
}

TEST (LfoStateTest, EnteringTempoLockAndTransportStartRestart)
{
    juce::Random random (modulationSeed);

    // Retrigger off: entering tempo lock still restarts the fade, and only the first locked sub-block does.
    {
        LfoState state;
        auto settings = freeSettings (square);
        settings.sync = true;
        settings.division = 0;
        settings.fadeSeconds = 1.0f;

        // No position means no lock yet, and with Retrigger off a fresh state does not restart, so
        // the one-second fade is not running and the level is full.
        EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 16, standaloneClock (48000.0), random), 1.0f);
        EXPECT_NEAR (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.0), random), 16.0 / 48000.0, 1.0e-9);
        // Two fade steps add up, which a second restart would have reset to one. At ppq 0.01 the
        // four-beat cycle is only 0.0025 in, so the square is still +1.
        EXPECT_NEAR (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.01), random), 32.0 / 48000.0, 1.0e-9);
    }

    // Free-running: a transport start restarts the phase only while Retrigger is on.
    for (const bool retrigger : { false, true })
    {
        SCOPED_TRACE (testing::Message() << "retrigger " << retrigger);
        LfoState state;
        auto settings = freeSettings (sawUp);
        settings.rateHz = 25.0f;
        settings.retrigger = retrigger;

        advanceLfoState (state, settings, 10, standaloneClock (1000.0), random);
        advanceLfoState (state, settings, 10, standaloneClock (1000.0), random);
        // Both variants must stand at half a cycle here, or the comparison below could not tell a
        // restart (-1 at phase 0) from running on (0 at phase 0.5).
        ASSERT_DOUBLE_EQ (state.phase, 0.5);

        auto start = playingClock (1000.0, 0.0);
        start.transportRetrigger = true;
        EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 10, start, random), retrigger ? -1.0f : 0.0f);
    }
}

TEST (LfoStateTest, RandomWavesFollowTheGeneratorSequence)
{
    // Free-running: a restart draws S&H, glide start, glide end; each phase wrap draws S&H and a new end.
    {
        juce::Random random (modulationSeed);
        // Same seed as the LFO's generator: drawing from it in the documented order predicts each
        // level. Equal seeds at the end show that the LFO drew neither more nor fewer numbers.
        juce::Random reference (modulationSeed);
        LfoState state;
        auto settings = freeSettings (smoothRandom);
        settings.rateHz = 25.0f;
        settings.retrigger = true;

        // The order of the three names is the order of the draws, since declarators in one
        // declaration are initialised from left to right.
        const float hold0 = level (reference), from0 = level (reference), to0 = level (reference);
        // The glide fraction (1 - cos(pi * t)) / 2 at t = 0, 0.25, 0.5 and 0.75, about 0, 0.146,
        // 0.5 and 0.854.
        const float glideAt[] = { 0.0f, (1.0f - std::sqrt (0.5f)) * 0.5f, 0.5f, (1.0f + std::sqrt (0.5f)) * 0.5f };

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR (advanceLfoState (state, settings, 10, standaloneClock (1000.0), random),
                         from0 + (to0 - from0) * glideAt[i], 1.0e-6f);
            // The fourth call wraps the phase as it finishes and so has already replaced the held
            // value by the time it returns; only the first three still show the old one.
            if (i < 3)
            {
                EXPECT_EQ (state.sampleHoldValue, hold0);
            }
        }

        // A wrap draws two numbers, not three: the old glide end becomes the new start. That is
        // why the next output is exactly to0, without a jump.
        const float hold1 = level (reference), to1 = level (reference);
        EXPECT_EQ (state.sampleHoldValue, hold1);
        EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 10, standaloneClock (1000.0), random), to0);

        // Changing the wave neither restarts nor draws: both random waves share the same state and
        // phase. This call sits at phase 0.25 of the new cycle and the following one at 0.5, hence
        // glideAt[2] below.
        auto sampleAndHoldSettings = settings;
        sampleAndHoldSettings.waveform = sampleAndHold;
        EXPECT_FLOAT_EQ (advanceLfoState (state, sampleAndHoldSettings, 10, standaloneClock (1000.0), random), hold1);

        settings.waveform = 9; // clamps to Smooth Random
        EXPECT_NEAR (advanceLfoState (state, settings, 10, standaloneClock (1000.0), random),
                     to0 + (to1 - to0) * glideAt[2], 1.0e-6f);
        EXPECT_EQ (random.getSeed(), reference.getSeed());
    }

    // Tempo-locked: the segment changes with the offset-inclusive cycle number, not the stored phase.
    {
        juce::Random random (modulationSeed);
        juce::Random reference (modulationSeed);
        LfoState state;
        auto settings = freeSettings (sampleAndHold);
        settings.sync = true;
        settings.division = 4;
        // A quarter cycle on top of one beat per cycle: ppq 0.5 and 0.7 give 0.75 and 0.95, both
        // cycle 0, while 0.8 gives 1.05 and starts cycle 1 although the stored phase has not
        // wrapped.
        settings.phaseDegrees = 90.0f;

        const float hold0 = level (reference);
        // Entering tempo lock restarts the LFO and draws three numbers. The two glide levels are
        // not checked but must be taken, or the reference would fall behind.
        level (reference);
        level (reference);
        EXPECT_EQ (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.5), random), hold0);
        EXPECT_EQ (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.7), random), hold0);

        const float hold1 = level (reference);
        level (reference);
        EXPECT_EQ (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.8), random), hold1);
        EXPECT_EQ (state.lastSyncCycle, 1);
        EXPECT_EQ (advanceLfoState (state, settings, 16, playingClock (48000.0, 0.95), random), hold1);
        EXPECT_EQ (random.getSeed(), reference.getSeed());
    }
}

TEST (LfoStateTest, BrokenHostPositionsAndParametersKeepTheOutputFinite)
{
    juce::Random random (modulationSeed);
    auto settings = freeSettings (sawUp);
    settings.sync = true;
    settings.rateHz = 25.0f;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // A non-finite position counts as none, so the LFO runs free at its rate.
    LfoState state;
    // The clock still says the position is valid, so the value itself has to be checked. The step
    // from -1 to -0.5 on the next call is the quarter cycle of 25 Hz, which shows that the free
    // rate took over.
    EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 10, playingClock (1000.0, nan), random), -1.0f);
    EXPECT_FLOAT_EQ (advanceLfoState (state, settings, 10, playingClock (1000.0, std::numeric_limits<double>::infinity()), random), -0.5f);

    // An absurd but finite position keeps a sane cycle number.
    for (const double ppq : { 1.0e30, -1.0e30 })
    {
        // A cycle count of this size does not fit even a 64-bit integer, and converting it without
        // limiting it first would be undefined behaviour in C++.
        const auto value = advanceLfoState (state, settings, 10, playingClock (1000.0, ppq), random);
        // Comparisons with NaN are false, so this range check rejects NaN as well.
        EXPECT_TRUE (value >= -1.0f && value <= 1.0f) << ppq;
    }

    auto brokenParameters = freeSettings (sine);
    brokenParameters.phaseDegrees = std::numeric_limits<float>::quiet_NaN();
    brokenParameters.offset = std::numeric_limits<float>::quiet_NaN();
    brokenParameters.fadeSeconds = std::numeric_limits<float>::quiet_NaN();
    // Forces a restart, so that the fade really runs with its NaN length.
    brokenParameters.retrigger = true;
    LfoState fresh;

    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (std::isfinite (advanceLfoState (fresh, brokenParameters, 16, standaloneClock (44100.0), random)));

    // The output alone is not enough: a NaN kept in the state would carry over into every later
    // sub-block.
    EXPECT_TRUE (std::isfinite (fresh.phase) && std::isfinite (fresh.fadeGain));
}

// Smooth Random's glide uses the fast sine (and Sine the library's); across the whole cycle both
// stay within a millionth of the formulas evaluated in double precision.
TEST (LfoStateTest, SineAndSmoothRandomFollowTheirFormulasAcrossTheCycle)
{
    constexpr double pi = 3.14159265358979323846;
    double worstSine = 0.0, worstGlide = 0.0;

    for (int i = 0; i < 100000; ++i)
    {
        // The phase offset places t; the random levels come from the same seed as the LFO's.
        const auto degrees = (float) (360.0 * i / 100000.0);
        // Recomputed from the rounded float, so that the rounding of the degrees, which is of a
        // size close to the tolerance, does not count as an error of the wave.
        const auto t = (double) degrees / 360.0;

        juce::Random random (modulationSeed);
        LfoState state;
        auto settings = freeSettings (sine);
        settings.phaseDegrees = degrees;
        worstSine = std::max (worstSine, std::abs (advanceLfoState (state, settings, 16, standaloneClock (48000.0), random)
                                                   - std::sin (2.0 * pi * t)));

        juce::Random glideRandom (modulationSeed);
        LfoState glideState;
        // Draws the levels up front. With Retrigger off the fresh state does not restart and draw
        // again, so the from and to read here are the ones the call below glides between.
        drawLfoRandomValues (glideState, glideRandom);
        const double from = glideState.smoothRandomFrom, to = glideState.smoothRandomTo;
        auto glideSettings = freeSettings (smoothRandom);
        glideSettings.phaseDegrees = degrees;
        // The formula is half a cosine stretched over the cycle, running from the start level at t
        // = 0 to the end level as t nears 1.
        worstGlide = std::max (worstGlide, std::abs (advanceLfoState (glideState, glideSettings, 16, standaloneClock (48000.0), glideRandom)
                                                     - (from + (to - from) * (1.0 - std::cos (pi * t)) * 0.5)));
    }

    EXPECT_LT (worstSine, 1.0e-6);
    EXPECT_LT (worstGlide, 1.0e-6);
}
