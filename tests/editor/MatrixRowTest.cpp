/*
 * Works the modulation matrix rows of a complete editor by mouse and typed text, and checks what
 * each action does to the processor's parameters and undo history. Most tests open the matrix
 * page, put a row into a known state with setRow, which also empties the history, and only then
 * take the snapshot the action is measured against. isOneUndoStep later compares the history with
 * that snapshot. The last two tests look at how a typed amount is taken and how its box is drawn.
 */
#include "ControlTestSupport.h"
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
class MatrixRowTest : public EditorFixture
{
protected:
    Editor& openOnMatrix()
    {
        auto& e = openEditor();
        e.showModulationPage();
        e.setModulationSubPage (2);
        mouseOnEditor();
        return e;
    }

    // Rows count from 0 here but from 1 on screen: row 6 carries the label "07".
    static juce::String id (int row, const char* suffix) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, suffix); }

    void setRow (int row, float enabled, float source, float destination, float depth)
    {
        processor.setParameterPlainValue (id (row, "Enabled"), enabled);
        processor.setParameterPlainValue (id (row, "Source"), source);
        processor.setParameterPlainValue (id (row, "Destination"), destination);
        processor.setParameterPlainValue (id (row, "Depth"), depth);
        // Cleared last, so that nothing the four writes leave in the history counts as a step of
        // the test.
        clearUndoHistory (processor);
    }

    // itemIndex counts from 0 in the popup, where entry 0 is Off for a source, so it equals the
    // parameter value the choice sets. A failed ASSERT ends only this helper; the calling test
    // goes on to its own checks.
    void choose (juce::ComboBox& box, int itemIndex)
    {
        auto* menu = openPopup (mouseOnEditor(), box);
        ASSERT_NE (menu, nullptr);
        clickPopupItem (*menu, itemIndex);
        ASSERT_EQ (findOpenPopupMenu(), nullptr);
    }
};

/** The box as the framework draws a label of its font, colours and height in a box 200 px wider,
    where nothing squashes or shortens the text, cut back to the box's size around its centre. */
juce::Image drawnWithRoomToSpare (juce::Label& box, juce::LookAndFeel& look)
{
    juce::Label wide;
    wide.setLookAndFeel (&look);
    for (const auto id : { juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId })
        wide.setColour (id, box.findColour (id));
    wide.setFont (box.getFont());
    wide.setBorderSize (box.getBorderSize());
    wide.setJustificationType (box.getJustificationType());
    wide.setText (box.getText(), juce::dontSendNotification);
    wide.setSize (box.getWidth() + 200, box.getHeight());
    const auto image = EditorTestHarness::snapshot (wide);
    wide.setLookAndFeel (nullptr);
    // The extra 200 px put 100 on each side, so a centred text lands where it would in the box: at
    // width 60 the wide centre is 130, and 130 - 100 = 30. The wide label's left and right edges
    // fall outside the cut.
    return image.getClippedImage ({ 100, 0, box.getWidth(), box.getHeight() });
}
} // namespace

TEST_F (MatrixRowTest, AChoiceInADisabledRowSetsAndEnablesItInOneUndoStep)
{
    const struct { int row; bool isSource; int item; const char* parameter; } cases[] {
        { 2, true, 2, "Source" },            // row 3, "LFO 2"
        { 16, false, 5, "Destination" },     // row 17, the fifth destination
    };

    auto& e = openOnMatrix();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        setRow (c.row, 0.0f, 0.0f, 0.0f, 40.0f);
        // Taken after setRow, so undoing the choice must bring back the disabled row with both
        // selectors at 0 and the depth at 40.
        const auto before = ParameterSnapshot::take (processor);
        auto& row = Access::matrixRow (e, c.row);

        choose (c.isSource ? *row.source : *row.destination, c.item);

        EXPECT_EQ (plainValue (id (c.row, c.parameter)), (float) c.item);
        EXPECT_EQ (plainValue (id (c.row, "Enabled")), 1.0f);
        EXPECT_TRUE (row.enable->getToggleState());
        // The attachment's own unnamed transaction carries both changes.
        EXPECT_TRUE (isOneUndoStep (processor, 0, before, ""));
        EXPECT_FALSE (row.enable->getToggleState()) << "the toggle follows the undo";
    }
}

TEST_F (MatrixRowTest, ChoosingOffKeepsTheEnableState)
{
    auto& e = openOnMatrix();
    auto& row = Access::matrixRow (e, 8);

    // Starting from 0 shows that Off does not enable a row, as other choices do; starting from 1
    // shows that it does not disable one.
    for (const float enabled : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (enabled);
        setRow (8, enabled, 3.0f, 4.0f, 25.0f);
        const auto before = ParameterSnapshot::take (processor);

        choose (*row.source, 0);

        EXPECT_EQ (plainValue (id (8, "Source")), 0.0f);
        EXPECT_EQ (plainValue (id (8, "Enabled")), enabled);
        EXPECT_TRUE (isOneUndoStep (processor, 0, before, ""));
    }
}

