/*
 * Drives the preset browser with mouse clicks, key presses and preset files on disk, and checks
 * both what it shows and what it does to the processor behind it. A click on a row loads that file
 * into the processor at once as an audition; LOAD then keeps it, while CANCEL puts back a snapshot
 * of the earlier state. Each test file carries its own ring mix, so reading that one parameter
 * tells which preset is in effect. Rows are clicked by position, so the tests rely on the sort
 * order of the names they write. The name sanitiser is tested without the fixture, and the last
 * test follows the same path through the whole editor.
 */
#include "EditorFixture.h"

// The preset browser as the editor holds it, a full-size child of a window on the desktop, over
// a processor and a preset folder in a private HOME; the mouse reaches it through the window.

namespace
{
using Browser = BrimvaleAudioProcessorEditor::PresetBrowser;
using Access = BrimvaleEditorTestAccess;

// The parameter that serves as a marker: files are written with values such as 11 and 22 while the
// processor starts a test at 64, so one read tells an audition, a refused file and a restore
// apart.
constexpr const char* mixId = "ringMix";

// Reads the live value in the parameter's own units. The id must name an existing parameter,
// because the pointer the value tree returns is dereferenced without a check.
float plainValue (BrimvaleAudioProcessor& p, const juce::String& id) { return p.getValueTreeState().getRawParameterValue (id)->load(); }

// Controller 74 on channel 1 driving the ring carrier, in slot 0.
const MidiCcMapping carrierOnCc74 { 74, 1, 0, false, true };

// Holds one processor and one browser per test, joined directly without an editor, so a changed
// value or a call to onStateChanged comes from the browser or from the test itself.
class PresetBrowserTest : public ::testing::Test
{
protected:
    // addChildComponent leaves the browser hidden, so a test that finds it visible knows that
    // opening it did that. The browser covers the window exactly, which makes window and browser
    // coordinates the same.
    PresetBrowserTest()
    {
        window.setSize (1200, 620);
        window.addChildComponent (browser);
        browser.setBounds (0, 0, 1200, 620);
        browser.onStateChanged = [this] { ++stateChanges; };
    }

    /** A preset file written by another processor whose ring mix is the given value. */
    juce::File writePreset (const juce::String& fileName, float ringMix, const juce::File& where = {})
    {
        // A separate processor writes the file, so the one under test keeps its own values and
        // undo history. An empty "where" stands for the fixture's folder, and the parent directory
        // is created first because it may not exist yet.
        BrimvaleAudioProcessor source;
        source.setParameterPlainValue (mixId, ringMix);
        const auto file = (where == juce::File() ? folder : where).getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (source.savePresetFile (file));
        return file;
    }

    // Builds the driver on first use and keeps it for the rest of the test. Tests that only
    // measure the layout or read tooltips do without one.
    EditorTestHarness::MouseDriver& mouse()
    {
        if (mouseDriver == nullptr)
            mouseDriver = std::make_unique<EditorTestHarness::MouseDriver> (window);

        return *mouseDriver;
    }

    // Clicks the middle of a row, taking rows as 30 pixels high: row 0 is hit at y 15, row 2 at 15
    // + 60 = 75. This holds while the list is not scrolled. Pending messages are delivered before
    // returning, so callers can check the result straight away.
    void clickRow (int row)
    {
        mouse().click (Access::presetList (browser), { 60.0f, 15.0f + 30.0f * (float) row });
        EditorTestHarness::dispatchPendingMessages();
    }

    // Opens on the fixture's folder, makes sure the mouse driver exists, and delivers whatever the
    // opening has posted, so that the first click of a test meets a settled browser.
    void openForLoad()
    {
        browser.openForLoad (folder);
        mouse();
        EditorTestHarness::dispatchPendingMessages();
    }

