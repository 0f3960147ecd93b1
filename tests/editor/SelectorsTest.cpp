/*
 * Ties drop-down lists to choice parameters of a live processor and checks both directions: a
 * parameter change must move the selection, and a user's choice must reach the parameter. The
 * tests drive the parameter side through setPlain or setValueNotifyingHost, and the user side
 * through stepSelection, which presses keys and then delivers the message the box has posted.
 * ParameterWatch listens on the parameter meanwhile, so an unwanted write-back or gesture shows up
 * as a count. Item IDs are the choice index + 1, because a ComboBox uses ID 0 for "nothing
 * selected".
 */
#include "ControlTestSupport.h"

using namespace ControlTestSupport;

namespace
{
/** The items of a combo box in list order, as "text=id". */
juce::StringArray listedItems (const juce::ComboBox& box)
{
    juce::StringArray items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));

    return items;
}

/** Counts what reaches a parameter: value changes and gesture starts. */
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    // Counting starts here, so whatever a test sets up before making the watch is left out. The
    // watch must be destroyed before the parameter, as the destructor still uses the reference.
    explicit ParameterWatch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWatch() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // A gesture's start and end both arrive here; counting the start alone makes one complete
    // gesture add 1.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, gestures = 0;
};

/** A user choice from the keyboard: the box steps to the next or previous item of its list. */
void stepSelection (juce::ComboBox& box, int steps)
{
    // The sign picks the key and the size the number of presses; 0 presses nothing. The messages
    // are delivered after the last press.
    for (int i = 0; i < std::abs (steps); ++i)
        box.keyPressed (juce::KeyPress (steps > 0 ? juce::KeyPress::downKey : juce::KeyPress::upKey));

    EditorTestHarness::dispatchPendingMessages(); // the box reports a user choice in a message it posts
}
} // namespace

class Selectors : public ControlFixture
{
protected:
    const juce::String waveId = BrimvaleAudioProcessor::makeLfoParameterId (0, "Wave");
    const juce::String divisionId = BrimvaleAudioProcessor::makeLfoParameterId (1, "Division");
};

TEST_F (Selectors, OrderedListShowsTheDisplayOrderAndWritesChoiceIndices)
{
    juce::ComboBox box;
    // An item already in the box must be gone once the attachment has filled it.
    box.addItem ("stale", 42);
    // The names are indexed by choice and the last list gives the display order: its first entry,
    // 2, puts names[2] = "c" on top with ID 3.
    Editor::OrderedChoiceAttachment attachment (processor.getValueTreeState(), waveId, box, { "a", "b", "c" }, { 2, 0, 1 });

    EXPECT_EQ (listedItems (box), juce::StringArray ({ "c=3", "a=1", "b=2" }));
    EXPECT_EQ (box.getSelectedId(), 1) << "the parameter's default, choice 0";

    setPlain (waveId, 2.0f);
    // Choice 2 has ID 3 but list position 0, so mixing up position, ID and choice index would fail
    // here.
    ASSERT_EQ (box.getSelectedItemIndex(), 0);

    // One step down the list from "c" is "a": choice index 0.
    stepSelection (box, 1);
    EXPECT_EQ (box.getText(), "a");
    EXPECT_EQ ((int) plain (waveId), 0);

    stepSelection (box, 1);
    EXPECT_EQ ((int) plain (waveId), 1);
}

TEST_F (Selectors, EntriesOutsideTheListAndEmptyNamesAreLeftOut)
{
    juce::ComboBox box;
    // Of the seven entries 99, -1 and 4 lie outside the four names and 1 has an empty name. That
    // leaves 3, 0 and 2, which keep their own IDs 4, 1 and 3 instead of being renumbered.
    Editor::OrderedChoiceAttachment attachment (processor.getValueTreeState(), waveId, box, { "a", "", "c", "d" }, { 99, 3, -1, 1, 0, 4, 2 });
    EXPECT_EQ (listedItems (box), juce::StringArray ({ "d=4", "a=1", "c=3" }));

    // A value whose item is missing leaves the box without a selection.
    setPlain (waveId, 1.0f);
    EXPECT_EQ (box.getSelectedId(), 0);
    setPlain (waveId, 5.0f);
    EXPECT_EQ (box.getSelectedId(), 0);
    // The selection comes back as soon as the value has an item again.
    setPlain (waveId, 3.0f);
    EXPECT_EQ (box.getText(), "d");
}

TEST_F (Selectors, AParameterChangeSelectsWithoutWritingBackOrAnUndoStep)
{
    juce::ComboBox box;
    Editor::OrderedChoiceAttachment attachment (processor.getValueTreeState(), waveId, box, { "a", "b", "c" }, { 2, 0, 1 });
    auto& parameter = *processor.getValueTreeState().getParameter (waveId);
    auto& undoManager = processor.getUndoManager();

    // With a named transaction open first, a step begun by the box would appear as a second
    // description.
    processor.beginUndoTransaction ("Host");
    ParameterWatch watch (parameter);

    // As automation does it: no gesture, straight to the parameter.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (2.0f));
    flushUndo();
    EXPECT_EQ (box.getText(), "c");
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (1.0f));
    flushUndo();

    EXPECT_EQ (box.getText(), "b");
    EXPECT_EQ ((int) plain (waveId), 1);
    EXPECT_EQ (watch.changes, 2) << "only the host's own changes";
    EXPECT_EQ (watch.gestures, 0);
    EXPECT_EQ (undoManager.getUndoDescriptions(), juce::StringArray ("Host")) << "no step of the box's own";

    // An undo moves the selection back the same way.
    ASSERT_TRUE (processor.undo());
    // One undo goes from "b" past "c" to the default "a", because both host changes landed in the
    // "Host" transaction.
    EXPECT_EQ (box.getText(), "a");
    EXPECT_EQ (watch.gestures, 0);
}

