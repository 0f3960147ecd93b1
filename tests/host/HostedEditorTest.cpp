#include "EditorTestHarness.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

// The editor of the built VST3 bundle as a host opens, resizes and closes it. Runs on a private
// display with a private HOME (tests/support/with_display.sh), where the settings file lives.

namespace
{
/** Runs the message loop until the window has the size; the plug-in's view answers a host's
    resize, and sizes itself when it opens, through messages of its own. */
::testing::AssertionResult reachesSize (juce::Component& window, int width, int height)
{
    if (EditorTestHarness::pumpUntil ([&] { return window.getWidth() == width && window.getHeight() == height; }))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the window to be " << width << " x " << height << "; it is "
                                         << window.getWidth() << " x " << window.getHeight();
}

juce::File editorSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brimhollowfield")
        .getChildFile ("Brimvale.settings");
}

/** The plug-in's own state inside the host's VST3 state block. */
std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock componentState;
    componentState.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

/** The settings file's value for a key, or "" when the file or the key is missing. */
juce::String settingsValue (const juce::String& key)
{
    if (const auto xml = juce::XmlDocument::parse (editorSettingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return {};
}

/** Opens the editor as a host does: the host's window for the plug-in's view, on the desktop,
    and waits for the window to take the size the view is expected to open at. */
std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& plugin, int expectedWidth, int expectedHeight)
{
    std::unique_ptr<juce::AudioProcessorEditor> window (plugin.createEditorIfNeeded());

    if (window != nullptr)
    {
        window->addToDesktop (0);
        window->setVisible (true);
        EXPECT_TRUE (reachesSize (*window, expectedWidth, expectedHeight)) << "as it opens";
    }

    return window;
}

/** Runs the message loop until the plug-in has no editor open any more. */
::testing::AssertionResult editorClosed (juce::AudioPluginInstance& plugin)
{
    if (EditorTestHarness::pumpUntil ([&] { return plugin.getActiveEditor() == nullptr; }))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the plug-in's editor to close";
}
} // namespace

TEST (HostedEditor, OpensResizesWithinItsLimitsAndRemembersTheSize)
{
    editorSettingsFile().deleteFile();

    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    auto window = openEditor (*plugin, 1200, 620);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getBounds().getWidth(), 1200);
    EXPECT_EQ (window->getBounds().getHeight(), 620);

    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };

    const Case cases[] = {
        { 1500, 900, 1500, 900 },
        { 2400, 400, 1800, 560 },  // too wide and too low
        { 800, 1400, 1200, 1100 }, // too narrow and too high
        { 1500, 900, 1500, 900 },  // the size to remember
    };

    for (const auto& c : cases)
    {
        window->setSize (c.width, c.height);
        EXPECT_TRUE (reachesSize (*window, c.expectedWidth, c.expectedHeight)) << "asked for " << c.width << " x " << c.height;
        EXPECT_EQ (window->getWidth(), c.expectedWidth) << "asked for " << c.width << " x " << c.height;
        EXPECT_EQ (window->getHeight(), c.expectedHeight) << "asked for " << c.width << " x " << c.height;
    }

    // While the editor is open the state follows the size. (Its version is there already: the
    // host's hasEditor made and closed a view, and so an editor, to find out.)
    if (const auto state = pluginState (*plugin))
    {
        EXPECT_EQ (state->getIntAttribute ("uiWidth"), 1500);
        EXPECT_EQ (state->getIntAttribute ("uiHeight"), 900);
    }
    else
    {
        ADD_FAILURE() << "no plug-in state in the host's block";
    }

    window.reset();
    EXPECT_TRUE (editorClosed (*plugin));
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    // The plug-in's editor writes its size down as it closes.
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([] { return settingsValue ("editorSizeVersion") == "3"; }))
        << "the closing editor to write the settings file";

    const auto state = pluginState (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getIntAttribute ("uiWidth"), 1500);
    EXPECT_EQ (state->getIntAttribute ("uiHeight"), 900);
    EXPECT_EQ (state->getIntAttribute ("uiSizeVersion"), 3);

    ASSERT_TRUE (editorSettingsFile().existsAsFile());
    EXPECT_EQ (settingsValue ("editorWidth"), "1500");
    EXPECT_EQ (settingsValue ("editorHeight"), "900");
    EXPECT_EQ (settingsValue ("editorSizeVersion"), "3");

    // The next editor of this instance opens at the remembered size, and so does a new instance.
    window = openEditor (*plugin, 1500, 900);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 1500);
    EXPECT_EQ (window->getHeight(), 900);
    window.reset();

    auto fresh = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (fresh, nullptr) << error;
    window = openEditor (*fresh, 1500, 900);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 1500);
    EXPECT_EQ (window->getHeight(), 900);
    window.reset();
    EXPECT_TRUE (editorClosed (*fresh));
}
