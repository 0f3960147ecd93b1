#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A single NaN or infinite input sample (a broken plug-in upstream, a driver glitch) must not
// poison the output for good: every stage that keeps state derived from its input has to
// forget it, so the output is finite again once the input is, and the limiting and clipping
// modes never let anything past the ceiling, not even the broken sample itself.

namespace
{
namespace id = ParameterIds;

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 64;
constexpr int numBlocks = (int) (2.3 * sampleRate) / blockSize;

struct BadSample
{
    int64_t index;
    int channel;
    float value;
};

// NaN, +inf and -inf, on alternating channels, early in the run, each on a sample that the
// scope rings pick up (every fourth sample of a 16-sample sub-block).
const BadSample badSamples[] {
    { 4416, 0, std::numeric_limits<float>::quiet_NaN() },
    { 8836, 1, std::numeric_limits<float>::infinity() },
    { 13292, 0, -std::numeric_limits<float>::infinity() },
};

struct Case
{
    int effectOrder;
    int limiterMode;
    float feedbackPercent;
};

void configure (BrimvaleAudioProcessor& processor, const Case& c)
{
    processor.setParameterPlainValue (id::effectOrder, (float) c.effectOrder);
    processor.setParameterPlainValue (id::limiterMode, (float) c.limiterMode);
    processor.setParameterPlainValue (id::ringFeedback, c.feedbackPercent);
    processor.setParameterPlainValue (id::ringDrive, 6.0f);
    processor.setParameterPlainValue (id::amDrive, 3.0f);
    processor.setParameterPlainValue (id::masterMix, 70.0f); // the dry path reaches the limiter too

    // The input envelope is the one modulation source fed by the input.
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Enabled"), 1.0f);
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Source"), (float) ModulationSource::inputEnvelope);
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Destination"), (float) ModulationDestination::amDepth);
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Depth"), -60.0f);

    processor.prepareToPlay (sampleRate, blockSize);
}

bool isLimitingOrClipping (int mode) { return mode != (int) LimiterMode::off; }
} // namespace

TEST (NonFiniteInput, EveryStageOrderAndLimiterModeRecovers)
{
    std::vector<Case> cases;

    for (int order = 0; order < 2; ++order)
        for (int mode = 0; mode <= 5; ++mode)
            for (float feedback : { 0.0f, 60.0f })
                cases.push_back ({ order, mode, feedback });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "order " << c.effectOrder << ", limiter mode " << c.limiterMode
                                         << ", feedback " << c.feedbackPercent);

        BrimvaleAudioProcessor clean, hit;
        configure (clean, c);
        configure (hit, c);
        const int lookAhead = hit.getLatencySamples();
        ASSERT_GT (lookAhead, 0);

        juce::AudioBuffer<float> cleanBuffer (2, blockSize), hitBuffer (2, blockSize);
        juce::MidiBuffer midi;
        int nonFiniteAfterRecovery = 0, aboveCeiling = 0, brokenScopePoints = 0;
        float finalDifference = 0.0f;

        for (int block = 0; block < numBlocks; ++block)
        {
            const int64_t blockStart = (int64_t) block * blockSize;
            ProcessorTestHelpers::fillSine (cleanBuffer, 220.0, sampleRate, 0.5f, blockStart);
            hitBuffer.makeCopyOf (cleanBuffer, true);

            for (const auto& bad : badSamples)
                if (bad.index >= blockStart && bad.index < blockStart + blockSize)
                    hitBuffer.setSample (bad.channel, (int) (bad.index - blockStart), bad.value);

            clean.processBlock (cleanBuffer, midi);
            hit.processBlock (hitBuffer, midi);

            // The editor draws the scope rings: a broken sample must not reach them either.
            for (bool ringStage : { true, false })
            {
                float scope[BrimvaleAudioProcessor::scopeSize];
                hit.copyScopeSamples (ringStage, scope);

                for (float point : scope)
                    if (! (std::abs (point) <= 1.5f))
                        ++brokenScopePoints;
            }

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const int64_t t = blockStart + i;
                    const float y = hitBuffer.getSample (channel, i);
                    const float reference = cleanBuffer.getSample (channel, i);

                    if (isLimitingOrClipping (c.limiterMode) && ! (std::abs (y) <= OutputLimiter::ceiling))
                        ++aboveCeiling;

                    // Finite again within the look-ahead plus one block after each broken sample.
                    bool mayBeBroken = false;

                    for (const auto& bad : badSamples)
                        mayBeBroken = mayBeBroken || (t >= bad.index && t < bad.index + 1 + lookAhead + blockSize);

                    if (! mayBeBroken && ! std::isfinite (y))
                        ++nonFiniteAfterRecovery;

                    if (block >= numBlocks - 40)
                        finalDifference = std::max (finalDifference, std::abs (y - reference));
                }
            }
        }

        EXPECT_EQ (nonFiniteAfterRecovery, 0);
        EXPECT_EQ (aboveCeiling, 0);
        EXPECT_EQ (brokenScopePoints, 0);
        // Nothing latched: two seconds later the output is the one an unbroken run gives.
        EXPECT_LT (finalDifference, 1.0e-4f);
    }
}

