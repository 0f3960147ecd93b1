/*
 * Checks AmplitudeModulationStage by feeding it sines and constants and comparing the output with
 * values worked out beforehand. Each test prepares a stage of its own and drives it through
 * runStage(). Since parameters ramp from their prepare() values, a test that needs settled ones
 * either measures late in the buffer or calls settleAndRestart() first. Some tests also read the
 * stage's smoothers and phase counters directly.
 */
#include "dsp/AmplitudeModulationStage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>

namespace
{
constexpr double twoPiExact = 6.28318530717958647692;

// The defaults are a full-depth sine with no drive, bias or spread, heard fully wet, so a test
// sets only what it is about.
struct AmSettings
{
    float frequencyHz = 200.0f;
    float depth = 1.0f;
    // The tests below use 0 as sine, 2 as sawtooth, 3 as square and 9 as sample and hold.
    int waveform = 0;
    float phaseDegrees = 0.0f;
    float stereoPhaseDegrees = 0.0f;
    float bias = 0.0f;
    float shape = 0.0f;
    float driveDb = 0.0f;
    float spreadCents = 0.0f;
    float width = 1.0f;
    float mix = 1.0f;
};

// Feeds the stage blocks of at most 16 samples: a run of 881 is 55 full blocks and one of a single
// sample. With numSamples left negative it goes on to the buffer's end.
void runStage (AmplitudeModulationStage& stage, juce::AudioBuffer<float>& buffer, const AmSettings& s,
               int startSample = 0, int numSamples = -1)
{
    const auto end = numSamples < 0 ? buffer.getNumSamples() : startSample + numSamples;

    for (int start = startSample; start < end; start += 16)
        stage.process (buffer, start, std::min (16, end - start), s.frequencyHz, s.depth, s.waveform,
                       s.phaseDegrees, s.stereoPhaseDegrees, s.bias, s.shape, s.driveDb,
                       s.spreadCents, s.width, s.mix);
}

// Each further channel runs 29 samples ahead of the one before, so left and right differ and
// stereo effects can show.
juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate, double frequencyHz)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (float) std::sin (twoPiExact * frequencyHz * (i + 29 * channel) / sampleRate));

    return buffer;
}

juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

    return buffer;
}

// Correlates the samples with one frequency, like a single DFT bin, scaled so that a sine of
// amplitude 1 reads 1. The window should hold whole cycles: 4800 samples at 48 kHz are 100 ms, so
// multiples of 10 Hz do not leak into each other.
double toneAmplitude (const float* samples, int start, int length, double frequencyHz, double sampleRate)
{
    std::complex<double> sum;

    for (int i = 0; i < length; ++i)
        sum += (double) samples[start + i] * std::polar (1.0, -twoPiExact * frequencyHz * i / sampleRate);

    return 2.0 * std::abs (sum) / length;
}

// Lets every ramp arrive, then restarts the oscillators at phase 0 and cycle 0.
void settleAndRestart (AmplitudeModulationStage& stage, int numChannels, const AmSettings& settings)
{
    // 8192 samples are about 171 ms at 48 kHz, far beyond the 20 and 25 ms ramps that the last
    // test measures.
    auto scratch = makeConstant (numChannels, 8192, 0.0f);
    runStage (stage, scratch, settings);
    stage.reset();
}
} // namespace

TEST (AmplitudeModulationStageTest, SineModulatorGivesCarrierAndSidebands)
{
    constexpr double sampleRate = 48000.0;
    AmplitudeModulationStage stage;
    stage.prepare (sampleRate);

    // The modulator glides up from 5 Hz over the first 25 ms; measure after it.
    auto buffer = makeSines (2, 7200, sampleRate, 1000.0);
    runStage (stage, buffer, AmSettings {});

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* out = buffer.getReadPointer (channel);
        // The gain is (1 + sin) / 2, so the 1000 Hz carrier keeps half its amplitude, and the
        // product of the two sines splits into 0.25 at 1000 - 200 and 1000 + 200 Hz. Measuring
        // starts at sample 2400, which is 50 ms in.
        EXPECT_NEAR (toneAmplitude (out, 2400, 4800, 1000.0, sampleRate), 0.5, 1.0e-3) << channel;
        EXPECT_NEAR (toneAmplitude (out, 2400, 4800, 800.0, sampleRate), 0.25, 1.0e-3) << channel;
        EXPECT_NEAR (toneAmplitude (out, 2400, 4800, 1200.0, sampleRate), 0.25, 1.0e-3) << channel;
        // The modulator only scales the input, so 200 Hz itself must be absent. A tone at 600 Hz
        // would be a sideband of a second harmonic at 400 Hz, which a pure sine lacks.
        EXPECT_LT (toneAmplitude (out, 2400, 4800, 200.0, sampleRate), 1.0e-4) << channel;
        EXPECT_LT (toneAmplitude (out, 2400, 4800, 600.0, sampleRate), 1.0e-4) << channel;
    }
}

