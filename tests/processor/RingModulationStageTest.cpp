#include "dsp/RingModulationStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <complex>
#include <limits>

namespace
{
constexpr double twoPiExact = 6.28318530717958647692;

struct RingSettings
{
    float frequencyHz = 440.0f;
    float fineCents = 0.0f;
    int waveform = 0;
    float phaseDegrees = 0.0f;
    float stereoPhaseDegrees = 0.0f;
    float feedback = 0.0f;
    float shape = 0.0f;
    float driveDb = 0.0f;
    float spreadCents = 0.0f;
    float width = 1.0f;
    float mix = 1.0f;
};

// Runs the whole buffer through the stage in 16-sample sub-blocks, as the processor does.
void runStage (RingModulationStage& stage, juce::AudioBuffer<float>& buffer, const RingSettings& s,
               int startSample = 0, int numSamples = -1)
{
    const auto end = numSamples < 0 ? buffer.getNumSamples() : startSample + numSamples;

    for (int start = startSample; start < end; start += 16)
        stage.process (buffer, start, std::min (16, end - start), s.frequencyHz, s.fineCents, s.waveform,
                       s.phaseDegrees, s.stereoPhaseDegrees, s.feedback, s.shape, s.driveDb,
                       s.spreadCents, s.width, s.mix);
}

juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate,
                                    double frequencyHz, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (twoPiExact * frequencyHz * (i + 17 * channel) / sampleRate));

    return buffer;
}

// Amplitude of one frequency over [start, start + length) by a direct DFT at that frequency.
double toneAmplitude (const float* samples, int start, int length, double frequencyHz, double sampleRate)
{
    std::complex<double> sum;

    for (int i = 0; i < length; ++i)
        sum += (double) samples[start + i] * std::polar (1.0, -twoPiExact * frequencyHz * i / sampleRate);

    return 2.0 * std::abs (sum) / length;
}

// Settles the ramps, restarts the oscillators and returns each channel's frequency in Hz as
// seen by the phase accumulator over one sample.
std::array<double, 2> measureChannelFrequencies (double sampleRate, const RingSettings& settings)
{
    RingModulationStage stage;
    stage.prepare (sampleRate);
    juce::AudioBuffer<float> buffer (2, 8192);
    buffer.clear();
    runStage (stage, buffer, settings);
    stage.reset();
    runStage (stage, buffer, settings, 0, 1);
    return { stage.phaseFraction[0] * sampleRate, stage.phaseFraction[1] * sampleRate };
}
} // namespace

TEST (RingModulationStageTest, SineCarrierGivesSumAndDifferenceOnly)
{
    constexpr double sampleRate = 48000.0;
    RingModulationStage stage;
    stage.prepare (sampleRate);

    // 10 Hz bins over 4800 samples: all four frequencies fall on exact bins.
    auto buffer = makeSines (2, 9600, sampleRate, 1000.0);
    RingSettings settings;
    settings.frequencyHz = 440.0f;
    runStage (stage, buffer, settings);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* out = buffer.getReadPointer (channel);
        EXPECT_NEAR (toneAmplitude (out, 4800, 4800, 560.0, sampleRate), 0.5, 1.0e-3) << channel;
        EXPECT_NEAR (toneAmplitude (out, 4800, 4800, 1440.0, sampleRate), 0.5, 1.0e-3) << channel;
        EXPECT_LT (toneAmplitude (out, 4800, 4800, 1000.0, sampleRate), 1.0e-4) << channel;
        EXPECT_LT (toneAmplitude (out, 4800, 4800, 440.0, sampleRate), 1.0e-4) << channel;
    }
}

TEST (RingModulationStageTest, CarrierGlidesToANewFrequencyAfterPrepare)
{
    constexpr double sampleRate = 48000.0;
    RingModulationStage stage;
    stage.prepare (sampleRate);

    // From 440 Hz towards 300 Hz over the 25 ms ramp; afterwards 700 and 1300 Hz, nothing at 1560 or 560.
    auto buffer = makeSines (2, 6000, sampleRate, 1000.0);
    RingSettings settings;
    settings.frequencyHz = 300.0f;
    runStage (stage, buffer, settings);

    const auto* out = buffer.getReadPointer (0);
    EXPECT_NEAR (toneAmplitude (out, 1200, 4800, 700.0, sampleRate), 0.5, 1.0e-3);
    EXPECT_NEAR (toneAmplitude (out, 1200, 4800, 1300.0, sampleRate), 0.5, 1.0e-3);
    EXPECT_LT (toneAmplitude (out, 1200, 4800, 560.0, sampleRate), 1.0e-4);
    EXPECT_LT (toneAmplitude (out, 1200, 4800, 1440.0, sampleRate), 1.0e-4);
}

