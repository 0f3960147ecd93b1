/*
 * Drives a single MatrixCombo with a simulated mouse and checks its popup, its choice hooks and
 * its handling of dragged sources. The combo's callbacks write to a shared text log, while the
 * look-and-feel it is given records what the popup asked for and drew. Each test acts through the
 * mouse driver, then compares log, recorder or selected ID with what it expects. Popups open from
 * posted messages, so a check on them has to come after those have run.
 */
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
// The editor's look, noting what the popup asks of it and what it draws.
struct RecordingLookAndFeel : Editor::BrimLookAndFeel
{
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardHeight,
                                               int& idealWidth, int& idealHeight, const juce::PopupMenu::Options& options) override
    {
        // The call comes per item. A set keeps differing heights apart, so a single element at the
        // end proves that every item was given the same height; the fields below just keep the
        // last item's values.
        standardHeights.insert (standardHeight);
        minimumWidth = options.getMinimumWidth();
        maximumColumns = options.getMaximumNumColumns();
        mustBeVisible = options.getItemThatMustBeVisible();
        initiallySelected = options.getInitiallySelectedItemId();
        target = options.getTargetComponent();
        BrimLookAndFeel::getIdealPopupMenuItemSizeWithOptions (text, isSeparator, standardHeight, idealWidth, idealHeight, options);
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override
    {
        // The same row can be painted more than once, so repeats are dropped.
        if (isTicked)
            ticked.addIfNotAlreadyThere (text);

        BrimLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                            shortcutKeyText, icon, textColour);
    }

    std::set<int> standardHeights;
    // -1 marks a value no popup has supplied yet; the options themselves default to 0, so the two
    // cannot be confused.
    int minimumWidth = -1, maximumColumns = -1, mustBeVisible = -1, initiallySelected = -1;
    juce::Component* target = nullptr;
    juce::StringArray ticked;
};

class MatrixComboTest : public ::testing::Test
{
protected:
    MatrixComboTest()
    {
        // IDs start at 1 because a ComboBox uses 0 for no selection. An entry's ID is its list
        // index plus one: index 3 has ID 4, and a click on index 6 selects ID 7.
        combo.addItemList (BrimvaleAudioProcessor::getModulationSourceNames(), 1);
        combo.setSelectedId (4, juce::dontSendNotification); // "LFO 3"
        combo.setLookAndFeel (&recorder);
        // Each hook logs the ID selected at the moment it runs, so the log shows both the order of
        // the hooks and which of them already see the new choice.
        combo.onBeforeUserChoice = [this] { log.add ("before " + juce::String (combo.getSelectedId())); };
        combo.onChange = [this] { log.add ("change " + juce::String (combo.getSelectedId())); };
        combo.onAfterUserChoice = [this] { log.add ("after " + juce::String (combo.getSelectedId())); };
        combo.onSourceDrop = [this] (int s) { log.add ("drop " + juce::String (s)); };
        host.addAndMakeVisible (combo);
        combo.setBounds (100, 100, 114, 26);
        host.addAndMakeVisible (dragSource);
        dragSource.setBounds (400, 100, 60, 40);
        mouse = std::make_unique<EditorTestHarness::MouseDriver> (host);
    }

    ~MatrixComboTest() override
    {
        // Open menus go first, while the combo and the look-and-feel they refer to still exist.
        // The combo then lets go of the recorder before either is destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (popupMenusClosed());
        mouse.reset();
        combo.setLookAndFeel (nullptr);
        host.removeFromDesktop();
    }

    static int accentPixels (Editor::MatrixCombo& c) { return countPixelsNear (EditorTestHarness::snapshot (c), c.getLocalBounds(), Palette::accent, 30); }

    RecordingLookAndFeel recorder;
    DragHost host;
    Editor::MatrixCombo combo;
    DescriptionDragSource dragSource;
    juce::StringArray log;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse;
};
} // namespace

