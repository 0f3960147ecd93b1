#include "BrimvaleAudioProcessor.h"

#include <cstdio>

// Builds the processor and runs one block through it, so the check fails if the shared code
// was configured without its sources or does not link.
int main()
{
    juce::ScopedJuceInitialiser_GUI framework;
    BrimvaleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.releaseResources();

    std::printf ("Brimvale as a subproject: %d parameters\n", processor.getParameters().size());
    return processor.getParameters().size() == 195 ? 0 : 1;
}