TEST (RingModulationStageTest, RampsRestartFromPrepareValues)
{
    constexpr double sampleRate = 44100.0;
    RingModulationStage stage;
    stage.prepare (sampleRate);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 440.0f);

    juce::AudioBuffer<float> buffer (2, 1102);
    buffer.clear();
    RingSettings settings;
    settings.frequencyHz = 1000.0f;
    settings.feedback = 0.5f;
    runStage (stage, buffer, settings, 0, 551);

    // Multiplicative: half-way in time is the geometric mean.
    EXPECT_NEAR (stage.frequencySmoother.getCurrentValue(), std::sqrt (440.0 * 1000.0), 0.1);
    EXPECT_TRUE (stage.frequencySmoother.isSmoothing());
    EXPECT_TRUE (stage.feedbackSmoother.isSmoothing()); // 20 ms = 882 samples
    runStage (stage, buffer, settings, 551, 550);
    EXPECT_TRUE (stage.frequencySmoother.isSmoothing()); // 25 ms = 1102 samples
    EXPECT_FALSE (stage.feedbackSmoother.isSmoothing());
    runStage (stage, buffer, settings, 1101, 1);
    EXPECT_FALSE (stage.frequencySmoother.isSmoothing());
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 1000.0f);
    EXPECT_EQ (stage.feedbackSmoother.getCurrentValue(), 0.5f);

    // A second prepare puts the carrier back at 440 Hz and the linear ramps at 0.
    stage.prepare (sampleRate);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 440.0f);
    EXPECT_EQ (stage.feedbackSmoother.getCurrentValue(), 0.0f);
}

TEST (RingModulationStageTest, FrequencyClampsPerTargetAndChannel)
{
    struct Case
    {
        double sampleRate;
        float frequencyHz, fineCents, spreadCents;
        double expectedLeft, expectedRight;
    };

    const auto down = std::pow (2.0, -50.0 / 1200.0);
    const auto up = std::pow (2.0, 50.0 / 1200.0);
    const Case cases[] {
        { 44100.0, 20000.0f, 0.0f, 0.0f, 19845.0, 19845.0 },                    // target ceiling 0.45 fs
        { 44100.0, 20000.0f, 0.0f, 100.0f, 19845.0 * down, 19845.0 },           // channel ceiling too
        { 44100.0, 0.1f, -100.0f, 100.0f, 0.1 * 0.943874 * down, 0.1 * 0.943874 * up }, // 0.0917 Hz kept
        { 48000.0, 0.01f, -1200.0f, 100.0f, 0.05, 0.1 * 0.5 * up },             // target floor 0.1, channel floor 0.05
        { 48000.0, 440.0f, 1200.0f, 0.0f, 880.0, 880.0 },                       // fine tune
    };

    for (const auto& c : cases)
    {
        RingSettings settings;
        settings.frequencyHz = c.frequencyHz;
        settings.fineCents = c.fineCents;
        settings.spreadCents = c.spreadCents;
        const auto measured = measureChannelFrequencies (c.sampleRate, settings);
        EXPECT_NEAR (measured[0], c.expectedLeft, c.expectedLeft * 2.0e-5) << c.frequencyHz << " Hz, spread " << c.spreadCents;
        EXPECT_NEAR (measured[1], c.expectedRight, c.expectedRight * 2.0e-5) << c.frequencyHz << " Hz, spread " << c.spreadCents;
    }
}

TEST (RingModulationStageTest, MixZeroReturnsTheDryInputExactly)
{
    RingModulationStage stage;
    stage.prepare (48000.0);
    auto buffer = makeSines (2, 2048, 48000.0, 731.0, 0.8f);
    const auto input = buffer;

    RingSettings settings;
    settings.waveform = 10;
    settings.feedback = 0.7f;
    settings.shape = 0.6f;
    settings.driveDb = 9.0f;
    settings.spreadCents = 40.0f;
    settings.stereoPhaseDegrees = 90.0f;
    settings.width = 1.5f;
    settings.mix = 0.0f;
    runStage (stage, buffer, settings);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (channel, i), input.getSample (channel, i)) << channel << " " << i;

    // The wet path, feedback included, kept running underneath.
    EXPECT_NE (stage.feedbackMemory[0], 0.0f);
    EXPECT_NE (stage.feedbackMemory[1], 0.0f);
}