TEST (AmplitudeModulationStageTest, GainContourFollowsDepthAndBias)
{
    // 100 Hz at 48 kHz: 480 samples per cycle, so the modulator peaks at sample 120 and dips at
    // 360. A constant input of 1 shows the contour itself. NaN marks a half that is not flat.
    constexpr float notFlat = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        int waveform;
        float depth, bias;
        float atPeak, atTrough, firstHalfFlat, secondHalfFlat;
    };

    // The values fit a modulator m that is moved by the bias, clipped to -1..1 and turned into the
    // gain 1 - depth + depth * (m + 1) / 2. With bias +1 the dip moves from -1 to 0, giving 0.5,
    // and the whole upper half clips to 1. Bias -1 mirrors this: the peak gives 0.5 and the lower
    // half is silent.
    const Case cases[] {
        { "square, depth 1", 3, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f },     // input, then silence
        { "sine, bias +1", 0, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, notFlat },    // flat top, 0.5 at the dip
        { "sine, bias -1", 0, 1.0f, -1.0f, 0.5f, 0.0f, notFlat, 0.0f },   // at most 0.5, silent half
        { "sine, depth 0.5", 0, 0.5f, 0.0f, 1.0f, 0.5f, notFlat, notFlat },
        { "sine, depth 0", 0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        AmplitudeModulationStage stage;
        stage.prepare (48000.0);
        AmSettings settings;
        settings.frequencyHz = 100.0f;
        settings.waveform = c.waveform;
        settings.depth = c.depth;
        settings.bias = c.bias;
        settleAndRestart (stage, 1, settings);

        auto buffer = makeConstant (1, 480, 1.0f);
        runStage (stage, buffer, settings);
        const auto* contour = buffer.getReadPointer (0);

        EXPECT_NEAR (contour[120], c.atPeak, 1.0e-6f) << c.name;
        EXPECT_NEAR (contour[360], c.atTrough, 1.0e-6f) << c.name;

        // The samples right on the half-cycle edges are left out.
        for (int i = 1; i < 479; ++i)
        {
            const auto flat = i < 240 ? c.firstHalfFlat : c.secondHalfFlat;

            if (i != 240 && ! std::isnan (flat))
            {
                ASSERT_NEAR (contour[i], flat, 1.0e-6f) << c.name << " at " << i;
            }

            // With an input of 1 the output is the gain itself, which has to stay within 0 to 1
            // whatever the bias.
            ASSERT_GE (contour[i], -1.0e-6f) << c.name;
            ASSERT_LE (contour[i], 1.0f + 1.0e-6f) << c.name;
        }
    }
}

TEST (AmplitudeModulationStageTest, DepthZeroPassesTheDrivenInput)
{
    AmplitudeModulationStage stage;
    stage.prepare (48000.0);
    AmSettings settings;
    settings.depth = 0.0f;
    // Sample and hold, spread and stereo phase are all on, so modulation leaking through at depth
    // 0 would show.
    settings.waveform = 9;
    settings.spreadCents = 30.0f;
    settings.stereoPhaseDegrees = 45.0f;
    settleAndRestart (stage, 2, settings);

    auto buffer = makeSines (2, 1024, 48000.0, 330.0);
    // The stage works in place, so the comparison needs a copy taken before.
    const auto input = buffer;
    runStage (stage, buffer, settings);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (buffer.getSample (channel, i), input.getSample (channel, i), 1.0e-6f);

    // With 6 dB of drive the wet signal is tanh (g x) / tanh (g).
    settings.driveDb = 6.0f;
    // The stage is not settled again, so a match from sample 0 also requires the drive to apply at
    // once and not ramp.
    buffer = input;
    runStage (stage, buffer, settings);
    // 6 dB gives 10 to the power 0.3, about 1.995. Dividing by tanh of that, about 0.964, brings
    // an input of 1 back to 1.
    const auto gain = std::pow (10.0f, 6.0f * 0.05f);

    for (int i = 0; i < 1024; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), std::tanh (gain * input.getSample (0, i)) / std::tanh (gain), 1.0e-6f);
}

