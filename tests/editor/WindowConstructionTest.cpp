/*
 * Opens the real editor on a live processor and compares its controls with literal tables and with
 * the processor's own name lists. Bindings are mostly proved from the parameter side: a test
 * writes a plain value and expects the control to follow. The mainKnobs table serves two tests,
 * which reach the actual knob through knobOf, while Access hands out the editor's controls and
 * state. Values written to the processor stay in force for the rest of a test, so the order of its
 * steps matters.
 */
#include "WindowTestSupport.h"

// What the constructor builds: every control with its caption, parameter and settings, the
// modulation panels and matrix rows, and the state a freshly opened window is in.

namespace
{
using P = BrimvaleAudioProcessor;
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

// Tells knobOf where to look: ring and am each have a list of knobs on a card, while the two
// master knobs are separate and sit directly on the editor.
enum class Stage { ring, am, master };

// One expected knob: how to find it, what it shows and which modulation destination it answers to.
struct KnobRow
{
    Stage stage;
    // Position in the stage's own list, starting again at 0 for each stage. For the master section
    // 0 is the mix knob and 1 the output knob.
    int index;
    const char* parameterId;
    const char* caption;
    // The expected end of the readout, including the leading space. It is not compared for
    // frequency knobs, which are read while they show note names.
    const char* suffix;
    // Counts from 0 across the three stages. The matrix parameter holds this number plus 1, so the
    // ring stage's MIX, 9, is selected with the value 10.
    int destination;
    bool isFrequency;
};

// The knobs of the MAIN page: card order, then the master section.
const KnobRow mainKnobs[] {
    { Stage::ring, 0, "ringFrequency", "CARRIER", " Hz", 0, true },
    { Stage::ring, 1, "ringFine", "FINE", " ct", 1, false },
    { Stage::ring, 2, "ringPhase", "PHASE", " deg", 2, false },
    { Stage::ring, 3, "ringStereoPhase", "STEREO PHASE", " deg", 3, false },
    { Stage::ring, 4, "ringFeedback", "FEEDBACK", " %", 4, false },
    { Stage::ring, 5, "ringShape", "SHAPE", " %", 5, false },
    { Stage::ring, 6, "ringDrive", "DRIVE", " dB", 6, false },
    { Stage::ring, 7, "ringSpread", "SPREAD", " %", 7, false },
    { Stage::ring, 8, "ringWidth", "WIDTH", " %", 8, false },
    { Stage::ring, 9, "ringMix", "MIX", " %", 9, false },
    { Stage::am, 0, "amFrequency", "RATE", " Hz", 10, true },
    { Stage::am, 1, "amDepth", "DEPTH", " %", 11, false },
    { Stage::am, 2, "amPhase", "PHASE", " deg", 12, false },
    { Stage::am, 3, "amStereoPhase", "STEREO PHASE", " deg", 13, false },
    { Stage::am, 4, "amBias", "BIAS", " %", 14, false },
    { Stage::am, 5, "amShape", "SHAPE", " %", 15, false },
    { Stage::am, 6, "amDrive", "DRIVE", " dB", 16, false },
    { Stage::am, 7, "amSpread", "SPREAD", " %", 17, false },
    { Stage::am, 8, "amWidth", "WIDTH", " %", 18, false },
    { Stage::am, 9, "amMix", "MIX", " %", 19, false },
    { Stage::master, 0, "masterMix", "MASTER MIX", " %", 20, false },
    { Stage::master, 1, "masterOutput", "OUTPUT", " dB", 21, false },
};

// The reference points at a control owned by the open editor, so it must not be used after
// closeEditor.
Editor::KnobControl& knobOf (Editor& e, const KnobRow& row)
{
    switch (row.stage)
    {
        case Stage::ring: return *Access::ringKnobs (e)[(size_t) row.index];
        case Stage::am: return *Access::amKnobs (e)[(size_t) row.index];
        // The master knobs have no list to index, so they are picked by the return after the
        // switch.
        case Stage::master: break;
    }

    return row.index == 0 ? Access::masterMixKnob (e) : Access::masterOutputKnob (e);
}

// Checks the shape of the text and does not parse it: a letter from A to G, an optional sharp, a
// "c" at the end, and a sign and a digit somewhere in the rest. "440 Hz" already fails at its
// first character.
bool isNoteName (const juce::String& text)
{
    // "A4+0c", "C#-1-38c"
    auto rest = text;
    // The test for an empty text comes first, so there is a first character to look up.
    if (rest.isEmpty() || juce::String ("ABCDEFG").indexOfChar (rest[0]) < 0)
        return false;
    // "A4+0c" becomes "4+0c" and "C#-1-38c" becomes "-1-38c". A lone "A" leaves an empty text,
    // which the next line rejects.
    rest = rest.substring (rest[1] == '#' ? 2 : 1);
    return rest.endsWithChar ('c') && rest.containsAnyOf ("+-") && rest.containsAnyOf ("0123456789");
}

using EditorTestHarness::imagesEqual;
} // namespace

