/*
 * Finds the bundle from the path of its binary and creates an instance of the first plug-in type
 * in it; failure comes back as a null pointer with the reason in the caller's error text.
 */
#include "HostedPlugin.h"

juce::File HostedPlugin::getBundle()
{
    // The build knows the binary inside the bundle: Brimvale.vst3/Contents/<arch>/Brimvale.so
    return juce::File (BRIMVALE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::load (double sampleRate, int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, getBundle().getFullPathName());

    // An empty list has no descriptions[0] to use below.
    if (descriptions.isEmpty())
    {
        error = "no plug-in found in " + getBundle().getFullPathName();
        return nullptr;
    }

    return format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
}
