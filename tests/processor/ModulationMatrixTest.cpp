#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The matrix is driven through processBlock with sources whose values are known exactly, and
// judged by what the editor can read and by what reaches the audio.
namespace
{
using ProcessorTestHelpers::maxDifference;
using P = BrimvaleAudioProcessor;
using Access = BrimvaleProcessorTestAccess;
using ProcessorTestHelpers::setPlain;
namespace id = ParameterIds;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Source and destination numbers as the matrix selectors store them.
constexpr int sourceOff = 0, lfo1 = 1, lfo2 = 2, modWheel = 9;
constexpr int destinationOff = 0, ringFrequencyDestination = 1, ringPhaseDestination = 3, ringMixDestination = 10;

struct Row
{
    int source;
    int destination;
    float depth;
    bool enabled = true;
};

void setRow (P& p, int row, const Row& r)
{
    setPlain (p, P::makeMatrixParameterId (row, "Enabled"), r.enabled ? 1.0f : 0.0f);
    setPlain (p, P::makeMatrixParameterId (row, "Source"), (float) r.source);
    setPlain (p, P::makeMatrixParameterId (row, "Destination"), (float) r.destination);
    setPlain (p, P::makeMatrixParameterId (row, "Depth"), r.depth);
}

// For the first second after a restart LFO 1 holds +1 (unipolar square at its start) and LFO 2
// holds -1 (bipolar square half a cycle in). The mod wheel follows CC 1.
std::unique_ptr<P> makeProcessor()
{
    auto p = std::make_unique<P>();
    p->prepareToPlay (sampleRate, blockSize);
    setPlain (*p, P::makeLfoParameterId (0, "Sync"), 0.0f);
    setPlain (*p, P::makeLfoParameterId (0, "Wave"), 4.0f);
    setPlain (*p, P::makeLfoParameterId (1, "Sync"), 0.0f);
    setPlain (*p, P::makeLfoParameterId (1, "Wave"), 4.0f);
    setPlain (*p, P::makeLfoParameterId (1, "Unipolar"), 0.0f);
    setPlain (*p, P::makeLfoParameterId (1, "Phase"), 180.0f);
    return p;
}

/** Two blocks of a 1 kHz sine; CC 1 with modWheelValue (when given) arrives with the first. */
juce::AudioBuffer<float> run (P& p, int modWheelValue = -1, int numBlocks = 2)
{
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        ProcessorTestHelpers::fillSine (block, 1000.0, sampleRate, 0.5f, (int64_t) b * blockSize);
        juce::MidiBuffer midi;

        if (b == 0 && modWheelValue >= 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, modWheelValue), 0);

        p.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, b * blockSize, block, channel, 0, blockSize);
    }

    return output;
}

void processStereoBlock (P& p, const std::vector<float>& left, const std::vector<float>& right)
{
    juce::AudioBuffer<float> block (2, (int) left.size());

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        block.setSample (0, i, left[(size_t) i]);
        block.setSample (1, i, right[(size_t) i]);
    }

    juce::MidiBuffer midi;
    p.processBlock (block, midi);
}

std::vector<float> scope (const P& p, bool ringStage)
{
    std::vector<float> points (128);
    p.copyScopeSamples (ringStage, points.data());
    return points;
}

// Both stages pass their input through unchanged, so a scope point is a function of the input.
void makeStagesTransparent (P& p)
{
    setPlain (p, id::ringMix, 0.0f);
    setPlain (p, id::amMix, 0.0f);
}
} // namespace

