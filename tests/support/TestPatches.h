#pragma once

#include "BrimvaleAudioProcessor.h"

// Patches shared by the real-time tests and the benchmarks, set through the processor's own setters.
namespace TestPatches
{
/** Every matrix row routes a source to a destination, all twelve sources and all 22 destinations in use,
    both stages at audio rate on the random waves with feedback, drive and spread, Transparent limiter,
    and one learned controller. */
inline void applyHeavyPatch (BrimvaleAudioProcessor& processor)
{
    using P = BrimvaleAudioProcessor;
    namespace id = ParameterIds;

    processor.setParameterPlainValue (id::ringFrequency, 440.0f);
    processor.setParameterPlainValue (id::ringWave, 10.0f); // Smooth Random
    processor.setParameterPlainValue (id::ringFeedback, 50.0f);
    processor.setParameterPlainValue (id::ringDrive, 6.0f);
    processor.setParameterPlainValue (id::ringShape, 40.0f);
    processor.setParameterPlainValue (id::ringSpread, 50.0f);
    processor.setParameterPlainValue (id::amFrequency, 200.0f);
    processor.setParameterPlainValue (id::amWave, 9.0f); // S&H
    processor.setParameterPlainValue (id::amDrive, 6.0f);
    processor.setParameterPlainValue (id::amShape, 40.0f);
    processor.setParameterPlainValue (id::amSpread, 50.0f);
    processor.setParameterPlainValue (id::limiterMode, 1.0f); // Transparent

    for (int n = 0; n < 4; ++n)
    {
        processor.setParameterPlainValue (P::makeLfoParameterId (n, "Wave"), (float) (n + 3)); // Saw Down .. Smooth Random
        processor.setParameterPlainValue (P::makeLfoParameterId (n, "Sync"), (float) (n % 2));
        processor.setParameterPlainValue (P::makeLfoParameterId (n, "Rate"), 2.0f + (float) n);
        processor.setParameterPlainValue (P::makeLfoParameterId (n, "Fade"), 0.5f);
        processor.setParameterPlainValue (P::makeWanderParameterId (n, "Rate"), 1.5f);
        processor.setParameterPlainValue (P::makeWanderParameterId (n, "Smooth"), 20.0f);
        processor.setParameterPlainValue (P::makeWanderParameterId (n, "Sync"), (float) (n % 2));
    }

    for (int row = 0; row < P::numMatrixRows; ++row)
    {
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Enabled"), 1.0f);
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Source"), (float) (row % 12 + 1));
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Destination"), (float) (row % 22 + 1));
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Depth"), row % 2 == 0 ? 30.0f : -25.0f);
    }

    // A learned controller (74 on channel 1, no pickup) moves the ring frequency from the audio thread.
    processor.setMidiCcMapping (0, { 74, 1, 0, false, false });
}

/** A block's worth of performance MIDI: mod wheel, a note, pressure, poly pressure, pitch bend and another controller. */
inline void addPerformanceMidi (juce::MidiBuffer& midi, int blockIndex, int blockSize)
{
    const int channel = 1;
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, (blockIndex * 7) % 128), 0);
    midi.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8) (blockIndex % 127 + 1)), juce::jmin (3, blockSize - 1));
    midi.addEvent (juce::MidiMessage::channelPressureChange (channel, (blockIndex * 5) % 128), 0);
    midi.addEvent (juce::MidiMessage::aftertouchChange (channel, 60, (blockIndex * 3) % 128), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (channel, (blockIndex * 301) % 16384), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, (blockIndex * 11) % 128), 0);
    midi.addEvent (juce::MidiMessage::noteOff (channel, 60), 0);
}
} // namespace TestPatches