    /** Waits for the name editor's Return, which the text editor posts to itself, to close the browser. */
    ::testing::AssertionResult closesAfterReturn()
    {
        if (EditorTestHarness::pumpUntil ([this] { return browser.getMode() == Browser::closed; }))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the browser to close after Return; it is in mode " << (int) browser.getMode()
                                             << ", status \"" << status() << "\"";
    }

    juce::String status() { return Access::statusLabel (browser).getText(); }

    // The order of these members matters. The folder is worked out from home, the browser takes
    // the processor, and the driver works on the window. Destruction runs backwards, so the driver
    // goes first, the browser goes before the window and processor it uses, and the temporary home
    // goes last.
    EditorTestHarness::ScopedTemporaryHome home;
    juce::File folder = BrimvaleAudioProcessor::getPresetFolderIn (home.getFolder().getChildFile ("Documents"));
    BrimvaleAudioProcessor processor;
    juce::Component window;
    Browser browser { processor };
    // Counts the calls to onStateChanged. A successful audition adds one, and so does a cancel
    // that restores; a file that cannot be read adds none.
    int stateChanges = 0;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouseDriver;
};

// Keeps the order in which the browser holds its files, so comparing the result checks sorting as
// well as content. Only the last extension is cut off.
std::vector<juce::String> listedNames (Browser& browser)
{
    std::vector<juce::String> names;

    for (const auto& file : Access::presetFiles (browser))
        names.push_back (file.getFileNameWithoutExtension());

    return names;
}
} // namespace

TEST_F (PresetBrowserTest, ListsTheFolderPresetsInNaturalOrderAndNothingElse)
{
    // The names tell natural order from plain text order: by characters "10" comes before "2", and
    // capitals before small letters. The last three entries must be left out, one for its
    // extension, one for lying in a subfolder, and one for being a directory despite its matching
    // name.
    writePreset ("Pad 10.bvpreset", 10.0f);
    writePreset ("pad 2.bvpreset", 20.0f);
    writePreset ("Bass.bvpreset", 30.0f);
    writePreset ("notes.txt", 40.0f);
    writePreset ("Deep.bvpreset", 50.0f, folder.getChildFile ("Sub"));
    folder.getChildFile ("Folder.bvpreset").createDirectory();

    openForLoad();

    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Bass", "pad 2", "Pad 10" }));
    EXPECT_EQ (browser.getNumRows(), 3);
    EXPECT_EQ (status(), "3 user presets in  " + folder.getFullPathName());
    EXPECT_EQ (Access::titleLabel (browser).getText(), "BRIMVALE PRESET BROWSER");
    EXPECT_EQ (Access::actionButton (browser).getButtonText(), "LOAD");
    EXPECT_TRUE (Access::presetList (browser).isVisible());
    EXPECT_FALSE (Access::nameEditor (browser).isVisible());
}

TEST_F (PresetBrowserTest, StatusLineCountsInSingularAndPluralAndRefreshRescans)
{
    openForLoad();
    EXPECT_EQ (status(), "0 user presets in  " + folder.getFullPathName());

    // Written while the browser is already open, so the new count depends on the click on REFRESH
    // that follows.
    writePreset ("Only.bvpreset", 10.0f);
    mouse().click (Access::refreshButton (browser));
    EXPECT_EQ (status(), "1 user preset in  " + folder.getFullPathName());

    writePreset ("Second.bvpreset", 20.0f);
    mouse().click (Access::refreshButton (browser));
    EXPECT_EQ (status(), "2 user presets in  " + folder.getFullPathName());

    // A folder that cannot exist (its parent is a file) lists nothing, in the plural.
    const auto blocker = home.getFolder().getChildFile ("plainfile");
    // With a plain file in the parent's place, the folder can be neither read nor created.
    blocker.replaceWithText ("x");
    const auto impossible = blocker.getChildFile ("Presets");
    // Opens again without closing first: the new folder simply takes the place of the old one.
    browser.openForLoad (impossible);
    EXPECT_EQ (status(), "0 user presets in  " + impossible.getFullPathName());
    EXPECT_EQ (browser.getNumRows(), 0);
}