TEST (RingModulationStageTest, WidthScalesTheSideOfTheWetSignal)
{
    RingSettings settings;
    settings.waveform = 9;
    settings.frequencyHz = 97.0f;
    settings.spreadCents = 60.0f;
    settings.stereoPhaseDegrees = 120.0f;

    auto runWithWidth = [&] (float width)
    {
        RingModulationStage stage;
        stage.prepare (48000.0);
        auto buffer = makeSines (2, 4096, 48000.0, 523.0);
        auto s = settings;
        s.width = width;
        runStage (stage, buffer, s);
        return buffer;
    };

    const auto mono = runWithWidth (0.0f);
    const auto normal = runWithWidth (1.0f);
    const auto wide = runWithWidth (2.0f);
    double sideEnergy = 0.0;

    for (int i = 0; i < 4096; ++i)
    {
        const auto left = normal.getSample (0, i), right = normal.getSample (1, i);
        sideEnergy += std::abs (left - right);

        // Width 0: both channels carry the mid (the dry leak of cos (pi/2) in float is -147 dB).
        EXPECT_NEAR (mono.getSample (0, i), mono.getSample (1, i), 1.0e-6f);
        EXPECT_NEAR (mono.getSample (0, i), 0.5f * (left + right), 1.0e-6f);
        // Width 2: the same mid, twice the side.
        EXPECT_NEAR (wide.getSample (0, i) + wide.getSample (1, i), left + right, 1.0e-5f);
        EXPECT_NEAR (wide.getSample (0, i) - wide.getSample (1, i), 2.0f * (left - right), 1.0e-5f);
    }

    EXPECT_GT (sideEnergy, 100.0); // the fixture has a real side signal
}

TEST (RingModulationStageTest, ChannelCountHandling)
{
    RingSettings settings;
    settings.waveform = 6;
    settings.frequencyHz = 151.0f;
    settings.spreadCents = 80.0f;
    settings.phaseDegrees = 30.0f;
    settings.stereoPhaseDegrees = 100.0f;
    settings.feedback = 0.3f;

    // Reference: channel 0 of a stereo run at width 1 is the left wet signal.
    RingModulationStage stereoStage;
    stereoStage.prepare (48000.0);
    auto stereo = makeSines (2, 2048, 48000.0, 440.0);
    runStage (stereoStage, stereo, settings);

    // Mono: the left oscillator (lower ratio, offset p - s/2) on the only channel.
    RingModulationStage monoStage;
    monoStage.prepare (48000.0);
    auto mono = makeSines (1, 2048, 48000.0, 440.0);
    auto monoWide = settings;
    monoWide.width = 0.0f; // width has no effect on one channel
    runStage (monoStage, mono, monoWide);

    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (mono.getSample (0, i), stereo.getSample (0, i), 1.0e-6f) << i;

    EXPECT_EQ (monoStage.cycleCount[1], 0);
    EXPECT_EQ (monoStage.phaseFraction[1], 0.0);
    EXPECT_EQ (monoStage.feedbackMemory[1], 0.0f);

    // Three channels: the third is never touched, the first two match the stereo run.
    RingModulationStage wideStage;
    wideStage.prepare (48000.0);
    auto three = makeSines (3, 2048, 48000.0, 440.0);
    const auto thirdBefore = three;
    runStage (wideStage, three, settings);

    for (int i = 0; i < 2048; ++i)
    {
        ASSERT_EQ (three.getSample (0, i), stereo.getSample (0, i));
        ASSERT_EQ (three.getSample (1, i), stereo.getSample (1, i));
        ASSERT_EQ (three.getSample (2, i), thirdBefore.getSample (2, i));
    }

    // No channels: nothing happens, not even a new ramp target.
    RingModulationStage emptyStage;
    emptyStage.prepare (48000.0);
    juce::AudioBuffer<float> empty (0, 16);
    emptyStage.process (empty, 0, 16, 1000.0f, 0.0f, 0, 0.0f, 0.0f, 0.5f, 0.5f, 6.0f, 50.0f, 1.0f, 1.0f);
    EXPECT_EQ (emptyStage.frequencySmoother.getTargetValue(), 440.0f);
    EXPECT_EQ (emptyStage.feedbackSmoother.getTargetValue(), 0.0f);
    EXPECT_EQ (emptyStage.phaseFraction[0], 0.0);
}

TEST (RingModulationStageTest, SampleAndHoldRestartsItsSequenceOnReset)
{
    RingModulationStage stage;
    stage.prepare (48000.0);
    RingSettings settings;
    settings.waveform = 9;
    settings.frequencyHz = 1000.0f;

    juce::AudioBuffer<float> ones (1, 2000);
    auto fillOnes = [&ones] { for (int i = 0; i < ones.getNumSamples(); ++i) ones.setSample (0, i, 1.0f); };

    fillOnes();
    runStage (stage, ones, settings);
    const auto firstLevel = ones.getSample (0, 0);
    EXPECT_NEAR (firstLevel, -0.502324f, 1.0e-6f);
    EXPECT_GT (stage.cycleCount[0], 5);

    stage.reset();
    EXPECT_EQ (stage.cycleCount[0], 0);
    EXPECT_EQ (stage.phaseFraction[0], 0.0);
    EXPECT_EQ (stage.frequencySmoother.getCurrentValue(), 1000.0f); // ramps keep their values

    fillOnes();
    runStage (stage, ones, settings, 0, 48);
    EXPECT_EQ (ones.getSample (0, 0), firstLevel);
    // 1000 Hz at 48 kHz: the level holds for the first 48 samples of cycle 0.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ (ones.getSample (0, i), firstLevel) << i;
}

