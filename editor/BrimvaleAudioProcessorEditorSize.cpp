#include "EditorParts.h"

// The window size remembered in two places: the plug-in state (a project reopens the editor at
// its size) and the per-user settings file (a new instance opens at the size last used anywhere).
// Precedence when opening: default, then the settings file, then the state. Either record counts
// only when its version is above 2; older records came from layouts of another size.

namespace
{
const juce::Identifier uiWidth { "uiWidth" }, uiHeight { "uiHeight" }, uiSizeVersion { "uiSizeVersion" };
const juce::String editorWidthKey { "editorWidth" }, editorHeightKey { "editorHeight" }, editorSizeVersionKey { "editorSizeVersion" };
constexpr int sizeRecordVersion = 3;

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Brimvale";
    options.filenameSuffix = ".settings";
    options.folderName = "Brimhollowfield";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 1000;
    options.doNotSave = false;
    options.processLock = nullptr;
    return options;
}

// The per-user application-data folder on every platform. On Linux the framework would derive
// a visible folder in the home directory from the options; ~/.config is where settings belong.
juce::File settingsFileLocation (const juce::PropertiesFile::Options& options)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
}
} // namespace

void BrimvaleAudioProcessorEditor::restoreEditorSize()
{
    const auto options = settingsFileOptions();
    settingsFile = std::make_unique<juce::PropertiesFile> (settingsFileLocation (options), options);

    int width = defaultWidth, height = defaultHeight;

    // A file that exists but does not parse is not valid: it is neither read nor written.
    if (settingsFile->isValidFile() && settingsFile->getIntValue (editorSizeVersionKey, 0) > 2)
    {
        width = settingsFile->getIntValue (editorWidthKey, defaultWidth);
        height = settingsFile->getIntValue (editorHeightKey, defaultHeight);
    }

    const auto state = audioProcessor.getValueTreeState().state;

    if ((int) state.getProperty (uiSizeVersion, 0) > 2)
    {
        if (state.hasProperty (uiWidth))
            width = (int) state.getProperty (uiWidth);

        if (state.hasProperty (uiHeight))
            height = (int) state.getProperty (uiHeight);
    }

    setSize (juce::jlimit (minimumWidth, maximumWidth, width), juce::jlimit (minimumHeight, maximumHeight, height));
}

void BrimvaleAudioProcessorEditor::recordEditorSize()
{
    // Sizes only; the version that makes them count is written when the editor closes.
    if (! sizeRestored)
        return;

    auto state = audioProcessor.getValueTreeState().state;
    state.setProperty (uiWidth, getWidth(), nullptr);
    state.setProperty (uiHeight, getHeight(), nullptr);
}

void BrimvaleAudioProcessorEditor::saveEditorSize()
{
    auto state = audioProcessor.getValueTreeState().state;
    state.setProperty (uiWidth, getWidth(), nullptr);
    state.setProperty (uiHeight, getHeight(), nullptr);
    state.setProperty (uiSizeVersion, sizeRecordVersion, nullptr);

    if (settingsFile != nullptr && settingsFile->isValidFile())
    {
        settingsFile->setValue (editorWidthKey, getWidth());
        settingsFile->setValue (editorHeightKey, getHeight());
        settingsFile->setValue (editorSizeVersionKey, sizeRecordVersion);
        settingsFile->saveIfNeeded();
    }
}
