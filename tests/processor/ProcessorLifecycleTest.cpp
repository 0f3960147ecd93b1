/*
 * Checks what a host learns about the processor around playback: its identity, the bus layouts it
 * accepts, its reported latency, the values published before the first block and its behaviour
 * when prepared with a block size of 0. Each test builds its own processor. The latency test
 * attaches a listener that counts latency notifications and removes it again before both go out of
 * scope.
 */
#include "BrimvaleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Builds a layout with exactly one bus each way, the shape that the processor is asked to accept
// or refuse.
juce::AudioProcessor::BusesLayout makeLayout (Set input, Set output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Records what the host would be told.
struct LatencyListener : juce::AudioProcessorListener
{
    int latencyChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // One callback serves several kinds of change, so the flag is tested to count latency
        // changes alone.
        if (details.latencyChanged)
            ++latencyChanges;
    }
};
} // namespace

TEST (ProcessorLifecycle, IdentityProgramsAndTail)
{
    BrimvaleAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Brimvale");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.1);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // With a single program, selecting 3 and renaming 0 must have no effect; the expectations
    // below read both back.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
}

TEST (ProcessorLifecycle, BusLayouts)
{
    BrimvaleAudioProcessor processor;
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    struct Case { Set input, output; bool supported; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.input, c.output)), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();

    // Not the same as the disabled input in the table: here the list of input buses is empty,
    // whereas a disabled bus is present with no channels.
    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noInput));
}

TEST (ProcessorLifecycle, LatencyIsTheLookAheadAndIsReportedOnlyOnChange)
{
    struct Case { double rate; int latency; };
    // The expected latencies match 1.5 ms in whole samples: 44100 x 0.0015 = 66.15 gives 66, and
    // 22050 x 0.0015 = 33.075 gives 33.
    for (const auto& c : { Case { 44100.0, 66 }, Case { 48000.0, 72 }, Case { 96000.0, 144 }, Case { 22050.0, 33 } })
    {
        BrimvaleAudioProcessor processor;
        LatencyListener listener;
        processor.addListener (&listener);

        processor.prepareToPlay (c.rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), c.latency) << c.rate;
        EXPECT_EQ (listener.latencyChanges, 1);

        // Only the block size changes. The latency depends on the sample rate, so the count must
        // stay at 1.
        processor.prepareToPlay (c.rate, 256);
        EXPECT_EQ (listener.latencyChanges, 1) << "same rate must not notify the host again";

        processor.removeListener (&listener);
    }
}

TEST (ProcessorLifecycle, ConstructionPublishesDefaultDestinationValues)
{
    BrimvaleAudioProcessor processor;

    for (int d = 0; d < 22; ++d)
    {
        auto* parameter = processor.getValueTreeState().getParameter (ParameterIds::modulationDestinationIds[(size_t) d]);
        // Published values are normalised, hence the comparison with getDefaultValue() and not
        // with plain units.
        EXPECT_FLOAT_EQ (processor.getModulatedDestinationValue (d), parameter->getDefaultValue()) << d;
        EXPECT_FALSE (processor.isDestinationModulated (d));
    }

    // Indices 0 and 10 are the ring and AM frequencies. Their defaults, 440 and 5, are also the
    // centres of their skewed ranges, so both publish 0.5.
    EXPECT_NEAR (processor.getModulatedDestinationValue (0), 0.5f, 1e-4f);
    EXPECT_NEAR (processor.getModulatedDestinationValue (10), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ (processor.getModulatedDestinationValue (9), 1.0f);

    // Starts at -1, outside the list of source indices, which must read 0 just like an idle
    // source.
    for (int s = -1; s <= 12; ++s)
        EXPECT_FLOAT_EQ (processor.getModulationSourceValue (s), 0.0f);

    // Left uninitialised, so the zeros checked below have to be written by copyScopeSamples, over
    // the full 128 points.
    float scope[128];
    processor.copyScopeSamples (true, scope);
    for (float point : scope)
        EXPECT_FLOAT_EQ (point, 0.0f);
}

TEST (ProcessorLifecycle, PrepareWithZeroBlockSizeStillProcessesLargerBlocks)
{
    BrimvaleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 0);

    juce::AudioBuffer<float> buffer (2, 300);
    buffer.clear();
    // One impulse on the left channel gives the processing something other than silence to work
    // on.
    buffer.setSample (0, 0, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (channel, i)));

    processor.releaseResources();
}
