#include "WindowTestSupport.h"

// The window size: where an editor opens (default, settings file, plug-in state), what a resize
// and a close record, and what a settings file that does not parse is spared.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;
using WindowTestSupport::settingsXml;

// Property names in the state tree; the settings file stores the same three values under
// editorWidth, editorHeight and editorSizeVersion.
const juce::Identifier uiWidth { "uiWidth" }, uiHeight { "uiHeight" }, uiSizeVersion { "uiSizeVersion" };

struct StateSize
{
    // A member left void means the property is not set at all, which differs from setting it to 0.
    juce::var width, height, version;
};

// Gives null when the file is missing, does not parse or has another root tag, so callers must
// check before dereferencing.
std::unique_ptr<juce::XmlElement> readSettings (const EditorTestHarness::ScopedTemporaryHome& home)
{
    return juce::parseXMLIfTagMatches (home.settingsFile(), "PROPERTIES");
}

juce::String settingsValue (const juce::XmlElement& xml, const juce::String& key)
{
    for (auto* value : xml.getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == key)
            return value->getStringAttribute ("val");

    return {};
}
} // namespace

class WindowSize : public EditorFixture
{
protected:
    // A ValueTree is a handle to shared data, so each call sees what the editor has written so
    // far.
    juce::ValueTree state() { return processor.getValueTreeState().state; }

    // copyState first flushes waiting parameter values into the tree, so a change still pending
    // there would show up as an undo step too.
    bool undoHistoryEmpty()
    {
        (void) processor.getValueTreeState().copyState();
        return ! processor.getUndoManager().canUndo();
    }
};