TEST (ModulationMatrix, RowsAddInOrderClampAfterEachRowAndReachTheStage)
{
    // All cases target Ring Mix, whose normalised value is its plain value / 100.
    struct Case
    {
        const char* name;
        float rawMix;
        std::vector<Row> rows;
        float published;   // -1: no valid row
        float plainMix;    // what the stage must be given
    };

    const Case cases[] = {
        { "two full rows clamp at the top", 50.0f, { { lfo1, ringMixDestination, 100.0f }, { lfo1, ringMixDestination, 100.0f } }, 1.0f, 100.0f },
        { "the clamp follows every row", 50.0f,
          { { lfo1, ringMixDestination, 100.0f }, { lfo1, ringMixDestination, 100.0f }, { lfo1, ringMixDestination, -100.0f } }, 0.5f, 50.0f },
        { "rows apply in row order", 20.0f, { { lfo1, ringMixDestination, -100.0f }, { lfo1, ringMixDestination, 100.0f } }, 0.5f, 50.0f },
        { "negative depth with a unipolar 1 floors at 0", 20.0f, { { lfo1, ringMixDestination, -100.0f } }, 0.0f, 0.0f },
        { "a bipolar -1 pulls down by half the depth", 50.0f, { { lfo2, ringMixDestination, 50.0f } }, 0.25f, 25.0f },
        { "mod wheel at 1 times the depth", 50.0f, { { modWheel, ringMixDestination, 30.0f } }, 0.65f, 65.0f },
        { "a disabled row among valid ones is skipped", 50.0f,
          { { lfo1, ringMixDestination, 100.0f, false }, { lfo1, ringMixDestination, 50.0f } }, 0.75f, 75.0f },
        { "a disabled row alone does nothing", 50.0f, { { lfo1, ringMixDestination, 100.0f, false } }, -1.0f, 50.0f },
        { "Source Off does nothing", 50.0f, { { sourceOff, ringMixDestination, 100.0f } }, -1.0f, 50.0f },
        { "Destination Off does nothing", 50.0f, { { lfo1, destinationOff, 100.0f } }, -1.0f, 50.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        auto modulated = makeProcessor();
        setPlain (*modulated, id::ringMix, c.rawMix);

        for (size_t r = 0; r < c.rows.size(); ++r)
            setRow (*modulated, (int) r, c.rows[r]);

        // The same patch without rows, Ring Mix set directly to the value the rows must produce.
        auto direct = makeProcessor();
        setPlain (*direct, id::ringMix, c.plainMix);

        const auto modulatedOutput = run (*modulated, 127);
        const auto directOutput = run (*direct, 127);

        EXPECT_NEAR (Access::publishedDestinationValue (*modulated, ringMixDestination - 1), c.published, 1.0e-6f);
        EXPECT_EQ (maxDifference (modulatedOutput, directOutput), 0.0f);

        for (int d = 0; d < P::numDestinations; ++d)
        {
            if (d != ringMixDestination - 1)
            {
                EXPECT_EQ (Access::publishedDestinationValue (*modulated, d), -1.0f) << "destination " << d;
            }
        }
    }
}

TEST (ModulationMatrix, ModulatedValuesAreSnappedAfterTheSkewedMapping)
{
    {
        SCOPED_TRACE ("ringFrequency: 0.001 Hz steps on the skewed range");
        auto modulated = makeProcessor();
        setRow (*modulated, 0, { modWheel, ringFrequencyDestination, 10.0f });
        const auto modulatedOutput = run (*modulated, 100);

        const auto& range = modulated->getValueTreeState().getParameter (id::ringFrequency)->getNormalisableRange();
        const float published = Access::publishedDestinationValue (*modulated, ringFrequencyDestination - 1);
        const double unsnapped = range.convertFrom0to1 (published);
        const double passed = Access::ringStage (*modulated).frequencySmoother.getTargetValue();
        const auto offGrid = [] (double hz) { return std::abs (hz * 1000.0 - std::round (hz * 1000.0)); };

        EXPECT_NEAR (published, 0.5f + 100.0f / 127.0f * 0.1f * 0.5f, 1.0e-6f);
        ASSERT_GT (offGrid (unsnapped), 0.2) << "the fixture must land between two steps";
        EXPECT_LT (offGrid (passed), 0.05);
        EXPECT_NEAR (passed, unsnapped, 0.0005 + 1.0e-4);

        auto direct = makeProcessor();
        setPlain (*direct, id::ringFrequency, (float) passed);
        EXPECT_EQ (maxDifference (modulatedOutput, run (*direct, 100)), 0.0f);
    }

    {
        SCOPED_TRACE ("ringPhase: 0.1 degree steps; 0.1665 of 360 is 59.94, passed as 59.9");
        auto modulated = makeProcessor();
        setRow (*modulated, 0, { modWheel, ringPhaseDestination, 33.3f });
        const auto modulatedOutput = run (*modulated, 127);

        EXPECT_NEAR (Access::publishedDestinationValue (*modulated, ringPhaseDestination - 1), 0.1665f, 1.0e-6f);

        auto direct = makeProcessor();
        setPlain (*direct, id::ringPhase, 59.9f);
        EXPECT_EQ (maxDifference (modulatedOutput, run (*direct, 127)), 0.0f);

        // The next step up is audible, so a phase off the grid would be too.
        auto nextStep = makeProcessor();
        setPlain (*nextStep, id::ringPhase, 60.0f);
        EXPECT_GT (maxDifference (modulatedOutput, run (*nextStep, 127)), 1.0e-5f);
    }
}

TEST (ModulationMatrix, UntouchedDestinationsPublishMinusOneAndTheEditorSeesTheParameter)
{
    auto p = makeProcessor();
    setPlain (*p, id::ringMix, 30.0f);
    run (*p, -1, 1);

    for (int d = 0; d < P::numDestinations; ++d)
        EXPECT_EQ (Access::publishedDestinationValue (*p, d), -1.0f) << d;

    // The editor falls back to the parameter itself; once modulated it sees the published value.
    EXPECT_NEAR (p->getModulatedDestinationValue (ringMixDestination - 1), 0.3f, 1.0e-6f);
    setRow (*p, 0, { lfo1, ringMixDestination, 20.0f });
    run (*p, -1, 1);
    EXPECT_NEAR (p->getModulatedDestinationValue (ringMixDestination - 1), 0.4f, 1.0e-6f);
}

TEST (ModulationMatrix, IsDestinationModulatedReadsTheRowsNotTheSources)
{
    struct Case
    {
        const char* name;
        int row;
        Row r;
        int modulatedIndex; // -1: none
    };

    const Case cases[] = {
        { "an enabled row with Source Off still counts", 0, { sourceOff, ringMixDestination, 0.0f }, ringMixDestination - 1 },
        { "a disabled row does not", 5, { lfo1, ringMixDestination, 100.0f, false }, -1 },
        { "Destination Off marks nothing", 3, { lfo1, destinationOff, 100.0f }, -1 },
        { "the last row and the last destination", 23, { modWheel, 22, 50.0f }, 21 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        P p; // no audio needed
        setRow (p, c.row, c.r);

        for (int d = 0; d < P::numDestinations; ++d)
            EXPECT_EQ (p.isDestinationModulated (d), d == c.modulatedIndex) << d;

        EXPECT_FALSE (p.isDestinationModulated (-1));
        EXPECT_FALSE (p.isDestinationModulated (P::numDestinations));
    }
}

TEST (ModulationMatrix, EditorReadsOutsideTheirRangesReturnZero)
{
    auto p = makeProcessor();
    setRow (*p, 0, { lfo1, ringMixDestination, -50.0f });
    run (*p, 127, 1);

    // The read operations really publish: the sources and the modulated destination are live...
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (0), 1.0f);
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (1), -1.0f);
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (8), 1.0f);
    EXPECT_GT (p->getModulationSourceValue (11), 0.0f) << "input envelope of the sine";
    EXPECT_NEAR (p->getModulatedDestinationValue (ringMixDestination - 1), 0.75f, 1.0e-6f);

    // ...and nothing outside them leaks through.
    for (int index : { -1, 12, 13, 1000 })
        EXPECT_EQ (p->getModulationSourceValue (index), 0.0f) << index;

    for (int index : { -1, 22, 23 })
        EXPECT_EQ (p->getModulatedDestinationValue (index), 0.0f) << index;
}

