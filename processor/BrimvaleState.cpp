#include "BrimvaleAudioProcessor.h"
#include "PluginStateXml.h"

// The plug-in state is the value-tree state's tree as XML in the framework's "VC2!" block.
// Version 2 added the limiter modes; older states had no limiter and come back "Transparent".

namespace
{
const juce::Identifier stateVersionProperty { "brimStateVersion" };
const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// ValueTrees have no text nodes; stray text in a hand-edited state is dropped.
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}

// A parameter whose stored value is not a finite number would otherwise reach the audio
// thread as NaN (or as whatever prefix of the text happens to parse); it takes its default.
void replaceUnreadableParameterValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto child : state)
    {
        auto* parameter = apvts.getParameter (child.getProperty (parameterIdProperty).toString());

        if (parameter == nullptr || ! child.hasProperty (parameterValueProperty))
            continue;

        const auto& value = child.getProperty (parameterValueProperty);

        if (value.isString() && PluginStateXml::isDecimalNumber (value.toString()))
            continue;

        child.setProperty (parameterValueProperty, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    }
}
} // namespace

void BrimvaleAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty (stateVersionProperty, currentStateVersion, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BrimvaleAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = PluginStateXml::parse (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    const int loadedVersion = xml->hasAttribute (stateVersionProperty.toString())
                                  ? PluginStateXml::parseLeadingInteger (xml->getStringAttribute (stateVersionProperty.toString()))
                                  : 0;

    // The live tree keeps the state type's spelling whatever letter case the block used.
    xml->setTagName (apvts.state.getType().toString());
    removeTextElements (*xml);

    auto newState = juce::ValueTree::fromXml (*xml);
    xml.reset();
    replaceUnreadableParameterValues (newState, apvts);

    apvts.replaceState (newState);

    if (loadedVersion < currentStateVersion)
        setParameterPlainValue (ParameterIds::limiterMode, (float) LimiterMode::transparent);

    apvts.state.setProperty (stateVersionProperty, currentStateVersion, nullptr);
    reloadMidiCcMappingsFromState();

    // The value-tree state records parameter changes on its timer; writing out the migration
    // and any snapped values now keeps them out of the fresh undo history.
    (void) apvts.copyState();
    undoManager.clearUndoHistory();

    dspResetPending.exchange (true);
}