using WindowConstruction = EditorFixture;

TEST_F (WindowConstruction, MainKnobsHaveTheirCaptionParameterSuffixAndFrequencyFlag)
{
    auto& e = openEditor();

    // These sizes are asserted because knobOf indexes both lists up to 9; going on with a shorter
    // list would read past its end.
    ASSERT_EQ (Access::ringKnobs (e).size(), 10u);
    ASSERT_EQ (Access::amKnobs (e).size(), 10u);

    // Note names only where the knob was built as a frequency knob; everything else keeps its unit.
    processor.setParameterPlainValue (ParameterIds::frequencyDisplay, 1.0f);

    for (const auto& row : mainKnobs)
    {
        SCOPED_TRACE (row.parameterId);
        auto& knob = knobOf (e, row);
        EXPECT_EQ (knob.parameterId, row.parameterId);
        EXPECT_EQ (knob.caption.getText(), row.caption);
        // The casts give the conditional one common pointer type for the cards and the editor.
        EXPECT_EQ (knob.getParentComponent(), row.stage == Stage::ring ? (juce::Component*) &Access::ringCard (e)
                                               : row.stage == Stage::am ? (juce::Component*) &Access::amCard (e)
                                                                        : (juce::Component*) &e);

        // Refreshed by hand, so that the text read next reflects the display mode set above
        // whenever the editor itself would get round to it.
        knob.refreshValueText();
        const auto readout = knob.valueLabel.getText();

        if (row.isFrequency)
            EXPECT_TRUE (isNoteName (readout)) << readout;
        else
            EXPECT_TRUE (readout.endsWith (row.suffix)) << readout;
    }

    // The waveform knobs are not part of mainKnobs or of the two lists of ten. They carry a list
    // of choices, which must equal the processor's names entry by entry.
    for (auto* waveKnob : { &Access::ringWaveKnob (e), &Access::amWaveKnob (e) })
    {
        EXPECT_EQ (waveKnob->caption.getText(), "WAVEFORM");
        EXPECT_EQ (waveKnob->choices, P::getEffectWaveformNames());
    }

    EXPECT_EQ (Access::ringWaveKnob (e).parameterId, "ringWave");
    EXPECT_EQ (Access::amWaveKnob (e).parameterId, "amWave");
    EXPECT_EQ (Access::ringWaveKnob (e).getParentComponent(), &Access::ringCard (e));
    EXPECT_EQ (Access::amWaveKnob (e).getParentComponent(), &Access::amCard (e));
}

TEST_F (WindowConstruction, EachKnobShowsModulationOfItsOwnDestinationOnly)
{
    auto& e = openEditor();
    // Reference pictures from before any routing. Entry k belongs to mainKnobs[k], which the
    // comparison below relies on, so they must be taken in table order.
    std::vector<juce::Image> unrouted;

    for (const auto& row : mainKnobs)
        unrouted.push_back (EditorTestHarness::snapshot (knobOf (e, row)));

    // One matrix row aimed at each destination in turn: exactly the knob built with that
    // destination index draws its modulation ring.
    processor.setParameterPlainValue (P::makeMatrixParameterId (0, "Source"), 1.0f);
    processor.setParameterPlainValue (P::makeMatrixParameterId (0, "Enabled"), 1.0f);

    for (const auto& target : mainKnobs)
    {
        SCOPED_TRACE (target.parameterId);
        // CARRIER, destination 0, is reached with the value 1 and OUTPUT, destination 21, with 22.
        // Moving the one row on also takes the modulation away from the previous target.
        processor.setParameterPlainValue (P::makeMatrixParameterId (0, "Destination"), (float) (target.destination + 1));

        // Compares "the picture changed" with "this is the target", so a missing ring fails just
        // as a ring on the wrong knob does. Since the reference is the unrouted picture, a ring
        // left over from the previous target fails too. The 22 targets and 22 knobs make 484
        // comparisons.
        for (size_t k = 0; k < std::size (mainKnobs); ++k)
            EXPECT_EQ (! imagesEqual (EditorTestHarness::snapshot (knobOf (e, mainKnobs[k])), unrouted[k]), &mainKnobs[k] == &target)
                << mainKnobs[k].parameterId;
    }
}