TEST_F (Selectors, EachUserChoiceIsOneUndoStep)
{
    juce::ComboBox box;
    Editor::OrderedChoiceAttachment attachment (processor.getValueTreeState(), waveId, box, { "a", "b", "c" }, { 2, 0, 1 });
    ParameterWatch watch (*processor.getValueTreeState().getParameter (waveId));

    setPlain (waveId, 2.0f);
    flushUndo();
    // Setting the starting value may add a step of its own, so the count is taken afterwards and
    // compared relatively.
    const int stepsBefore = processor.getUndoManager().getUndoDescriptions().size();

    // Two calls of one step, not one call of two: a box merges choices made before its message is
    // delivered into a single report.
    stepSelection (box, 1); // "a"
    flushUndo();
    stepSelection (box, 1); // "b"
    flushUndo();

    EXPECT_EQ (watch.gestures, 2);
    EXPECT_EQ (processor.getUndoManager().getUndoDescriptions().size(), stepsBefore + 2);

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ ((int) plain (waveId), 0);
    EXPECT_EQ (box.getText(), "a");
    ASSERT_TRUE (processor.undo());
    EXPECT_EQ ((int) plain (waveId), 2);
    EXPECT_EQ (box.getText(), "c");
}

TEST_F (Selectors, ComboControlInListOrderAndInTheDivisionsDisplayOrder)
{
    // The empty order keeps the choices in their own sequence, so item 6 has ID 7.
    Editor::ComboControl shape (processor, waveId, "SHAPE", BrimvaleAudioProcessor::getLfoWaveformNames(), {});
    Editor::ComboControl division (processor, divisionId, "DIVISION", BrimvaleAudioProcessor::getLfoDivisionNames(),
                                   BrimvaleAudioProcessor::getLfoDivisionDisplayOrder());

    EXPECT_EQ (shape.combo.getItemText (0), "Sine");
    EXPECT_EQ (shape.combo.getItemId (6), 7);

    // Shortest note value first, each straight value followed by its triplet, the bars last.
    juce::StringArray expected;
    const auto names = BrimvaleAudioProcessor::getLfoDivisionNames();
    for (const int index : BrimvaleAudioProcessor::getLfoDivisionDisplayOrder())
        expected.add (names[index] + "=" + juce::String (index + 1));

    EXPECT_EQ (listedItems (division.combo), expected);
    // The expected list is built from the same tables the control receives, so these literals pin
    // down the real ends of the order.
    EXPECT_EQ (division.combo.getItemText (0), "1/64");
    EXPECT_EQ (division.combo.getItemText (15), "4 bars");

    // Both bindings follow their parameters and write the user's choice back.
    setPlain (divisionId, 4.0f);
    EXPECT_EQ (division.combo.getText(), "1/4");
    stepSelection (division.combo, 1);
    EXPECT_EQ (division.combo.getText(), "1/4T");
    EXPECT_EQ ((int) plain (divisionId), 5);

    setPlain (waveId, 3.0f);
    EXPECT_EQ (shape.combo.getText(), "Saw Down");
    stepSelection (shape.combo, -1);
    EXPECT_EQ ((int) plain (waveId), 2);
}

TEST_F (Selectors, ComboControlLayoutCaptionAndHelp)
{
    Editor::ComboControl control (processor, divisionId, "DIVISION", BrimvaleAudioProcessor::getLfoDivisionNames(),
                                  BrimvaleAudioProcessor::getLfoDivisionDisplayOrder());

    // The caption takes the top 16 pixels, or the whole height if there is less, and the box is
    // centred in what remains. At 150 x 40 there are 24 pixels left, so a box 20 high starts at 16
    // + 2 = 18. At 30 x 12 nothing is left below y 12, so it starts at 12 - 10 = 2, and at x (30 -
    // 40) / 2 = -5.
    struct Case { int w, h; juce::Rectangle<int> caption, box; };
    const Case cases[] {
        { 150, 52, { 0, 0, 150, 16 }, { 6, 22, 138, 25 } },
        { 150, 40, { 0, 0, 150, 16 }, { 6, 18, 138, 20 } },  // the box never below 20
        { 30, 12, { 0, 0, 30, 12 }, { -5, 2, 40, 20 } },     // nor narrower than 40
    };

    for (const auto& c : cases)
    {
        control.setSize (c.w, c.h);
        EXPECT_EQ (control.caption.getBounds(), c.caption) << c.w << " x " << c.h;
        EXPECT_EQ (control.combo.getBounds(), c.box) << c.w << " x " << c.h;
    }

    EXPECT_EQ (control.caption.getText(), "DIVISION");
    EXPECT_FLOAT_EQ (control.caption.getFont().getHeight(), 10.5f);
    // Both start as true, so the check below fails unless the call clears them.
    bool self = true, children = true;
    control.caption.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks fall through the caption";
    EXPECT_EQ (control.combo.getJustificationType(), juce::Justification (juce::Justification::centredLeft));

    control.setHelpText ("Note value.");
    EXPECT_EQ (control.combo.getTooltip(), "Note value.");
    EXPECT_EQ (control.caption.getTooltip(), "Note value.");
}