TEST_F (MatrixRowTest, ReChoosingTheCurrentSourceEnablesTheRowWithoutAWrite)
{
    auto& e = openOnMatrix();
    setRow (3, 0.0f, 2.0f, 7.0f, 10.0f);
    const auto before = ParameterSnapshot::take (processor);

    // Source 2 is already selected, so the combo reports no change and the source is not written;
    // the enabling has to come from a hook that runs even so.
    choose (*Access::matrixRow (e, 3).source, 2);

    EXPECT_EQ (plainValue (id (3, "Source")), 2.0f);
    EXPECT_EQ (plainValue (id (3, "Enabled")), 1.0f);
    ProcessorTestHelpers::flushUndoRecording (processor);
    EXPECT_EQ (processor.getUndoManager().getNumActionsInCurrentTransaction(), 1) << "only the enabling is recorded";
    // No attachment transaction this time, so the step keeps the selector's name.
    EXPECT_TRUE (isOneUndoStep (processor, 0, before, UndoTransactionNames::matrixSourceChoice));
}

TEST_F (MatrixRowTest, RightClickOnTheRowNumberClearsTheRowWithoutTogglingIt)
{
    auto& e = openOnMatrix();
    auto& toggle = *Access::matrixRow (e, 6).enable;
    ASSERT_EQ (toggle.getButtonText(), "07");

    // Starting off catches a right click that also toggles, since the row would end up on;
    // starting on shows that clearing switches it off.
    for (const float enabled : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (enabled);
        setRow (6, enabled, 3.0f, 5.0f, 50.0f);
        const auto before = ParameterSnapshot::take (processor);

        mouseOnEditor().rightClick (toggle);
        EditorTestHarness::dispatchPendingMessages();

        EXPECT_EQ (plainValue (id (6, "Enabled")), 0.0f);
        EXPECT_EQ (plainValue (id (6, "Source")), 0.0f);
        EXPECT_EQ (plainValue (id (6, "Destination")), 0.0f);
        EXPECT_EQ (plainValue (id (6, "Depth")), 0.0f);
        EXPECT_FALSE (toggle.getToggleState());
        // Clearing is one step whether it changes four parameters or, with the row already off,
        // three.
        EXPECT_TRUE (isOneUndoStep (processor, 0, before, UndoTransactionNames::clearMatrixRow (6)));
    }

    // A left click switches the row alone.
    setRow (6, 0.0f, 3.0f, 5.0f, 50.0f);
    mouseOnEditor().click (toggle);
    EXPECT_EQ (plainValue (id (6, "Enabled")), 1.0f);
    EXPECT_EQ (plainValue (id (6, "Source")), 3.0f);
    EXPECT_EQ (plainValue (id (6, "Destination")), 5.0f);
    EXPECT_EQ (plainValue (id (6, "Depth")), 50.0f);
}

TEST_F (MatrixRowTest, ASourceDisplayDroppedOnASourceSelectorAssignsAndEnablesTheRow)
{
    auto& e = openOnMatrix();
    auto& row = Access::matrixRow (e, 4);
    // Displays count from 0 and source numbers from 1, as 0 is Off: display 5 assigns source 6.
    auto& w2 = Access::sourceDisplay (e, 5);
    ASSERT_TRUE (w2.isShowing());
    setRow (4, 0.0f, 1.0f, 3.0f, 20.0f);
    const auto before = ParameterSnapshot::take (processor);

    // Over the destination selector: nothing; over the source selector: highlighted.
    const juce::Point<float> grab { 60.0f, 20.0f };
    mouseOnEditor().press (w2, grab);
    mouseOnEditor().dragTo (w2, grab + juce::Point<float> (8.0f, 0.0f));
    ASSERT_TRUE (e.isDragAndDropActive());
    mouseOnEditor().dragTo (*row.destination, centreOf (*row.destination));
    EXPECT_FALSE (Access::dropHighlight (*row.destination));
    mouseOnEditor().dragTo (*row.source, centreOf (*row.source));
    EXPECT_TRUE (Access::dropHighlight (*row.source));
    // Goes back from the source selector, so the release also follows a visit to a valid target,
    // whose highlight must be gone.
    mouseOnEditor().dragTo (*row.destination, centreOf (*row.destination));
    EXPECT_FALSE (Access::dropHighlight (*row.source));
    mouseOnEditor().release (*row.destination, centreOf (*row.destination));
    settleDrag (e);
    EXPECT_TRUE (undoSteps (processor).isEmpty()) << "a drop on a destination selector does nothing";
    EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());

    dragAndDrop (mouseOnEditor(), w2, grab, *row.source, centreOf (*row.source));
    EXPECT_FALSE (Access::dropHighlight (*row.source));
    EXPECT_EQ (plainValue (id (4, "Source")), 6.0f);
    EXPECT_EQ (row.source->getText(), "Wander 2");
    EXPECT_EQ (plainValue (id (4, "Enabled")), 1.0f);
    // The first drop changed nothing, so the snapshot from before both drags is still the right
    // one to compare with.
    EXPECT_TRUE (isOneUndoStep (processor, 0, before, UndoTransactionNames::assignMatrixSource));
}

