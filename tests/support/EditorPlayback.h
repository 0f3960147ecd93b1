#pragma once

#include "BrimvaleAudioProcessor.h"

#include <cmath>

// Audio through the processor between editor timer ticks, so published values, scopes and
// source displays move as they do while a host plays. Shared by the window tests, the
// pictures and the editor benchmark.
namespace EditorPlayback
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** A few routes: LFO 1 on the ring mix, Wander 1 on the AM depth, LFO 2 on the master output. */
inline void routeSomeModulation (BrimvaleAudioProcessor& processor)
{
    using P = BrimvaleAudioProcessor;
    const struct { int source, destination; float depth; } routes[] { { 1, 2, 60.0f }, { 5, 12, -45.0f }, { 2, 22, 30.0f } };

    for (int row = 0; row < 3; ++row)
    {
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Source"), (float) routes[row].source);
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Destination"), (float) routes[row].destination);
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Depth"), routes[row].depth);
        processor.setParameterPlainValue (P::makeMatrixParameterId (row, "Enabled"), 1.0f);
    }

    // Free-running, fast enough to move visibly within a second.
    processor.setParameterPlainValue (P::makeLfoParameterId (0, "Sync"), 0.0f);
    processor.setParameterPlainValue (P::makeLfoParameterId (0, "Rate"), 2.0f);
    processor.setParameterPlainValue (P::makeLfoParameterId (1, "Sync"), 0.0f);
    processor.setParameterPlainValue (P::makeLfoParameterId (1, "Rate"), 0.7f);
}

/** One silent block carrying the message, as a host hands MIDI to the processor. */
inline void processMidiMessage (BrimvaleAudioProcessor& processor, const juce::MidiMessage& message)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (message, 0);
    processor.processBlock (buffer, midi);
}

/** Plays a 220 Hz sine for about the given time, in host-sized blocks. */
class Player
{
public:
    explicit Player (BrimvaleAudioProcessor& p) : processor (p), buffer (2, blockSize)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void play (double milliseconds)
    {
        const int blocks = juce::jmax (1, (int) std::lround (milliseconds * 0.001 * sampleRate / blockSize));

        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++position)
            {
                const auto value = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (double) position / sampleRate);
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value);
            }

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
    }

private:
    BrimvaleAudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;
};
} // namespace EditorPlayback