TEST (NonFiniteInput, BypassedPathDelaysTheBrokenSampleAndForgetsIt)
{
    BrimvaleAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    const int lookAhead = processor.getLatencySamples();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> output;

    for (int block = 0; block < 6; ++block)
    {
        ProcessorTestHelpers::fillSine (buffer, 220.0, sampleRate, 0.5f, (int64_t) block * blockSize);

        if (block == 1)
            buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());

        processor.processBlockBypassed (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            output.push_back (buffer.getSample (0, i));
    }

    // The bypassed path only delays: the broken sample comes out once, L samples later.
    for (size_t t = 0; t < output.size(); ++t)
        EXPECT_EQ (std::isnan (output[t]), t == (size_t) (blockSize + 3 + lookAhead)) << "sample " << t;
}

TEST (NonFiniteInput, BrokenHostPositionLeavesTheModulationFinite)
{
    using P = BrimvaleAudioProcessor;
    P processor;

    // Synced, retriggered LFO and Wander, both routed, so tempo and position reach the stages.
    processor.setParameterPlainValue (P::makeLfoParameterId (0, "Sync"), 1.0f);
    processor.setParameterPlainValue (P::makeLfoParameterId (0, "Retrigger"), 1.0f);
    processor.setParameterPlainValue (P::makeWanderParameterId (0, "Sync"), 1.0f);
    processor.setParameterPlainValue (P::makeWanderParameterId (0, "Retrigger"), 1.0f);

    for (int row = 0; row < 2; ++row)
    {
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Enabled"), 1.0f);
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Source"), (float) (row == 0 ? ModulationSource::lfo1 : ModulationSource::wander1));
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Destination"), (float) (row == 0 ? ModulationDestination::ringFrequency : ModulationDestination::amFrequency));
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Depth"), 80.0f);
    }

    processor.setParameterPlainValue (id::limiterMode, (float) LimiterMode::off);
    processor.prepareToPlay (sampleRate, blockSize);

    ProcessorTestHelpers::FakePlayHead playHead;
    processor.setPlayHead (&playHead);

    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Position { double bpm, ppq; };
    const Position broken[] { { nan, nan }, { inf, inf }, { -inf, -inf }, { 120.0, 1.0e300 }, { 1.0e300, -1.0e300 }, { 0.0, nan } };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int64_t samplesDone = 0;

    const auto runBlock = [&]
    {
        ProcessorTestHelpers::fillSine (buffer, 220.0, sampleRate, 0.5f, samplesDone);
        processor.processBlock (buffer, midi);
        samplesDone += blockSize;
        return ProcessorTestHelpers::allFinite (buffer);
    };

    for (const auto& position : broken)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << position.bpm << ", ppq " << position.ppq);

        // Stopped, then started at the broken position, then playing on from it.
        playHead.set (false, position.ppq, position.bpm);
        EXPECT_TRUE (runBlock());

        for (int block = 0; block < 20; ++block)
        {
            playHead.set (true, position.ppq, position.bpm);
            EXPECT_TRUE (runBlock());
        }

        for (int source = 0; source < P::numSources; ++source)
            EXPECT_TRUE (std::abs (processor.getModulationSourceValue (source)) <= 1.0f) << "source " << source;

        for (int destination = 0; destination < P::numDestinations; ++destination)
        {
            const auto value = processor.getModulatedDestinationValue (destination);
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "destination " << destination;
        }
    }

    // A sane host again: the output stays finite and the modulation moves again.
    for (int block = 0; block < 200; ++block)
    {
        playHead.set (true, (double) block * blockSize / sampleRate * 2.0, 120.0);
        ASSERT_TRUE (runBlock()) << "block " << block;
    }

    processor.setPlayHead (nullptr);
}