TEST_F (MatrixRowTest, APopupLeftOpenWhenTheEditorClosesDoesNothing)
{
    auto& e = openOnMatrix();
    // The row starts disabled, so a hook that ran on closing and enabled it would show up as a
    // difference.
    setRow (1, 0.0f, 2.0f, 2.0f, 10.0f);
    const auto before = ParameterSnapshot::take (processor);
    ASSERT_NE (openPopup (mouseOnEditor(), *Access::matrixRow (e, 1).source), nullptr);

    closeEditor();
    ASSERT_TRUE (popupMenusClosed()) << "the menu sees its selector gone and answers";

    EXPECT_TRUE (undoSteps (processor).isEmpty());
    EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
}

TEST_F (MatrixRowTest, TypedAmountsAreTakenAndTextsThatAreNoNumberKeepTheAmount)
{
    // Each case starts from 40, so expecting 40 means the text was refused. An accepted text has
    // to lead to another value, because the undo count at the end is derived from this: "150"
    // becomes 100 and leaves one step, "abc" leaves none.
    const struct { const char* typed; float expected; } cases[] {
        { "-42.5", -42.5f },
        { "-42.5 %", -42.5f },
        { "-42.5%", -42.5f },
        { "12abc", 12.0f },   // a number with trailing text keeps its leading number, as the knobs do
        { "150", 100.0f },    // clamped to the range
        { "abc", 40.0f },
        { "%", 40.0f },
        { "", 40.0f },
    };

    auto& e = openOnMatrix();
    auto& row = Access::matrixRow (e, 2);
    auto& box = Access::amountBox (row);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("typed \"") + c.typed + "\"");
        setRow (2, 1.0f, 1.0f, 1.0f, 40.0f);
        ControlTestSupport::typeIntoLabel (mouseOnEditor(), box, c.typed);

        EXPECT_FLOAT_EQ (plainValue (id (2, "Depth")), c.expected);
        // Holds for refused texts too: after "abc" the box must return to the text for 40.
        EXPECT_EQ (box.getText(), row.depth->getTextFromValue (c.expected)) << "the box shows the amount in force";
        EXPECT_EQ (undoSteps (processor).size(), c.expected == 40.0f ? 0 : 1);
    }
}

TEST_F (MatrixRowTest, TheAmountBoxShowsTheWholeAmountAtEveryWindowSize)
{
    // Set before an editor exists and kept by the processor, so each editor opened below shows it.
    setRow (0, 1.0f, 1.0f, 1.0f, -100.0f);

    for (const auto size : { juce::Point<int> (Editor::minimumWidth, Editor::minimumHeight),
                             juce::Point<int> (Editor::defaultWidth, Editor::defaultHeight),
                             juce::Point<int> (Editor::maximumWidth, Editor::maximumHeight) })
    {
        SCOPED_TRACE (size.toString());
        auto& e = openOnMatrix();
        e.setSize (size.x, size.y);
        auto& box = Access::amountBox (Access::matrixRow (e, 0));
        ASSERT_EQ (box.getText(), "-100.0 %");

        // The text at its full width fits between the box's borders...
        const auto textArea = box.getBorderSize().subtractedFrom (box.getLocalBounds());
        // A Label squeezes text that is too wide, so the correct string alone does not show that
        // it fits.
        EXPECT_LE (box.getFont().getStringWidthFloat (box.getText()), (float) textArea.getWidth());

        // ...and the box is drawn as it would be with room to spare: neither squashed nor cut short.
        const auto window = EditorTestHarness::snapshot (e);
        const auto expected = drawnWithRoomToSpare (box, Access::lookAndFeel (e));
        // The box's corner in editor coordinates, which maps a pixel of the expected image to its
        // place in the window.
        const auto origin = e.getLocalPoint (&box, juce::Point<int>());
        int differing = 0;
        // The outermost pixels are left out, since the wide label's side edges are not in the
        // expected image. Alpha is set to 255 on both sides, so only colours count. A box of 60 by
        // 20 compares 58 * 18 = 1044 pixels.
        for (int y = 1; y < box.getHeight() - 1; ++y)
            for (int x = 1; x < box.getWidth() - 1; ++x)
                differing += ControlTestSupport::coloursMatch (window.getPixelAt (origin.x + x, origin.y + y).withAlpha ((juce::uint8) 255),
                                                               expected.getPixelAt (x, y).withAlpha ((juce::uint8) 255))
                                 ? 0 : 1;
        EXPECT_EQ (differing, 0) << "of the box's " << (box.getWidth() - 2) * (box.getHeight() - 2) << " inner pixels";
        // Each size gets a new editor; e and box must not be used after this.
        closeEditor();
    }
}
