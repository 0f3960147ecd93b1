#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built Brimvale.vst3 through the framework's own VST3 hosting, as a DAW would.
struct HostedPlugin
{
    static juce::File getBundle();
    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize, juce::String& error);
};