TEST_F (PresetBrowserTest, AuditionKeepsMappingsAndCancelRestoresStateAndMappingsWithoutUndoStep)
{
    writePreset ("A.bvpreset", 11.0f);

    // A full state block under the preset extension carries mappings of its own; they must not win.
    {
        BrimvaleAudioProcessor source;
        source.setParameterPlainValue (mixId, 22.0f);
        // Slot 3 is unused in the processor under test, so a mapping found there after the
        // audition could only have come from this file.
        source.setMidiCcMapping (3, { 20, 5, 9, false, true });
        juce::MemoryBlock block;
        source.getStateInformation (block);
        folder.getChildFile ("B.bvpreset").replaceWithData (block.getData(), block.getSize());
    }

    processor.setMidiCcMapping (0, carrierOnCc74);
    processor.setParameterPlainValue (mixId, 64.0f);
    (void) processor.getValueTreeState().copyState(); // records the change in the undo history now
    // The history has to hold something here, or the check for an empty one after the cancel would
    // pass without proving anything.
    ASSERT_TRUE (processor.getUndoManager().canUndo());

    openForLoad();
    clickRow (0);
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 11.0f);
    EXPECT_EQ (status(), "AUDITIONING:  A");
    EXPECT_TRUE (Access::auditioned (browser));

    clickRow (1);
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 22.0f);
    EXPECT_EQ (status(), "AUDITIONING:  B");
    // B's own mapping in slot 3 was dropped and the one in slot 0 survived, although the sound
    // itself did change to B's value.
    EXPECT_EQ (processor.getMidiCcMapping (0), carrierOnCc74);
    EXPECT_EQ (processor.getMidiCcMapping (3), MidiCcMapping {});
    EXPECT_EQ (stateChanges, 2);

    // A mapping removed while browsing comes back with the snapshot.
    processor.unlearnMidiForParameter ("ringFrequency");
    // -1 means that no controller drives the parameter. Slot 0 is now empty, so finding 74 again
    // after the cancel shows that the mappings were restored along with the state.
    ASSERT_EQ (processor.getMidiCcForParameter ("ringFrequency"), -1);

    mouse().click (Access::cancelButton (browser));

    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 64.0f);
    EXPECT_EQ (processor.getMidiCcMapping (0), carrierOnCc74);
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), 74);
    // The step that was there before browsing is gone, and neither the auditions nor the restore
    // left one of their own.
    EXPECT_FALSE (processor.getUndoManager().canUndo());
    EXPECT_FALSE (processor.getUndoManager().canRedo());
    EXPECT_EQ (stateChanges, 3);
    EXPECT_EQ (browser.getMode(), Browser::closed);
    EXPECT_FALSE (browser.isVisible());
    // Closing drops the snapshot, so a later opening cannot restore a state from this one.
    EXPECT_TRUE (Access::stateSnapshot (browser).isEmpty());
}

TEST_F (PresetBrowserTest, CancelWithoutSuccessfulAuditionOnlyCloses)
{
    folder.getChildFile ("Broken.bvpreset").replaceWithText ("not a state block");
    processor.setParameterPlainValue (mixId, 64.0f);
    (void) processor.getValueTreeState().copyState();
    ASSERT_TRUE (processor.getUndoManager().canUndo());

    openForLoad();
    clickRow (0);

    // The unreadable file did not count as an audition, which is what makes the cancel below leave
    // the processor and its undo history alone.
    EXPECT_FALSE (Access::auditioned (browser));
    EXPECT_EQ (status(), "Could not read Broken.");
    EXPECT_EQ (stateChanges, 0);

    mouse().click (Access::cancelButton (browser));
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 64.0f);
    EXPECT_TRUE (processor.getUndoManager().canUndo()); // no restore happened
    EXPECT_EQ (stateChanges, 0);
    EXPECT_EQ (browser.getMode(), Browser::closed);
}