TEST_F (WindowConstruction, LfoAndWanderPanelsHoldTheirNineBoundControls)
{
    auto& e = openEditor();

    for (int i = 0; i < P::numGenerators; ++i)
    {
        SCOPED_TRACE (i);
        auto& lfo = Access::lfoPanel (e, i);
        auto& wander = Access::wanderPanel (e, i);

        // Titles count from 1 and panel indices from 0: the panel with index 0 is "LFO 1".
        EXPECT_EQ (Access::title (*lfo.panel), "LFO " + juce::String (i + 1));
        EXPECT_EQ (Access::kind (*lfo.panel), "lfo");
        EXPECT_EQ (Access::panelIndex (*lfo.panel), i);
        EXPECT_EQ (lfo.panel->getParentComponent(), &Access::lfoPage (e));
        EXPECT_EQ (Access::title (*wander.panel), "WANDER " + juce::String (i + 1));
        EXPECT_EQ (Access::kind (*wander.panel), "wander");
        EXPECT_EQ (Access::panelIndex (*wander.panel), i);
        EXPECT_EQ (wander.panel->getParentComponent(), &Access::wanderPage (e));

        // The panel holds its nine controls in field order.
        const std::vector<juce::Component*> lfoFields { lfo.wave.get(), lfo.rate.get(), lfo.sync.get(), lfo.division.get(),
                                                        lfo.phase.get(), lfo.unipolar.get(), lfo.retrigger.get(),
                                                        lfo.fade.get(), lfo.offset.get() };
        const std::vector<juce::Component*> wanderFields { wander.rate.get(), wander.sync.get(), wander.division.get(),
                                                           wander.feel.get(), wander.smooth.get(), wander.range.get(),
                                                           wander.unipolar.get(), wander.retrigger.get(), wander.offset.get() };
        // The arrays are compared element by element in child order, so a missing, additional or
        // swapped control fails. A control added to a panel has to be entered in the list above at
        // its place.
        EXPECT_EQ (lfo.panel->getChildren(), juce::Array<juce::Component*> (lfoFields.data(), (int) lfoFields.size()));
        EXPECT_EQ (wander.panel->getChildren(), juce::Array<juce::Component*> (wanderFields.data(), (int) wanderFields.size()));

        // These build the IDs for the current generator, so a control bound to another generator's
        // parameter does not match.
        const auto lfoId = [i] (const char* s) { return P::makeLfoParameterId (i, s); };
        const auto wanderId = [i] (const char* s) { return P::makeWanderParameterId (i, s); };

        // The nine knobs here, the six toggles and the three selectors below make up the 18
        // controls of the two panels.
        const struct { Editor::KnobControl* knob; juce::String id; const char* caption; } knobs[] {
            { lfo.rate.get(), lfoId ("Rate"), "RATE" },         { lfo.phase.get(), lfoId ("Phase"), "PHASE" },
            { lfo.fade.get(), lfoId ("Fade"), "FADE IN" },      { lfo.offset.get(), lfoId ("Offset"), "OFFSET" },
            { wander.rate.get(), wanderId ("Rate"), "RATE" },   { wander.feel.get(), wanderId ("Feel"), "FEEL" },
            { wander.smooth.get(), wanderId ("Smooth"), "SMOOTH" }, { wander.range.get(), wanderId ("Range"), "RANGE" },
            { wander.offset.get(), wanderId ("Offset"), "OFFSET" },
        };

        for (const auto& k : knobs)
        {
            EXPECT_EQ (k.knob->parameterId, k.id);
            EXPECT_EQ (k.knob->caption.getText(), k.caption);
        }

        // Toggles and selectors: the caption, and the parameter they follow.
        const struct { Editor::ToggleControl* toggle; juce::String id; const char* caption; } toggles[] {
            { lfo.sync.get(), lfoId ("Sync"), "SYNC" },         { lfo.unipolar.get(), lfoId ("Unipolar"), "UNI" },
            { lfo.retrigger.get(), lfoId ("Retrigger"), "RETRIG" }, { wander.sync.get(), wanderId ("Sync"), "SYNC" },
            { wander.unipolar.get(), wanderId ("Unipolar"), "UNI" }, { wander.retrigger.get(), wanderId ("Retrigger"), "RETRIG" },
        };

        for (const auto& t : toggles)
        {
            SCOPED_TRACE (t.id);
            EXPECT_EQ (t.toggle->button.getButtonText(), t.caption);
            // The parameter is flipped from whatever value it has. Writing a fixed value could
            // match the state the button is already in and would then prove nothing about the
            // binding.
            const bool before = plainValue (t.id) > 0.5f;
            processor.setParameterPlainValue (t.id, before ? 0.0f : 1.0f);
            EXPECT_EQ (t.toggle->button.getToggleState(), ! before);
        }

        // firstItemId is the ID of the top item: 1 where the list keeps the choice order, and the
        // first entry of the display order + 1 for the LFO division, whose list is rearranged.
        const struct { Editor::ComboControl* combo; juce::String id; const char* caption; juce::StringArray choices; int firstItemId; } combos[] {
            { lfo.wave.get(), lfoId ("Wave"), "SHAPE", P::getLfoWaveformNames(), 1 },
            { lfo.division.get(), lfoId ("Division"), "DIVISION", P::getLfoDivisionNames(), P::getLfoDivisionDisplayOrder().front() + 1 },
            { wander.division.get(), wanderId ("Division"), "PERIOD", P::getWanderDivisionNames(), 1 },
        };

        for (const auto& c : combos)
        {
            SCOPED_TRACE (c.id);
            EXPECT_EQ (c.combo->caption.getText(), c.caption);
            EXPECT_EQ (c.combo->combo.getNumItems(), c.choices.size());
            EXPECT_EQ (c.combo->combo.getItemId (0), c.firstItemId);
            // Choice 3 must select ID 4 in all three lists. In the rearranged division list that
            // item need not be at position 3, so the selection is checked by ID and text and not
            // by position.
            processor.setParameterPlainValue (c.id, 3.0f);
            EXPECT_EQ (c.combo->combo.getSelectedId(), 4);
            EXPECT_EQ (c.combo->combo.getText(), c.choices[3]);
        }
    }
}