TEST (AmplitudeModulationStageTest, MixZeroIsExactlyDryAndWidthZeroIsMono)
{
    // Settings that would colour the wet signal are all on, so that a trace of it in the dry
    // output breaks the equality.
    AmSettings settings;
    settings.frequencyHz = 7.0f;
    settings.waveform = 10;
    settings.shape = 0.8f;
    settings.bias = 0.2f;
    settings.driveDb = 8.0f;
    settings.spreadCents = 100.0f;
    settings.stereoPhaseDegrees = 180.0f;

    AmplitudeModulationStage dryStage;
    dryStage.prepare (48000.0);
    auto dry = makeSines (2, 4096, 48000.0, 450.0);
    const auto input = dry;
    settings.mix = 0.0f;
    runStage (dryStage, dry, settings);

    // Compared with exact equality and from the first sample, as nothing was run to settle the
    // stage.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (dry.getSample (channel, i), input.getSample (channel, i));

    AmplitudeModulationStage monoStage;
    monoStage.prepare (48000.0);
    auto mono = input;
    settings.mix = 1.0f;
    settings.width = 0.0f;
    runStage (monoStage, mono, settings);
    double difference = 0.0;

    for (int i = 0; i < 4096; ++i)
    {
        ASSERT_NEAR (mono.getSample (0, i), mono.getSample (1, i), 1.0e-6f) << i;
        difference += std::abs (input.getSample (0, i) - input.getSample (1, i));
    }

    // Guards the test itself: had the two input channels been alike, the mono check would pass
    // without width doing anything.
    EXPECT_GT (difference, 100.0);
}

TEST (AmplitudeModulationStageTest, FrequencyClampsPerTargetAndChannel)
{
    struct Case { double sampleRate; float frequencyHz, spreadCents; double expectedLeft, expectedRight; };
    // A spread of 100 cents is shared out as 50 down on the left and 50 up on the right, factors
    // of about 0.9715 and 1.0293.
    const auto down = std::pow (2.0, -50.0 / 1200.0);
    const auto up = std::pow (2.0, 50.0 / 1200.0);
    // The target is clamped first, then spread, then clamped again for each channel. In the last
    // row 20000 Hz becomes 19845; the left goes down to about 19280, while the right would reach
    // about 20426 and is held at 19845.
    const Case cases[] {
        { 48000.0, 0.05f, 100.0f, 0.05 * down, 0.05 * up }, // 0.0486 Hz is above the 0.02 Hz channel floor
        { 48000.0, 0.001f, 0.0f, 0.05, 0.05 },              // target floor
        { 44100.0, 20000.0f, 0.0f, 19845.0, 19845.0 },      // 0.45 fs
        { 44100.0, 20000.0f, 100.0f, 19845.0 * down, 19845.0 },
    };

    for (const auto& c : cases)
    {
        AmplitudeModulationStage stage;
        stage.prepare (c.sampleRate);
        AmSettings settings;
        settings.frequencyHz = c.frequencyHz;
        settings.spreadCents = c.spreadCents;
        settleAndRestart (stage, 2, settings);

        // The oscillators restart at phase 0, so after a single sample phaseFraction is the step
        // per sample in cycles. Times the sample rate it gives Hz: 0.45 * 44100 = 19845.
        auto buffer = makeConstant (2, 1, 0.0f);
        runStage (stage, buffer, settings);
        EXPECT_NEAR (stage.phaseFraction[0] * c.sampleRate, c.expectedLeft, c.expectedLeft * 2.0e-5) << c.frequencyHz;
        EXPECT_NEAR (stage.phaseFraction[1] * c.sampleRate, c.expectedRight, c.expectedRight * 2.0e-5) << c.frequencyHz;
    }
}