TEST_F (PresetBrowserTest, AnUnreadablePresetSaysSoAndLoadOnItKeepsTheBrowserOpen)
{
    writePreset ("A.bvpreset", 11.0f);
    juce::MemoryBlock good;
    ASSERT_TRUE (folder.getChildFile ("A.bvpreset").loadFileAsData (good));

    // A good preset cut off halfway, an empty file, and plain text under the preset extension.
    folder.getChildFile ("Corrupt.bvpreset").replaceWithData (good.getData(), good.getSize() / 2);
    ASSERT_TRUE (folder.getChildFile ("Empty.bvpreset").create());
    folder.getChildFile ("Notes.bvpreset").replaceWithText ("Pads for the second set: A, then the bells.");
    processor.setParameterPlainValue (mixId, 64.0f);

    openForLoad();
    // The row numbers in the table below depend on this order, so the test stops here if it
    // differs.
    ASSERT_EQ (listedNames (browser), (std::vector<juce::String> { "A", "Corrupt", "Empty", "Notes" }));

    const struct { int row; const char* message; } unreadable[] {
        { 1, "Could not read Corrupt." },
        { 2, "Could not read Empty." },
        { 3, "Could not read Notes." },
    };

    for (const auto& c : unreadable)
    {
        SCOPED_TRACE (c.message);
        // Each pass starts from a fresh audition of A, so the checks below do not depend on what
        // the previous pass left behind.
        clickRow (0);
        ASSERT_EQ (status(), "AUDITIONING:  A");
        // Taken after A has been auditioned, so that only a change caused by the unreadable row
        // would show.
        const int changesBefore = stateChanges;

        // The audition of A stays in effect, and the status line says what went wrong.
        clickRow (c.row);
        EXPECT_EQ (status(), c.message);
        EXPECT_FLOAT_EQ (plainValue (processor, mixId), 11.0f);
        EXPECT_TRUE (Access::auditioned (browser));
        EXPECT_EQ (stateChanges, changesBefore);

        // LOAD, or a double click, on it does not close the browser as if it had loaded.
        mouse().click (Access::actionButton (browser));
        EXPECT_EQ (browser.getMode(), Browser::load);
        EXPECT_TRUE (browser.isVisible());
        EXPECT_EQ (status(), c.message);
        mouse().doubleClick (Access::presetList (browser), { 60.0f, 15.0f + 30.0f * (float) c.row });
        EXPECT_EQ (browser.getMode(), Browser::load);
    }

    // CANCEL still puts back the sound from before browsing.
    mouse().click (Access::cancelButton (browser));
    // The mix returns to 64 and not to A's 11: auditioning A several times did not replace the
    // snapshot with an auditioned state.
    EXPECT_EQ (browser.getMode(), Browser::closed);
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 64.0f);

    // Without a good audition before it, LOAD is refused alike; a readable row is then kept.
    openForLoad();
    clickRow (2);
    mouse().click (Access::actionButton (browser));
    EXPECT_EQ (browser.getMode(), Browser::load);
    EXPECT_EQ (status(), "Could not read Empty.");
    EXPECT_FALSE (Access::auditioned (browser));
    // The refusal leaves the browser usable: choosing a readable row clears the way for LOAD in
    // the same session.
    clickRow (0);
    mouse().click (Access::actionButton (browser));
    EXPECT_EQ (browser.getMode(), Browser::closed);
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 11.0f);
}