TEST_F (WindowConstruction, MatrixRowsAreNumberedAndBoundToTheirRow)
{
    auto& e = openEditor();
    const auto sources = P::getModulationSourceNames(), destinations = P::getModulationDestinationNames();

    for (int r = 0; r < P::numMatrixRows; ++r)
    {
        SCOPED_TRACE (r);
        auto& row = Access::matrixRow (e, r);
        const auto id = [r] (const char* s) { return P::makeMatrixParameterId (r, s); };

        // Row 0 is labelled "01": the number counts from 1 and is padded with a zero to two
        // digits.
        EXPECT_EQ (row.enable->getButtonText(), juce::String (r + 1).paddedLeft ('0', 2));

        // The controls have different classes, so the list names their common base. They are
        // children of the matrix page itself, with no component per row in between.
        for (auto* c : std::initializer_list<juce::Component*> { row.enable.get(), row.source.get(), row.destination.get(), row.depth.get() })
            EXPECT_EQ (c->getParentComponent(), &Access::matrixPage (e));

        // Item ID = choice index + 1, in the choice lists' order.
        ASSERT_EQ (row.source->getNumItems(), sources.size());
        // The loops below run over the name lists, so an additional item at the end of a box would
        // be noticed by this size check alone.
        ASSERT_EQ (row.destination->getNumItems(), destinations.size());
        for (int k = 0; k < sources.size(); ++k)
            EXPECT_TRUE (row.source->getItemId (k) == k + 1 && row.source->getItemText (k) == sources[k]) << k;
        for (int k = 0; k < destinations.size(); ++k)
            EXPECT_TRUE (row.destination->getItemId (k) == k + 1 && row.destination->getItemText (k) == destinations[k]) << k;

        EXPECT_EQ (row.depth->getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (row.depth->getTextBoxPosition(), juce::Slider::TextBoxRight);
        EXPECT_GE (row.depth->getTextBoxWidth(), 48) << "48 at least, wider when the longest amount needs it";
        EXPECT_EQ (row.depth->getTextBoxHeight(), 20);
        EXPECT_TRUE (row.depth->isTextBoxEditable());
        EXPECT_EQ (row.depth->getTextValueSuffix(), " %");
        const auto track = row.depth->findColour (juce::Slider::trackColourId);
        EXPECT_EQ (track.withAlpha (1.0f), juce::Colour (0xff45c9ff));
        // An alpha of 0.7 is 178.5 out of 255, which cannot be stored exactly; the tolerance
        // accepts 178 and 179. For the same reason the colour is compared separately, with its
        // alpha made opaque.
        EXPECT_NEAR (track.getAlpha(), 0.7 * 255, 1.0);
        EXPECT_EQ (row.depth->findColour (juce::Slider::thumbColourId), juce::Colour (0xff45c9ff));

        // Each control follows its own row's parameter.
        processor.setParameterPlainValue (id ("Source"), (float) (r % 12 + 1));
        // Neighbouring rows get different sources, destinations and depths, so a control bound to
        // the row next to its own shows the wrong value. Row 5, for example, gets source 6,
        // destination 6 and depth 5 * 4 - 48 = -28.
        processor.setParameterPlainValue (id ("Destination"), (float) (r % 22 + 1));
        processor.setParameterPlainValue (id ("Depth"), (float) (r * 4 - 48));
        processor.setParameterPlainValue (id ("Enabled"), 1.0f);
        // The value written plus 1 for the item ID: row 5 wrote 6 and expects ID 7.
        EXPECT_EQ (row.source->getSelectedId(), r % 12 + 2);
        EXPECT_EQ (row.destination->getSelectedId(), r % 22 + 2);
        EXPECT_DOUBLE_EQ (row.depth->getValue(), r * 4 - 48);
        EXPECT_TRUE (row.enable->getToggleState());
    }
}

TEST_F (WindowConstruction, TheWheelLeavesTheTopBarAndMatrixSelectorsAlone)
{
    auto& e = openEditor();
    auto& driver = mouseOnEditor();
    e.showModulationPage();
    // Sub-page 2 is the matrix, so the row's selectors are on show when the wheel is turned over
    // them.
    e.setModulationSubPage (2);

    auto& row = Access::matrixRow (e, 4);
    // ID 3 is not the first item, so a selector that did react could move either way. The
    // synchronous notification leaves no change message waiting to interfere with the wheel turns.
    row.source->setSelectedId (3, juce::sendNotificationSync);
    row.destination->setSelectedId (3, juce::sendNotificationSync);

    for (auto* box : std::initializer_list<juce::ComboBox*> { &Access::frequencyDisplayBox (e), &Access::limiterModeBox (e),
                                                              row.source.get(), row.destination.get() })
    {
        SCOPED_TRACE (box->getComponentID());
        const int before = box->getSelectedId();

        // The three turns add up to -1 and not to 0, so a step in one direction is not simply
        // cancelled by a step back.
        for (const float delta : { -1.0f, 1.0f, -1.0f })
            driver.wheel (*box, box->getLocalBounds().getCentre().toFloat(), delta);

        EXPECT_EQ (box->getSelectedId(), before);
    }
}

TEST_F (WindowConstruction, OpensFreshAtTheDefaultSizeOnMainWithItsTopBar)
{
    auto& e = openEditor();

    EXPECT_EQ (e.getWidth(), 1200);
    EXPECT_EQ (e.getHeight(), 620);
    EXPECT_TRUE (e.isOpaque());
    EXPECT_TRUE (e.isResizable());
    EXPECT_TRUE (Access::timerRunning (e));
    // In milliseconds, which makes about 30 ticks a second.
    EXPECT_EQ (Access::timerInterval (e), 33);
    EXPECT_TRUE (Access::sizeRestored (e));
    // Addresses are compared, because the window must use the very object it holds and not merely
    // one of the same kind.
    EXPECT_EQ (&e.getLookAndFeel(), &Access::lookAndFeel (e));

    // MAIN shown with its button on, LFOs preselected underneath, help off, overlays hidden.
    EXPECT_FALSE (Access::modulationPageVisible (e));
    EXPECT_TRUE (Access::mainPageButton (e).getToggleState());
    EXPECT_FALSE (Access::modulationPageButton (e).getToggleState());
    EXPECT_FALSE (Access::modulationPage (e).isVisible());
    EXPECT_EQ (Access::modulationSubPage (e), 0);
    EXPECT_TRUE (Access::lfoSubPageButton (e).getToggleState());
    EXPECT_FALSE (Access::helpEnabled (e));
    EXPECT_FALSE (Access::helpButton (e).getToggleState());
    // The button flips its own state when clicked, starting from the off state checked above.
    EXPECT_TRUE (Access::helpButton (e).getClickingTogglesState());
    EXPECT_FALSE (Access::presetBrowser (e).isVisible());
    EXPECT_FALSE (Access::aboutOverlay (e).isVisible());

    // The top bar's texts, names and bindings.
    EXPECT_EQ (Access::mainPageButton (e).getButtonText(), "MAIN");
    EXPECT_EQ (Access::modulationPageButton (e).getButtonText(), "MODULATION");
    EXPECT_EQ (Access::saveButton (e).getButtonText(), "SAVE");
    EXPECT_EQ (Access::loadButton (e).getButtonText(), "LOAD");
    EXPECT_EQ (Access::initButton (e).getButtonText(), "INIT");
    EXPECT_EQ (Access::helpButton (e).getButtonText(), "?");
    EXPECT_EQ (Access::lfoSubPageButton (e).getButtonText(), "LFOs");
    EXPECT_EQ (Access::wanderSubPageButton (e).getButtonText(), "WANDER");
    EXPECT_EQ (Access::matrixSubPageButton (e).getButtonText(), "MATRIX");
    // Both are pointers that are dereferenced just below, so a null must end the test here.
    ASSERT_NE (Access::diceButton (e), nullptr);
    ASSERT_NE (Access::undoRedoButton (e), nullptr);
    EXPECT_EQ (Access::diceButton (e)->getName(), "Randomise");
    EXPECT_EQ (Access::undoRedoButton (e)->getName(), "UndoRedo");
    EXPECT_TRUE (Access::logoHotspot (e).getText().isEmpty());
    EXPECT_TRUE (Access::logoImage (e).isValid());
    // The size of the decoded picture, not the size it is drawn at; the window keeps a separate
    // scaled copy for drawing.
    EXPECT_EQ (Access::logoImage (e).getWidth(), 1243);
    EXPECT_EQ (Access::logoImage (e).getHeight(), 270);

    auto& hz = Access::frequencyDisplayBox (e);
    EXPECT_EQ (hz.getComponentID(), "FrequencyDisplayMode");
    EXPECT_EQ (hz.getNumItems(), 2);
    EXPECT_TRUE (hz.getItemText (0) == "Hz" && hz.getItemId (0) == 1 && hz.getItemText (1) == "Note" && hz.getItemId (1) == 2);
    processor.setParameterPlainValue (ParameterIds::frequencyDisplay, 1.0f);
    // Mode 1 is "Note", the second item, whose ID is 2.
    EXPECT_EQ (hz.getSelectedId(), 2);

    auto& limiter = Access::limiterModeBox (e);
    EXPECT_EQ (limiter.getComponentID(), "LimiterMode");
    // Asserted because the loop below reads exactly six items and six names.
    ASSERT_EQ (limiter.getNumItems(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE (limiter.getItemText (k) == P::getLimiterModeNames()[k] && limiter.getItemId (k) == k + 1);
    processor.setParameterPlainValue (ParameterIds::limiterMode, 4.0f);
    // Mode 4 is the fifth item and so has ID 5.
    EXPECT_EQ (limiter.getSelectedId(), 5);

    // As a child of the editor, the tooltip window shows its tips inside the editor and not in a
    // desktop window of its own.
    EXPECT_EQ (Access::tooltipWindow (e).getParentComponent(), &e);
}

TEST_F (WindowConstruction, EffectOrderButtonShowsTheOrderItOpensWith)
{
    const struct { float order; const char* text; } cases[] { { 0.0f, "RING  >  AM" }, { 1.0f, "AM  >  RING" } };

    for (const auto& c : cases)
    {
        // The order is set before the editor is opened, so the text must come from construction
        // and not from a later update.
        processor.setParameterPlainValue (ParameterIds::effectOrder, c.order);
        auto& e = openEditor();
        EXPECT_EQ (Access::effectOrderButton (e).getButtonText(), c.text);
        EXPECT_EQ (Access::lastEffectOrder (e), (int) c.order);
        // Each case needs a newly built editor. The reference e is not valid after this call, and
        // the next pass takes a new one.
        closeEditor();
    }
}