TEST_F (WindowSize, OpensAtTheDefaultThenTheSettingsFileThenTheState)
{
    // The text breaks off inside a tag, so the 1500 in it must not reach the editor.
    const juce::String corrupt ("<PROPERTIES><VALUE name=\"editorWidth\" val=\"1500\"");
    // Width and height are resolved separately: a state with only width 1300 over settings of 1500
    // x 900 gives 1300 x 900. The result is then clamped to 1200-1800 by 560-1100, so 5000 x 100
    // opens at 1800 x 560.
    const struct { const char* what; juce::String settings; StateSize state; int width, height; } cases[] {
        { "fresh installation", {}, {}, 1200, 620 },
        { "settings file only", settingsXml ("1500", "900", "3"), {}, 1500, 900 },
        { "state width over settings height", settingsXml ("1500", "900", "3"), { 1300, {}, 3 }, 1300, 900 },
        { "state of version 2 ignored", {}, { 1700, 900, 2 }, 1200, 620 },
        { "state without version ignored", settingsXml ("1500", "900", "3"), { 1700, 1000, {} }, 1500, 900 },
        { "settings of version 2 ignored", settingsXml ("1500", "900", "2"), {}, 1200, 620 },
        { "settings without version ignored", settingsXml ("1500", "900", ""), {}, 1200, 620 },
        { "too large and too low clamped", {}, { 5000, 100, 3 }, 1800, 560 },
        { "too small and too high clamped", settingsXml ("900", "4000", "3"), {}, 1200, 1100 },
        { "non-numeric reads as 0, raised to the minimum", settingsXml ("wide", "900", "3"), {}, 1200, 900 },
        { "state given as text", {}, { "1700", "800", "3" }, 1700, 800 },
        { "corrupt settings file", corrupt, {}, 1200, 620 },
        { "corrupt settings file, state still counts", corrupt, { 1300, 700, 3 }, 1300, 700 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh home for each case keeps one case's settings file from deciding the next one's
        // size.
        EditorTestHarness::ScopedTemporaryHome caseHome;
        BrimvaleAudioProcessor caseProcessor;

        if (c.settings.isNotEmpty())
            WindowTestSupport::writeSettingsFile (caseHome, c.settings);

        auto tree = caseProcessor.getValueTreeState().state;
        for (const auto& [id, value] : { std::pair (uiWidth, c.state.width), std::pair (uiHeight, c.state.height), std::pair (uiSizeVersion, c.state.version) })
            if (! value.isVoid())
                tree.setProperty (id, value, nullptr);

        // Both records must be filled by now, as the size is checked right after creation.
        // Declared after the processor, the editor is also destroyed before it.
        std::unique_ptr<juce::AudioProcessorEditor> e (caseProcessor.createEditorIfNeeded());
        EXPECT_EQ (e->getWidth(), c.width);
        EXPECT_EQ (e->getHeight(), c.height);
    }
}

TEST_F (WindowSize, ResizingRecordsTheSizeAndClosingMakesItCountInBothRecords)
{
    auto& e = openEditor();
    e.setSize (1500, 800);

    // While open: sizes in the state, no version, and the settings file untouched.
    EXPECT_EQ ((int) state()[uiWidth], 1500);
    EXPECT_EQ ((int) state()[uiHeight], 800);
    EXPECT_FALSE (state().hasProperty (uiSizeVersion));
    EXPECT_FALSE (home.settingsFile().exists());

    // A project saved now reopens at the settings file's size (here none: the default).
    juce::MemoryBlock savedWhileOpen;
    processor.getStateInformation (savedWhileOpen);
    {
        BrimvaleAudioProcessor reopened;
        reopened.setStateInformation (savedWhileOpen.getData(), (int) savedWhileOpen.getSize());
        // The width did travel with the saved state, so the default size below comes from the
        // absent version, not from a lost property.
        EXPECT_EQ ((int) reopened.getValueTreeState().state[uiWidth], 1500);
        std::unique_ptr<juce::AudioProcessorEditor> second (reopened.createEditorIfNeeded());
        EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (0, 0, 1200, 620));
    }

    // A size unlike the first one shows that the records hold the last size, not an earlier one.
    e.setSize (1640, 990);
    closeEditor();

    EXPECT_EQ ((int) state()[uiWidth], 1640);
    EXPECT_EQ ((int) state()[uiHeight], 990);
    EXPECT_EQ ((int) state()[uiSizeVersion], 3);

    const auto settings = readSettings (home);
    ASSERT_NE (settings, nullptr) << home.settingsFile().loadFileAsString();
    EXPECT_EQ (settingsValue (*settings, "editorWidth"), "1640");
    EXPECT_EQ (settingsValue (*settings, "editorHeight"), "990");
    EXPECT_EQ (settingsValue (*settings, "editorSizeVersion"), "3");
    EXPECT_FALSE (home.getFolder().getChildFile ("Brimhollowfield").exists());

    // None of it is an undo step.
    EXPECT_TRUE (undoHistoryEmpty());

    // The next editor of this processor, and a new instance elsewhere, open at the closed size.
    EXPECT_EQ (openEditor().getBounds(), juce::Rectangle<int> (0, 0, 1640, 990));
    closeEditor();
    BrimvaleAudioProcessor elsewhere;
    // This processor's own state has no size, so 1640 x 990 can only come from the settings file.
    std::unique_ptr<juce::AudioProcessorEditor> third (elsewhere.createEditorIfNeeded());
    EXPECT_EQ (third->getBounds(), juce::Rectangle<int> (0, 0, 1640, 990));
}

TEST_F (WindowSize, SettingsFileThatDoesNotParseIsNeitherReadNorRewritten)
{
    const juce::String garbage ("<PROPERTIES><VALUE name=\"editorWidth\" val=\"1500\"/><VALUE name=\"editorSizeVersion\" val=\"3\"");
    WindowTestSupport::writeSettingsFile (home, garbage);

    auto& e = openEditor();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1200, 620));
    ASSERT_NE (Access::settingsFile (e), nullptr);
    EXPECT_FALSE (Access::settingsFile (e)->isValidFile());

    e.setSize (1400, 800);
    // Past the settings file's own one-second save delay, had the resize started it.
    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (1000 + 500));
    closeEditor();

    EXPECT_EQ (home.settingsFile().loadFileAsString(), garbage);
    EXPECT_EQ ((int) state()[uiSizeVersion], 3); // the state is still written
    EXPECT_EQ ((int) state()[uiWidth], 1400);
}