TEST_F (PresetBrowserTest, LoadCommitsTheAuditionAndAsksForASelectionFirst)
{
    writePreset ("A.bvpreset", 11.0f);
    writePreset ("B.bvpreset", 22.0f);

    openForLoad();
    // Nothing is selected right after opening, so LOAD has no row to confirm and asks for one
    // instead of closing.
    mouse().click (Access::actionButton (browser));
    EXPECT_EQ (status(), "Select a preset first.");
    EXPECT_EQ (browser.getMode(), Browser::load);
    EXPECT_TRUE (browser.isVisible());

    clickRow (1);
    mouse().click (Access::actionButton (browser));
    EXPECT_EQ (browser.getMode(), Browser::closed);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (Access::stateSnapshot (browser).isEmpty());
    // LOAD closes without restoring, so B's value, already in effect since the click on its row,
    // simply stays.
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 22.0f);

    // A double click commits the row its first click auditioned.
    openForLoad();
    mouse().doubleClick (Access::presetList (browser), { 60.0f, 15.0f });
    EditorTestHarness::dispatchPendingMessages();
    EXPECT_EQ (browser.getMode(), Browser::closed);
    EXPECT_FLOAT_EQ (plainValue (processor, mixId), 11.0f);
}

//==============================================================================
TEST (PresetNameSanitiser, KeepsTheUsualNamesAndNeverLeavesTheFolder)
{
    // 120 characters, cut to 96 below: nine whole repeats and then "abcdef". The varied text also
    // shows that it is the end that is cut.
    const juce::String long120 = juce::String::repeatedString ("abcdefghij", 12);
    const juce::String long200 = juce::String::repeatedString ("x", 200);

    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "  My:Preset??  ", "My_Preset_" },
        { "", "Brimvale Preset" },
        { "    ", "Brimvale Preset" },
        { long120, long120.substring (0, 96) },
        { long200, long200.substring (0, 96) },
        { "Lead v1.2", "Lead v1.2" },
        { "a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j" },
        { "__x___y__", "_x_y_" },
        { ".", "_" },
        { "..", "_" },
        { "...", "_" },
        { "~", "_" },
        { "~root", "_root" },
        { ".x", "_x" },
        { "../x", "_x" },
        { ".~.hidden", "_hidden" },
        { "a/b", "a_b" },
        { "a.b~c", "a.b~c" },
    };

    for (const auto& [typed, expected] : cases)
    {
        const auto name = Browser::sanitisePresetName (typed);
        EXPECT_EQ (name, expected) << "typed: " << typed;
        // Checked apart from the exact result because of what such a name can do in a path: a
        // leading ".." leads to the parent folder, and "~" can stand for the home folder.
        EXPECT_FALSE (name.startsWithChar ('.') || name.startsWithChar ('~')) << "typed: " << typed;
    }
}

TEST_F (PresetBrowserTest, SavesEveryTypedNameInsideThePresetFolder)
{
    // The second entry is the file name on disk. The text after the last dot gives way to the
    // preset extension, so "Lead v1.2" is stored as "Lead v1.bvpreset". The limit of 96 characters
    // applies to the name before the extension is added.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "  My:Preset??  ", "My_Preset_.bvpreset" },
        { "   ", "Brimvale Preset.bvpreset" },
        { "Lead v1.2", "Lead v1.bvpreset" },
        { juce::String::repeatedString ("y", 120), juce::String::repeatedString ("y", 96) + ".bvpreset" },
        { juce::String::repeatedString ("z", 200), juce::String::repeatedString ("z", 96) + ".bvpreset" },
        { ".", "_.bvpreset" },
        { "..", "_.bvpreset" },
        { "...", "_.bvpreset" },
        { "~", "_.bvpreset" },
        { "~root", "_root.bvpreset" },
        { ".x", "_x.bvpreset" },
        { "../x", "_x.bvpreset" },
        { "a/b", "a_b.bvpreset" },
    };

    for (const auto& [typed, fileName] : cases)
    {
        // Each opening puts the default name back, so the text typed in the previous case does not
        // carry over.
        browser.openForSave (folder);
        EXPECT_EQ (Access::nameEditor (browser).getText(), "Brimvale Preset");
        Access::nameEditor (browser).setText (typed);
        mouse().click (Access::actionButton (browser));

        const auto expected = folder.getChildFile (fileName);
        EXPECT_TRUE (expected.existsAsFile()) << "typed: " << typed;
        EXPECT_EQ (status(), "SAVED:  " + expected.getFileNameWithoutExtension()) << "typed: " << typed;
        EXPECT_EQ (browser.getMode(), Browser::closed);
        // Several cases share "_.bvpreset", so the file must go for the next case to prove that it
        // wrote its own. It also leaves the folder empty for the search below, where a match then
        // counts as a stray.
        expected.deleteFile();
    }

    // No preset was written anywhere else under HOME (beside the folder, above it, into "~").
    for (const auto& entry : juce::RangedDirectoryIterator (home.getFolder(), true, "*bvpreset*", juce::File::findFilesAndDirectories))
        ADD_FAILURE() << "stray file " << entry.getFile().getFullPathName();
}