TEST (ModulationMatrix, ScopePointsAreChannelMeansClampedAndTakenBeforeTheMasterSection)
{
    auto p = makeProcessor();
    makeStagesTransparent (*p);
    setPlain (*p, id::masterOutput, -12.0f);
    setPlain (*p, id::masterMix, 30.0f);

    // Only offsets 0, 4, 8 and 12 of a 16-sample sub-block are taken; the filler must not show.
    std::vector<float> left (16, 0.7f), right (16, 0.7f);
    left[0] = 1.0f;   right[0] = -1.0f;  // opposite channels cancel
    left[4] = 3.0f;   right[4] = 3.0f;   // clamped to 1.5
    left[8] = 2.0f;   right[8] = 0.0f;   // a mean, not a sum
    left[12] = -4.0f; right[12] = 1.0f;  // clamped to -1.5
    processStereoBlock (*p, left, right);

    const std::vector<float> expectedTail { 0.0f, 1.5f, 1.0f, -1.5f };

    for (bool ringStage : { true, false })
    {
        const auto points = scope (*p, ringStage);

        for (int i = 0; i < 124; ++i)
            EXPECT_EQ (points[(size_t) i], 0.0f) << i;

        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (points[(size_t) (124 + i)], expectedTail[(size_t) i]) << (ringStage ? "ring " : "am ") << i;
    }
}

TEST (ModulationMatrix, ScopeRingKeepsTheLatest128PointsOldestFirst)
{
    auto p = makeProcessor();
    makeStagesTransparent (*p);

    // Sample k of the stream carries k / 1000 on both channels.
    int next = 0;
    const auto processRamp = [&] (int numSamples)
    {
        std::vector<float> ramp ((size_t) numSamples);
        for (auto& value : ramp)
            value = (float) next++ * 0.001f;
        processStereoBlock (*p, ramp, ramp);
    };

    processRamp (16);
    processRamp (496); // the ring is now exactly full and its position wrapped to 0
    EXPECT_EQ (Access::scopeWritePosition (*p, 0), 0);
    EXPECT_FLOAT_EQ (scope (*p, true)[0], 0.0f);
    EXPECT_FLOAT_EQ (scope (*p, true)[127], 0.508f);

    processRamp (16); // the four oldest points (samples 0..12) fall out
    EXPECT_EQ (Access::scopeWritePosition (*p, 0), 4);

    for (bool ringStage : { true, false })
    {
        const auto points = scope (*p, ringStage);

        for (int i = 0; i < 128; ++i)
            EXPECT_FLOAT_EQ (points[(size_t) i], (float) (16 + 4 * i) * 0.001f) << i;
    }
}

TEST (ModulationMatrix, PrepareClearsTheScopeRings)
{
    auto p = makeProcessor();
    run (*p, -1, 3); // 96 points: the ring holds data and its position is off 0
    ASSERT_NE (scope (*p, true)[127], 0.0f);
    ASSERT_NE (Access::scopeWritePosition (*p, 1), 0);

    p->prepareToPlay (sampleRate, blockSize);

    for (bool ringStage : { true, false })
    {
        for (float point : scope (*p, ringStage))
            EXPECT_EQ (point, 0.0f);

        EXPECT_EQ (Access::scopeWritePosition (*p, ringStage ? 0 : 1), 0);
    }
}
