#include "BrimvaleAudioProcessor.h"
#include "PluginStateXml.h"

#include <filesystem>

// A preset is a state block without the controller mappings: mappings belong to the user's
// setup, so loading a preset keeps the ones in force.

namespace
{
const juce::Identifier midiCcMappingsType { "MidiCcMappings" };
constexpr const char* presetWildcard = "*.bvpreset";

// A preset file is a state block; anything much larger than a state is not one.
constexpr juce::int64 maxPresetFileBytes = PluginStateXml::maxTextBytes + 9;

bool isMidiCcMappingsTag (const juce::String& tag) { return tag.equalsIgnoreCase (midiCcMappingsType.toString()); }

// Like juce::File::replaceWithData, but a short write never replaces the old file.
bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! temporary.getFile().appendData (data.getData(), data.getSize()))
        return false;

    if (temporary.getFile().getSize() != (juce::int64) data.getSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

// Devices and pipes are refused: their size says nothing about what a read would return.
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
}

bool readWholeFile (const juce::File& file, juce::MemoryBlock& destination)
{
    if (! isRegularFile (file))
        return false;

    const auto size = file.getSize();

    if (size <= 0 || size > maxPresetFileBytes)
        return false;

    juce::FileInputStream input (file);

    if (! input.openedOk())
        return false;

    destination.reset();
    return input.readIntoMemoryBlock (destination, (ssize_t) size) == (size_t) size;
}
} // namespace

bool BrimvaleAudioProcessor::savePresetFile (const juce::File& file)
{
    juce::MemoryBlock block;
    getStateInformation (block);

    if (auto xml = PluginStateXml::parse (block.getData(), (int) block.getSize()))
    {
        // A restored state may carry more than one container; none of them belongs in a preset.
        for (auto* child = xml->getFirstChildElement(); child != nullptr;)
        {
            auto* next = child->getNextElement();

            if (isMidiCcMappingsTag (child->getTagName()))
                xml->removeChildElement (child, true);

            child = next;
        }

        block.reset();
        copyXmlToBinary (*xml, block);
    }

    if (block.isEmpty())
        return false;

    return writeFileAtomically (file, block);
}

bool BrimvaleAudioProcessor::loadPresetFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readWholeFile (file, data) || data.isEmpty())
        return false;

    return loadPresetData (data.getData(), (int) data.getSize());
}

bool BrimvaleAudioProcessor::loadPresetData (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    {
        const auto xml = PluginStateXml::parse (data, sizeInBytes);

        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
            return false;
    }

    const auto keptMappings = apvts.state.getChildWithName (midiCcMappingsType).createCopy();

    setStateInformation (data, sizeInBytes);

    for (int i = apvts.state.getNumChildren(); --i >= 0;)
        if (isMidiCcMappingsTag (apvts.state.getChild (i).getType().toString()))
            apvts.state.removeChild (i, nullptr);

    if (keptMappings.isValid())
        apvts.state.appendChild (keptMappings, nullptr);

    reloadMidiCcMappingsFromState();
    dspResetPending.exchange (true);
    return true;
}

juce::File BrimvaleAudioProcessor::getPresetFolder()
{
    return getPresetFolderIn (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

juce::File BrimvaleAudioProcessor::getPresetFolderIn (const juce::File& documentsRoot)
{
    const auto folder = documentsRoot.getChildFile ("Brimhollowfield Audio").getChildFile ("Brimvale").getChildFile ("Presets");
    const auto olderFolder = documentsRoot.getChildFile ("Brimvale").getChildFile ("Presets");

    // Only the call that finds the folder missing takes over the older presets.
    if (folder.isDirectory())
        return folder;

    (void) folder.createDirectory();

    if (olderFolder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (olderFolder, false, presetWildcard, juce::File::findFiles))
        {
            const auto target = folder.getChildFile (entry.getFile().getFileName());

            if (! target.exists())
                (void) entry.getFile().copyFileTo (target);
        }
    }

    return folder;
}