TEST_F (PresetBrowserTest, ReturnSavesOverAnExistingPresetAndAFailedSaveStaysOpen)
{
    // The existing file holds 11 and the processor 77, so the value read back tells whether the
    // file was replaced. The mapping is set so that its absence from the saved file means
    // something.
    writePreset ("Keep.bvpreset", 11.0f);
    processor.setMidiCcMapping (0, carrierOnCc74);
    processor.setParameterPlainValue (mixId, 77.0f);

    mouse();
    browser.openForSave (folder);
    EditorTestHarness::dispatchPendingMessages();

    // The default name is selected, so typing replaces it.
    Access::nameEditor (browser).insertTextAtCaret ("Keep");
    // Without the selection, the text would have been added to the default name.
    EXPECT_EQ (Access::nameEditor (browser).getText(), "Keep");
    Access::nameEditor (browser).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (closesAfterReturn());

    // The saved file replaced the old one, and a preset never carries mappings.
    BrimvaleAudioProcessor reader;
    // Loaded into a second processor, so the 77 must come from the file and not from the processor
    // that saved it.
    ASSERT_TRUE (reader.loadPresetFile (folder.getChildFile ("Keep.bvpreset")));
    EXPECT_FLOAT_EQ (plainValue (reader, mixId), 77.0f);
    EXPECT_FALSE (folder.getChildFile ("Keep.bvpreset").loadFileAsString().contains ("MidiCcMappings"));

    const auto blocker = home.getFolder().getChildFile ("plainfile");
    blocker.replaceWithText ("x");
    browser.openForSave (blocker.getChildFile ("Presets"));
    Access::nameEditor (browser).setText ("Lost");
    mouse().click (Access::actionButton (browser));

    EXPECT_EQ (status(), "Could not save preset.");
    EXPECT_EQ (browser.getMode(), Browser::save);
    EXPECT_TRUE (browser.isVisible());
    // The typed name is still there after the failure, ready for another try.
    EXPECT_EQ (Access::nameEditor (browser).getText(), "Lost");
}