TEST_F (MatrixComboTest, PopupFitsTheSelectorAndTicksTheCurrentItem)
{
    // The first two cases expect the selector's height less 4, as 30 gives 26. In the third, 17
    // would give 13, and 18 is expected instead.
    const struct { int height, standardItemHeight, drawnItemHeight; } cases[] {
        { 22, 18, 18 },
        { 30, 26, 22 }, // the look-and-feel keeps drawn rows within 18..22
        { 17, 18, 18 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("height " + juce::String (c.height));
        // These two collect across popups and must start empty for each height; the plain fields
        // are overwritten by the next popup.
        recorder.standardHeights.clear();
        recorder.ticked.clear();
        combo.setSize (114, c.height);

        auto* menu = openPopup (*mouse, combo);
        ASSERT_NE (menu, nullptr);
        (void) EditorTestHarness::snapshot (*menu); // paints every row

        EXPECT_EQ (recorder.standardHeights, std::set<int> { c.standardItemHeight });
        EXPECT_EQ (recorder.minimumWidth, 114);
        EXPECT_EQ (recorder.maximumColumns, 1);
        EXPECT_EQ (recorder.mustBeVisible, 4);
        EXPECT_EQ (recorder.initiallySelected, 4);
        EXPECT_EQ (recorder.target, &combo);
        // Ticks are noted on drawing, not on layout, so this depends on the snapshot taken above.
        EXPECT_EQ (recorder.ticked, juce::StringArray { "LFO 3" });

        EXPECT_GE (menu->getWidth(), combo.getWidth());
        // Asserting the count also keeps the loop below from passing on an empty menu.
        ASSERT_EQ (menu->getNumChildComponents(), 13);
        for (auto* item : menu->getChildren())
            EXPECT_EQ (item->getHeight(), c.drawnItemHeight);

        menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (popupMenusClosed()) << "after Escape";
    }

    EXPECT_TRUE (log.isEmpty()) << "a dismissed popup runs no hook: " << log.joinIntoString (", ");
    EXPECT_EQ (combo.getSelectedId(), 4);
}

TEST_F (MatrixComboTest, AChoiceIsAppliedBetweenTheTwoHooks)
{
    auto* menu = openPopup (*mouse, combo);
    ASSERT_NE (menu, nullptr);
    clickPopupItem (*menu, 6); // "Wander 2"

    EXPECT_EQ (log.joinIntoString (", "), "before 4, change 7, after 7");
    EXPECT_EQ (findOpenPopupMenu(), nullptr);

    // The current item again: both hooks run, the selection does not change.
    log.clear();
    menu = openPopup (*mouse, combo);
    ASSERT_NE (menu, nullptr);
    // ComboBox reports a change only when the ID differs, so choosing ID 7 again leaves out the
    // middle entry.
    clickPopupItem (*menu, 6);
    EXPECT_EQ (log.joinIntoString (", "), "before 7, after 7");
}

TEST_F (MatrixComboTest, ADisabledSelectorOpensNoPopupAndOpensAgainOnceEnabled)
{
    // A popup opens from a call the click posts; once the posted calls have run, none can follow.
    combo.setEnabled (false);
    mouse->click (combo);
    EditorTestHarness::dispatchPendingMessages();
    EXPECT_FALSE (popupMenuWindowExists());

    // Disabled between the click and the popup the framework posts for it.
    combo.setEnabled (true);
    mouse->click (combo);
    combo.setEnabled (false);
    EditorTestHarness::dispatchPendingMessages();
    EXPECT_FALSE (popupMenuWindowExists());

    // ComboBox marks its menu as active when the click arrives, before the menu exists. This would
    // fail if the refused popup left that mark set.
    combo.setEnabled (true);
    EXPECT_NE (openPopup (*mouse, combo), nullptr) << "the selector still opens once enabled";
}

TEST_F (MatrixComboTest, TakesDroppedSourceNumbersOnlyWithADropAction)
{
    // The highlight depends on the prefix and on there being a drop action; the number matters
    // only at release. So "modsource:-2" lights the combo yet logs nothing, while "modsource: 3"
    // is read as 3 despite the space.
    const struct { const char* description; bool withDropAction, highlights; const char* action; } cases[] {
        { "modsource:6", true, true, "drop 6" },
        { "modsource:12", true, true, "drop 12" },
        { "modsource: 3", true, true, "drop 3" },
        { "modsource:0", true, true, "" },  // no source 0: highlighted, then ignored
        { "modsource:", true, true, "" },
        { "modsource:-2", true, true, "" },
        { "lfo:1", true, false, "" },
        { "effectcard:ring", true, false, "" },
        { "modsource:6", false, false, "" }, // a destination selector
    };

    const auto dropAction = combo.onSourceDrop;
    const int idle = accentPixels (combo);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.description) + (c.withDropAction ? "" : " without a drop action"));
        combo.onSourceDrop = c.withDropAction ? dropAction : nullptr;
        dragSource.description = c.description;
        log.clear();

        mouse->press (dragSource, { 10.0f, 10.0f });
        mouse->dragTo (dragSource, { 20.0f, 10.0f });
        // Without a drag in progress, the cases that expect no highlight would pass for the wrong
        // reason.
        ASSERT_TRUE (host.isDragAndDropActive());
        mouse->dragTo (combo, { 40.0f, 12.0f });
        EXPECT_EQ (Access::dropHighlight (combo), c.highlights);
        EXPECT_EQ (accentPixels (combo) > idle + 100, c.highlights);

        // Leaving must restore the idle look exactly. The drag then enters again, so the release
        // below also shows that a source which left once is still accepted.
        mouse->dragTo (host, { 800.0f, 600.0f });
        EXPECT_FALSE (Access::dropHighlight (combo));
        EXPECT_EQ (accentPixels (combo), idle);

        mouse->dragTo (combo, { 50.0f, 12.0f });
        mouse->release (combo, { 50.0f, 12.0f });
        settleDrag (host);
        EXPECT_FALSE (Access::dropHighlight (combo));
        EXPECT_EQ (log.joinIntoString (", "), c.action);
        EXPECT_EQ (combo.getSelectedId(), 4) << "a drop changes the selection only through its action";
    }
}