TEST (RingModulationStageTest, FeedbackMemoryStaysBounded)
{
    for (const auto waveform : { 0, 3, 9, 10 })
    {
        RingModulationStage stage;
        stage.prepare (48000.0);
        auto buffer = makeSines (2, 4800, 48000.0, 61.0, 3.0f);

        RingSettings settings;
        settings.waveform = waveform;
        settings.frequencyHz = 23.0f;
        settings.feedback = 1.2f; // clamps to 0.95
        settings.shape = 1.0f;
        settings.driveDb = 12.0f;
        settings.width = 2.0f;

        for (int start = 0; start < buffer.getNumSamples(); start += 16)
        {
            runStage (stage, buffer, settings, start, 16);

            for (int channel = 0; channel < 2; ++channel)
            {
                ASSERT_LE (std::abs (stage.feedbackMemory[channel]), 2.0f) << waveform;
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, start))) << waveform;
            }
        }

        EXPECT_EQ (stage.feedbackSmoother.getTargetValue(), 0.95f);
    }

    // Without drive a loud input drives the memory into its clamp at +-2.
    RingModulationStage stage;
    stage.prepare (48000.0);
    RingSettings settings;
    settings.waveform = 3;
    settings.frequencyHz = 10.0f;
    settings.feedback = 0.95f;
    juce::AudioBuffer<float> loud (1, 4800);

    for (int i = 0; i < 4800; ++i)
        loud.setSample (0, i, 5.0f);

    runStage (stage, loud, settings);
    EXPECT_EQ (std::abs (stage.feedbackMemory[0]), 2.0f);
    EXPECT_GT (std::abs (loud.getSample (0, 4799)), 2.0f); // the wet output itself is not clamped
}

TEST (RingModulationStageTest, FeedbackReturnsThePreviousWetSampleBeforeTheDrive)
{
    // A square carrier at 0.1 Hz stays at +1 for the whole test, so an impulse decays by the
    // feedback amount per sample; with drive the return goes through the saturation each time.
    for (const auto driveDb : { 0.0f, 6.0f })
    {
        RingModulationStage stage;
        stage.prepare (48000.0);
        RingSettings settings;
        settings.waveform = 3;
        settings.frequencyHz = 0.1f;
        settings.feedback = 0.5f;
        settings.driveDb = driveDb;

        juce::AudioBuffer<float> buffer (1, 2048);
        buffer.clear();
        runStage (stage, buffer, settings); // ramps arrive; silence leaves the memory at 0
        stage.reset();

        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        runStage (stage, buffer, settings, 0, 32);

        const auto gain = std::pow (10.0f, driveDb * 0.05f);
        auto saturate = [&] (float v) { return driveDb > 0.0f ? std::tanh (gain * v) / std::tanh (gain) : v; };
        auto expected = saturate (1.0f);

        for (int i = 0; i < 32; ++i)
        {
            ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-6f) << driveDb << " dB at " << i;
            expected = saturate (0.5f * expected);
        }
    }
}

TEST (RingModulationStageTest, PhaseOffsetsSplitTheStereoPhase)
{
    // Sine carrier, constant input 1: the first sample shows each channel's start phase,
    // p - s/2 on the left and p + s/2 on the right.
    RingModulationStage stage;
    stage.prepare (48000.0);
    RingSettings settings;
    settings.phaseDegrees = 90.0f;
    settings.stereoPhaseDegrees = 120.0f;
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    runStage (stage, buffer, settings);

    EXPECT_NEAR (buffer.getSample (0, 0), std::sin (twoPiExact * (0.25 - 1.0 / 6.0)), 1.0e-6);
    EXPECT_NEAR (buffer.getSample (1, 0), std::sin (twoPiExact * (0.25 + 1.0 / 6.0)), 1.0e-6);
}

TEST (RingModulationStageTest, NonFiniteInputDoesNotPoisonTheFeedback)
{
    RingModulationStage stage;
    stage.prepare (48000.0);
    RingSettings settings;
    settings.feedback = 0.5f;
    auto buffer = makeSines (1, 256, 48000.0, 300.0);
    buffer.setSample (0, 40, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (0, 80, std::numeric_limits<float>::infinity());
    runStage (stage, buffer, settings);

    for (int i = 82; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;

    EXPECT_TRUE (std::isfinite (stage.feedbackMemory[0]));
}