//==============================================================================
TEST_F (PresetBrowserTest, PanelGeometryAt1200x620)
{
    browser.openForLoad (folder);
    // The panel is centred: (1200 - 720) / 2 = 240 and (620 - 540) / 2 = 40. Its content is inset
    // by 22 at each side, hence x 262 and width 720 - 44 = 676. The buttons have a margin of 3 on
    // each side, which puts 6 between LOAD, ending at 835, and CANCEL, starting at 841.
    EXPECT_EQ (Access::panelBounds (browser), juce::Rectangle<int> (240, 40, 720, 540));
    EXPECT_EQ (Access::titleLabel (browser).getBounds(), juce::Rectangle<int> (262, 58, 676, 30));
    EXPECT_EQ (Access::subtitleLabel (browser).getBounds(), juce::Rectangle<int> (262, 88, 676, 38));
    EXPECT_EQ (Access::presetList (browser).getBounds(), juce::Rectangle<int> (262, 134, 676, 356));
    EXPECT_EQ (Access::statusLabel (browser).getBounds(), juce::Rectangle<int> (262, 494, 676, 30));
    EXPECT_EQ (Access::refreshButton (browser).getBounds(), juce::Rectangle<int> (265, 527, 99, 32));
    EXPECT_EQ (Access::actionButton (browser).getBounds(), juce::Rectangle<int> (736, 527, 99, 32));
    EXPECT_EQ (Access::cancelButton (browser).getBounds(), juce::Rectangle<int> (841, 527, 94, 32));

    browser.openForSave (folder);
    // Save mode needs no list, so the panel is only 230 high and starts at (620 - 230) / 2 = 195.
    EXPECT_EQ (Access::panelBounds (browser), juce::Rectangle<int> (240, 195, 720, 230));
    EXPECT_EQ (Access::nameEditor (browser).getBounds(), juce::Rectangle<int> (262, 285, 676, 38));
    EXPECT_EQ (Access::statusLabel (browser).getBounds(), juce::Rectangle<int> (262, 339, 676, 30));
    EXPECT_EQ (Access::actionButton (browser).getBounds().getY(), 372);
    EXPECT_EQ (Access::cancelButton (browser).getBounds().getY(), 372);
    // REFRESH has no use without a list and gets no area at all.
    EXPECT_EQ (Access::refreshButton (browser).getBounds(), juce::Rectangle<int>());

    // Small and large windows clamp the panel.
    browser.setBounds (0, 0, 400, 300);
    browser.openForLoad (folder);
    // The smallest panel, 460 by 360, is larger than this browser and stays centred, so it sticks
    // out by (460 - 400) / 2 = 30 on each side, and by the same amount above and below.
    EXPECT_EQ (Access::panelBounds (browser), juce::Rectangle<int> (-30, -30, 460, 360));
    browser.setBounds (0, 0, 1800, 1100);
    // Width stops at 720 and height at 610, giving the origin (1800 - 720) / 2 = 540 and (1100 -
    // 610) / 2 = 245. Resizing alone moves the panel, without opening the browser again.
    EXPECT_EQ (Access::panelBounds (browser), juce::Rectangle<int> (540, 245, 720, 610));
}

TEST_F (PresetBrowserTest, PaintsTheDimmedBackdropPanelAndSelectedRow)
{
    writePreset ("A.bvpreset", 11.0f);
    openForLoad();
    clickRow (0);

    const auto image = EditorTestHarness::snapshot (browser);
    // A point outside the panel. The snapshot keeps the backdrop's transparency, black at alpha
    // 0xc2 or about 76 percent, because nothing is painted beneath it.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xc2000000));
    EXPECT_EQ (image.getPixelAt (250, 300).getARGB(), 0xff171719u); // panel, off the grid lines

    // The middle of the panel's top edge. The checks compare channels rather than an exact colour,
    // since an outline's edge may blend with what lies around it.
    const auto outline = image.getPixelAt (600, 40);
    EXPECT_GT (outline.getBlue(), 200);
    EXPECT_GT (outline.getGreen(), outline.getRed() + 60);

    // The selected row's accent tint, left of its text.
    const auto listOrigin = Access::presetList (browser).getPosition();
    // Half way down row 0. The plain panel colour has only 2 more blue than red, so a difference
    // above 20 shows the tint.
    const auto selected = image.getPixelAt (listOrigin.x + 6, listOrigin.y + 15);
    EXPECT_GT (selected.getBlue(), selected.getRed() + 20);
}