TEST (AmplitudeModulationStageTest, ChannelCountHandling)
{
    AmSettings settings;
    settings.frequencyHz = 13.0f;
    settings.waveform = 7;
    settings.spreadCents = 70.0f;
    settings.phaseDegrees = 50.0f;
    settings.stereoPhaseDegrees = 140.0f;

    AmplitudeModulationStage stereoStage;
    stereoStage.prepare (48000.0);
    // The third channel is there to show that the stage leaves channels beyond the second
    // untouched.
    auto stereo = makeSines (3, 2048, 48000.0, 250.0);
    const auto before = stereo;
    runStage (stereoStage, stereo, settings);

    AmplitudeModulationStage monoStage;
    monoStage.prepare (48000.0);
    auto mono = makeSines (1, 2048, 48000.0, 250.0);
    runStage (monoStage, mono, settings);

    for (int i = 0; i < 2048; ++i)
    {
        // A mono buffer gets the left channel's treatment, offsets included: here 35 cents down
        // and a start phase of 50 - 140 / 2 = -20 degrees.
        ASSERT_NEAR (mono.getSample (0, i), stereo.getSample (0, i), 1.0e-6f) << i;
        ASSERT_EQ (stereo.getSample (2, i), before.getSample (2, i)) << i;
    }

    // With one channel the right oscillator must not advance.
    EXPECT_EQ (monoStage.cycleCount[1], 0);
    EXPECT_EQ (monoStage.phaseFraction[1], 0.0);

    AmplitudeModulationStage emptyStage;
    emptyStage.prepare (48000.0);
    juce::AudioBuffer<float> empty (0, 16);
    // Without channels the call must not even set ramp targets: 300 Hz and depth 0.5 are passed
    // in, yet the targets stay at the 5 Hz and 1 that prepare() gave.
    emptyStage.process (empty, 0, 16, 300.0f, 0.5f, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ (emptyStage.frequencySmoother.getTargetValue(), 5.0f);
    EXPECT_EQ (emptyStage.depthSmoother.getTargetValue(), 1.0f);
}

TEST (AmplitudeModulationStageTest, PhaseOffsetsSplitTheStereoPhase)
{
    // Sawtooth modulator, depth 1, constant input 1: the first contour value is (saw + 1) / 2 =
    // the start phase in cycles, p - s/2 on the left and p + s/2 on the right.
    AmplitudeModulationStage stage;
    stage.prepare (48000.0);
    AmSettings settings;
    settings.waveform = 2;
    settings.phaseDegrees = 180.0f;
    settings.stereoPhaseDegrees = 90.0f;
    // One sample is enough and needs no settling: it is taken at the start phase, before the
    // frequency matters, and depth already starts at 1.
    auto buffer = makeConstant (2, 1, 1.0f);
    runStage (stage, buffer, settings);

    // p is 180 / 360 = 0.5 cycles and s/2 is 45 / 360 = 0.125, hence 0.5 - 0.125 and 0.5 + 0.125.
    EXPECT_NEAR (buffer.getSample (0, 0), 0.375f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 0), 0.625f, 1.0e-6f);
}

TEST (AmplitudeModulationStageTest, SampleAndHoldRestartsItsSequenceOnReset)
{
    AmplitudeModulationStage stage;
    stage.prepare (48000.0);
    AmSettings settings;
    settings.waveform = 9;
    settings.frequencyHz = 500.0f;

    auto first = makeConstant (1, 16, 1.0f);
    runStage (stage, first, settings);
    // The sequence is fixed, so its first held value can be written down. At depth 1 it becomes a
    // gain of about 0.2673.
    EXPECT_NEAR (first.getSample (0, 0), (-0.465399f + 1.0f) * 0.5f, 1.0e-6f);

    // Dozens of cycles pass before the reset in here, so equality below means that the sequence
    // went back to its first value.
    settleAndRestart (stage, 1, settings);
    auto again = makeConstant (1, 16, 1.0f);
    runStage (stage, again, settings);
    EXPECT_EQ (again.getSample (0, 0), first.getSample (0, 0));
}

TEST (AmplitudeModulationStageTest, RampsRestartFromPrepareValues)
{
    constexpr double sampleRate = 44100.0;
    AmplitudeModulationStage stage;
    stage.prepare (sampleRate);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 5.0f);
    EXPECT_EQ (stage.depthSmoother.getCurrentValue(), 1.0f);

    AmSettings settings;
    settings.frequencyHz = 500.0f;
    settings.depth = 0.25f;
    settings.bias = -0.5f;
    // 25 ms at 44.1 kHz are 1102.5 samples, rounded down to 1102. The three runs below add up to
    // that: 881 + 1 + 220.
    auto buffer = makeConstant (2, 1102, 0.0f);

    // Stops one sample short of the end of the 20 ms ramps; the single sample run next must land
    // exactly on their targets, while the longer frequency glide goes on.
    runStage (stage, buffer, settings, 0, 881);
    EXPECT_TRUE (stage.depthSmoother.isSmoothing());  // 20 ms = 882 samples
    EXPECT_TRUE (stage.biasSmoother.isSmoothing());
    runStage (stage, buffer, settings, 881, 1);
    EXPECT_EQ (stage.depthSmoother.getCurrentValue(), 0.25f);
    EXPECT_EQ (stage.biasSmoother.getCurrentValue(), -0.5f);
    EXPECT_TRUE (stage.frequencySmoother.isSmoothing()); // 25 ms = 1102 samples
    runStage (stage, buffer, settings, 882, 220);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 500.0f);

    // reset keeps the ramps where they are; prepare puts them back.
    stage.reset();
    EXPECT_EQ (stage.depthSmoother.getCurrentValue(), 0.25f);
    // Preparing again at the same rate must still undo the ramps.
    stage.prepare (sampleRate);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 5.0f);
    EXPECT_EQ (stage.depthSmoother.getCurrentValue(), 1.0f);
    EXPECT_EQ (stage.biasSmoother.getCurrentValue(), 0.0f);
}