TEST_F (PresetBrowserTest, HelpTooltipsOnAndOff)
{
    browser.applyHelpTooltips (true);
    EXPECT_EQ (Access::nameEditor (browser).getTooltip(), "PRESET NAME: Enter the name used when saving an Brimvale .bvpreset file.");
    EXPECT_EQ (Access::presetList (browser).getTooltip(), "PRESET LIST: Single-click a preset to audition it immediately. Double-click confirms the selected preset.");
    EXPECT_EQ (Access::actionButton (browser).getTooltip(), "PRESET ACTION: SAVE stores the named preset. In Load mode, LOAD confirms the currently auditioned preset.");
    EXPECT_EQ (Access::cancelButton (browser).getTooltip(), "CANCEL: Close the preset browser. During Load auditioning this restores the complete state from before the browser was opened.");
    EXPECT_EQ (Access::refreshButton (browser).getTooltip(), "REFRESH: Re-scan the Brimvale preset folder for .bvpreset files.");
    // The rows cover the list, so they carry its text too.
    EXPECT_EQ (browser.getTooltipForRow (0), Access::presetList (browser).getTooltip());

    // Switched off after having been on, so empty texts mean that they were cleared and not that
    // they were never set.
    browser.applyHelpTooltips (false);
    // The list's type is spelled out because the addresses are of different component classes; the
    // shared tooltip base lets one loop check them.
    for (juce::SettableTooltipClient* client : std::initializer_list<juce::SettableTooltipClient*> {
             &Access::nameEditor (browser), &Access::presetList (browser), &Access::actionButton (browser),
             &Access::cancelButton (browser), &Access::refreshButton (browser) })
        EXPECT_TRUE (client->getTooltip().isEmpty());
    EXPECT_TRUE (browser.getTooltipForRow (0).isEmpty());
}

//==============================================================================
// Through the real editor: the top bar's SAVE and LOAD open the browser over the whole window
// on the user's preset folder, and an audition or a cancel brings the knobs up to date.

using PresetBrowserInEditor = EditorFixture;

TEST_F (PresetBrowserInEditor, TopBarOpensTheBrowserAndTheKnobsFollowAuditionAndCancel)
{
    auto& e = openEditor();
    auto& mouse = mouseOnEditor();
    auto& browser = Access::presetBrowser (e);
    auto& carrierReadout = Access::ringKnobs (e)[0]->valueLabel;
    // Written out instead of asked from getPresetFolderIn, so that a change of the real location
    // shows up here.
    const auto folder = home.getFolder().getChildFile ("Documents/Brimhollowfield Audio/Brimvale/Presets");

    mouse.click (Access::saveButton (e));
    EXPECT_EQ (browser.getMode(), Browser::save);
    EXPECT_EQ (browser.getBounds(), e.getLocalBounds());
    Access::nameEditor (browser).insertTextAtCaret ("Bells");
    mouse.click (Access::actionButton (browser));
    EXPECT_TRUE (folder.getChildFile ("Bells.bvpreset").existsAsFile());
    EXPECT_FALSE (browser.isVisible());

    {
        BrimvaleAudioProcessor source;
        source.setParameterPlainValue ("ringFrequency", 1760.0f);
        ASSERT_TRUE (source.savePresetFile (folder.getChildFile ("High.bvpreset")));
    }

    // Kept as text from before the audition, so the check after the cancel does not depend on how
    // the default is formatted.
    const auto readoutBefore = carrierReadout.getText();
    mouse.click (Access::loadButton (e));
    EXPECT_EQ (browser.getMode(), Browser::load);
    EXPECT_EQ (browser.getBounds(), e.getLocalBounds());
    // Shows that the preset saved through the top bar is listed too. "High" is therefore row 1,
    // whose middle lies at 15 + 30 = 45, the height clicked next.
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Bells", "High" }));

    // The editor's timer brings the readouts up to date.
    mouse.click (Access::presetList (browser), { 60.0f, 45.0f });
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return carrierReadout.getText() == "1760 Hz"; }))
        << "the carrier readout after the audition; it reads " << carrierReadout.getText();

    mouse.click (Access::cancelButton (browser));
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return carrierReadout.getText() == readoutBefore; }))
        << "the carrier readout back at " << readoutBefore << " after the cancel; it reads " << carrierReadout.getText();
    // The readout is only text, so the parameter itself is checked as well. This plainValue takes
    // just an id and belongs to the fixture; it is not the helper at the top.
    EXPECT_FLOAT_EQ (plainValue ("ringFrequency"), 440.0f);
}
