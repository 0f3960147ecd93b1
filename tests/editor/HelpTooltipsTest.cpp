#include "EditorFixture.h"

// The "?" button's detailed tooltips on the real editor: what every control carries with help
// off and on, how the editor's own controls spread the text, and what the tooltip window shows.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

// The leading space belongs to the hint, because it is joined directly to the end of a help text.
const juce::String midiHint = " Right-click: MIDI Learn (right-click again to cancel; right-click a mapped knob to unlearn).";
// A tooltip that begins like this is drawn as a waveform picture and not printed. The stage, RING
// or AM, and another bar come next.
const juce::String previewPrefix = "BRIMVALE_WAVE_PREVIEW|";
// The help button carries this text in both states, so it serves the check with help off as well
// as the table for help on.
const juce::String helpButtonText = "HELP: Toggle detailed Brimvale tooltips.";

struct ControlTip
{
    juce::String name;
    juce::String tooltip;
};

/** The tooltip of every control the help texts cover, with a name for the failure messages. For
    the editor's own controls every part that shows a tooltip is listed, and the control itself,
    which answers for the parts that let the mouse through (the captions). */
std::vector<ControlTip> helpControlTips (Editor& e)
{
    std::vector<ControlTip> tips;
    const auto add = [&tips] (const juce::String& name, juce::TooltipClient& c) { tips.push_back ({ name, c.getTooltip() }); };

    const auto addKnob = [&] (const juce::String& name, auto& knob)
    {
        add (name + " control", knob);
        add (name + " slider", knob.slider);
        add (name + " caption", knob.caption);
        add (name + " readout", knob.valueLabel);
    };

    const auto addCombo = [&] (const juce::String& name, Editor::ComboControl& c)
    {
        add (name + " control", c);
        add (name + " box", c.combo);
        add (name + " caption", c.caption);
    };

    add ("mainPageButton", Access::mainPageButton (e));
    add ("modulationPageButton", Access::modulationPageButton (e));
    add ("effectOrderButton", Access::effectOrderButton (e));
    add ("frequencyDisplayBox", Access::frequencyDisplayBox (e));
    add ("logoHotspot", Access::logoHotspot (e));
    add ("diceButton", *Access::diceButton (e));
    add ("undoRedoButton", *Access::undoRedoButton (e));
    add ("saveButton", Access::saveButton (e));
    add ("loadButton", Access::loadButton (e));
    add ("helpButton", Access::helpButton (e));
    add ("initButton", Access::initButton (e));
    add ("limiterModeBox", Access::limiterModeBox (e));

    auto& browser = Access::presetBrowser (e);
    add ("browser nameEditor", Access::nameEditor (browser));
    add ("browser presetList", Access::presetList (browser));
    add ("browser actionButton", Access::actionButton (browser));
    add ("browser cancelButton", Access::cancelButton (browser));
    add ("browser refreshButton", Access::refreshButton (browser));

    for (size_t i = 0; i < Access::ringKnobs (e).size(); ++i)
        addKnob ("ring knob " + juce::String ((int) i), *Access::ringKnobs (e)[i]);

    addKnob ("ringWaveKnob", Access::ringWaveKnob (e));

    for (size_t i = 0; i < Access::amKnobs (e).size(); ++i)
        addKnob ("AM knob " + juce::String ((int) i), *Access::amKnobs (e)[i]);

    addKnob ("amWaveKnob", Access::amWaveKnob (e));
    addKnob ("masterMixKnob", Access::masterMixKnob (e));
    addKnob ("masterOutputKnob", Access::masterOutputKnob (e));
    add ("ringCard", Access::ringCard (e));
    add ("amCard", Access::amCard (e));
    add ("lfoSubPageButton", Access::lfoSubPageButton (e));
    add ("wanderSubPageButton", Access::wanderSubPageButton (e));
    add ("matrixSubPageButton", Access::matrixSubPageButton (e));

    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
    {
        const auto lfo = "LFO " + juce::String (i + 1) + " ";
        auto& l = Access::lfoPanel (e, i);
        add (lfo + "panel", *l.panel);
        addCombo (lfo + "wave", *l.wave);
        addKnob (lfo + "rate", *l.rate);
        add (lfo + "sync", l.sync->button);
        addCombo (lfo + "division", *l.division);
        addKnob (lfo + "phase", *l.phase);
        add (lfo + "unipolar", l.unipolar->button);
        add (lfo + "retrigger", l.retrigger->button);
        addKnob (lfo + "fade", *l.fade);
        addKnob (lfo + "offset", *l.offset);

        const auto wander = "Wander " + juce::String (i + 1) + " ";
        auto& w = Access::wanderPanel (e, i);
        add (wander + "panel", *w.panel);
        addKnob (wander + "rate", *w.rate);
        add (wander + "sync", w.sync->button);
        addCombo (wander + "division", *w.division);
        addKnob (wander + "feel", *w.feel);
        addKnob (wander + "smooth", *w.smooth);
        addKnob (wander + "range", *w.range);
        add (wander + "unipolar", w.unipolar->button);
        add (wander + "retrigger", w.retrigger->button);
        addKnob (wander + "offset", *w.offset);
    }

    for (int r = 0; r < BrimvaleAudioProcessor::numMatrixRows; ++r)
    {
        const auto row = "matrix row " + juce::String (r + 1) + " ";
        auto& m = Access::matrixRow (e, r);
        add (row + "enable", *m.enable);
        add (row + "source", *m.source);
        add (row + "destination", *m.destination);
        add (row + "depth", *m.depth);
        add (row + "depth box", Access::amountBox (m));
    }

    return tips;
}

// An unknown name fails the test here and yields an empty string, so the caller can go on to its
// remaining rows. Without the failure a misspelt name would look like a control without help.
juce::String tipOf (const std::vector<ControlTip>& tips, const juce::String& name)
{
    for (const auto& tip : tips)
        if (tip.name == name)
            return tip.tooltip;

    ADD_FAILURE() << "no control named " << name;
    return {};
}

/** With help off only the "?" text and the two waveform previews are left. */
void expectHelpOff (Editor& e)
{
    // The editor's own flag is checked before the texts, so a failure tells a wrong switch from a
    // wrong tooltip.
    EXPECT_FALSE (Access::helpEnabled (e));

    // Matching by prefix covers the slider, caption and readout of a waveform knob with one rule.
    // The rest of the preview text depends on the chosen waveform and is left open.
    for (const auto& [name, tooltip] : helpControlTips (e))
    {
        if (name == "helpButton")
            EXPECT_EQ (tooltip, helpButtonText);
        else if (name.startsWith ("ringWaveKnob"))
            EXPECT_TRUE (tooltip.startsWith (previewPrefix + "RING|")) << name << ": " << tooltip;
        else if (name.startsWith ("amWaveKnob"))
            EXPECT_TRUE (tooltip.startsWith (previewPrefix + "AM|")) << name << ": " << tooltip;
        else
            EXPECT_EQ (tooltip, "") << name;
    }
}

class HelpTooltips : public EditorFixture
{
protected:
    void clickHelpButton()
    {
        mouseOnEditor().click (Access::helpButton (*editor));
        EditorTestHarness::dispatchPendingMessages();
    }

    /** Puts the editor on the display with the display's own pointer away from it, and makes it
        the active window. The tooltip window shows what lies under the test's mouse, but the
        display's pointer, if the window opened over it, would move that mouse when the display
        reports it. Tooltips show only in the active application, and with no window manager on
        the test display nobody activates the window the user points at, so the test does. */
    void openTheEditorWindowForTooltips()
    {
        const auto awayFromTheWindow = EditorTestHarness::parkDisplayPointer();
        ASSERT_TRUE (EditorTestHarness::pumpUntil ([&] { return juce::Desktop::getMousePosition() == awayFromTheWindow; }))
            << "the display's pointer moving away";

        mouseOnEditor();
        ASSERT_NE (editor->getPeer(), nullptr);
        ASSERT_TRUE (EditorTestHarness::activateWindow (*editor)) << "the window's activation";
    }

    /** What the tooltip window finds for the component the mouse is over, as it asks. */
    juce::String tipUnderMouse()
    {
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr ? Access::tooltipWindow (*editor).getTipFor (*under) : juce::String();
    }
};
} // namespace

TEST_F (HelpTooltips, AreOffInANewEditor)
{
    auto& e = openEditor();
    expectHelpOff (e);
}

TEST_F (HelpTooltips, TheQuestionMarkSwitchesEveryTextOnAndOffAgain)
{
    auto& e = openEditor();
    clickHelpButton();
    ASSERT_TRUE (Access::helpEnabled (e));
    EXPECT_TRUE (Access::helpButton (e).getToggleState());

    const auto tips = helpControlTips (e);

    for (const auto& [name, tooltip] : tips)
        EXPECT_NE (tooltip, "") << name << " has no help text";

    // One control of each kind, and the families whose rows repeat per panel or per row.
    struct Expected
    {
        const char* control;
        juce::String text;
    };

    const Expected expected[] = {
        { "mainPageButton", "MAIN: Show Ring Modulation, Amplitude Modulation, stage visualisers, Master Mix and Output." },
        { "frequencyDisplayBox", "FREQUENCY DISPLAY: Choose Hz or Note. Carrier/Rate readouts remain editable in either mode: enter 440, G2, C5, or a bare note letter (octave 0)." },
        { "logoHotspot", "BRIMVALE: Right-click the supplied logo to open technical background and credits." },
        { "undoRedoButton", "UNDO / REDO: Left-click Undo. Right-click Redo." },
        { "loadButton", "LOAD PRESET: Open the modeless preset browser. Single-click auditions; LOAD commits; CANCEL restores the pre-browser sound. Right-click LOAD resets the whole plug-in." },
        { "helpButton", helpButtonText },
        { "browser nameEditor", "PRESET NAME: Enter the name used when saving an Brimvale .bvpreset file." },
        { "browser presetList", "PRESET LIST: Single-click a preset to audition it immediately. Double-click confirms the selected preset." },
        { "browser actionButton", "PRESET ACTION: SAVE stores the named preset. In Load mode, LOAD confirms the currently auditioned preset." },
        { "browser cancelButton", "CANCEL: Close the preset browser. During Load auditioning this restores the complete state from before the browser was opened." },
        { "browser refreshButton", "REFRESH: Re-scan the Brimvale preset folder for .bvpreset files." },
        // Learnable knobs carry the MIDI-learn hint on every part.
        { "ring knob 0 slider", "RING CARRIER: Bipolar carrier frequency from 0.1 Hz to 20 kHz. Slow settings approach polarity-flipping tremolo; audio-rate settings create sum/difference sidebands." + midiHint },
        { "ring knob 0 caption", "RING CARRIER: Bipolar carrier frequency from 0.1 Hz to 20 kHz. Slow settings approach polarity-flipping tremolo; audio-rate settings create sum/difference sidebands." + midiHint },
        { "ring knob 0 control", "RING CARRIER: Bipolar carrier frequency from 0.1 Hz to 20 kHz. Slow settings approach polarity-flipping tremolo; audio-rate settings create sum/difference sidebands." + midiHint },
        { "ring knob 9 readout", "RING MIX: Equal-power dry/wet blend for the Ring Modulation stage." + midiHint },
        { "AM knob 4 slider", "AM BIAS: Shifts the bipolar waveform before unipolar conversion, changing the gain contour." + midiHint },
        { "masterOutputKnob slider", "OUTPUT: Final plug-in output gain in dB." + midiHint },
        { "amWaveKnob slider", "AM WAVEFORM: Select Sine, Triangle, Saw Up/Down, Square, Pulse 25%, Half Sine, Absolute Sine, Exponential, Sample & Hold or Smooth Random as the modulator." + midiHint },
        { "ringCard", "RING MODULATION: Drag this panel onto the Amplitude Modulation panel (it glows blue) to swap order. Right-click the header to reset only this stage." },
        { "wanderSubPageButton", "WANDER: Four stochastic modulation generators; they default to free-running and Unipolar. Right-click: randomise the exposed timing control (Period when Synced, Rate when Free) of all four Wander sources." },
        // The modulation knobs learn nothing, so their text stands alone.
        { "LFO 4 rate slider", "LFO RATE: Free-running speed in Hz; visible when Sync is off." },
        { "LFO 2 panel", "LFO PANEL: Right-click the title to randomise this LFO's Shape and Division/Rate. Drag the panel onto another LFO panel to swap all their settings, or drag an LFO display from the top bar onto this panel to copy that LFO's settings here (LFO names and Matrix routes stay put)." },
        { "LFO 3 division caption", "LFO DIVISION: Host-synchronised musical period." },
        { "LFO 3 division control", "LFO DIVISION: Host-synchronised musical period." },
        { "LFO 1 retrigger", "LFO RETRIG: Restart random/fade state on retrigger events." },
        { "Wander 4 division box", "WANDER PERIOD: Tempo-synchronised movement period." },
        { "Wander 3 unipolar", "WANDER UNI: Map the source to 0..+1 instead of -1..+1." },
        { "Wander 2 smooth readout", "WANDER SMOOTH: Interpolation toward each random target." },
        { "matrix row 1 enable", "MATRIX SLOT ENABLE: Left-click enables/disables this route without losing its settings. Right-click clears the whole row (Off / Off / 0 %)." },
        { "matrix row 24 source", "MATRIX SOURCE: Choose LFO, Wander, MIDI or Input Envelope, or drag a source display (LFO1-W4) here. Choosing a source enables the slot." },
        { "matrix row 12 depth", "MATRIX DEPTH: Signed modulation amount; negative values invert the source." },
        { "matrix row 12 depth box", "MATRIX DEPTH: Signed modulation amount; negative values invert the source." },
    };

    for (const auto& row : expected)
        EXPECT_EQ (tipOf (tips, row.control), row.text) << row.control;

    // Every learnable knob has the hint, no other control has it.
    for (const auto& [name, tooltip] : tips)
    {
        const auto learnable = name.startsWith ("ring") || name.startsWith ("AM knob") || name.startsWith ("amWave") || name.startsWith ("master");
        EXPECT_EQ (tooltip.endsWith (midiHint), learnable && ! name.endsWith ("Card")) << name;
    }

    // The framework hands a combo box's tooltip on to its label, which is what the mouse is over.
    auto* label = dynamic_cast<juce::Label*> (Access::limiterModeBox (e).getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->getTooltip().startsWith ("OUTPUT LIMITER: Final protection stage"));

    clickHelpButton();
    EXPECT_FALSE (Access::helpButton (e).getToggleState());
    expectHelpOff (e);
}

TEST_F (HelpTooltips, TheTooltipWindowShowsTheTextOrThePreview)
{
    auto& e = openEditor();
    auto& mouse = mouseOnEditor();
    auto& tooltipWindow = Access::tooltipWindow (e);

    ASSERT_NE (e.getPeer(), nullptr);
    ASSERT_TRUE (EditorTestHarness::activateWindow (e)) << "the editor's window to take the focus";
    auto& waveKnob = Access::amWaveKnob (e).slider;

    // A spot of the window's own background, where no control and so no tooltip is.
    const auto bareSpot = [&e]
    {
        for (int y = 0; y < e.getHeight(); y += 4)
            for (int x = 0; x < e.getWidth(); x += 4)
                if (e.getComponentAt (x, y) == &e)
                    return juce::Point<float> ((float) x, (float) y);

        return juce::Point<float> (-1.0f, -1.0f);
    }();
    ASSERT_GE (bareSpot.x, 0.0f) << "no bare spot in the window";

    // The tooltip window looks under the mouse on a timer of its own and shows a tip once the
    // mouse has rested on a control for 450 ms. Over the bare spot first, so whatever shows
    // next is the tip of the control hovered.
    const auto hover = [&] (juce::Component& c)
    {
        mouse.moveTo (e, bareSpot);
        EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return ! tooltipWindow.isVisible(); })) << "the tooltip to go over the bare window";
        mouse.moveTo (c, c.getLocalBounds().getCentre().toFloat());
    };
    const auto tooltipShows = [&] { return EditorTestHarness::pumpUntil ([&] { return tooltipWindow.isVisible(); }); };

    // Help off: the WAVEFORM knob shows its drawn preview in the preview's own box.
    hover (waveKnob);
    ASSERT_TRUE (tooltipShows()) << "the waveform preview over the WAVEFORM knob";
    EXPECT_EQ (tooltipWindow.getWidth(), 260);
    EXPECT_EQ (tooltipWindow.getHeight(), 112);

    // Help off: a plain button has nothing to show, however long the mouse rests on it.
    hover (Access::saveButton (e));
    EditorTestHarness::pumpMessages (1000); // by the clock: well past the time a tip takes to show
    EXPECT_FALSE (tooltipWindow.isVisible());
    EXPECT_EQ (tooltipWindow.getTipFor (Access::saveButton (e)), "") << "the tip the window would show";

    clickHelpButton();

    // Help on: the same knob explains itself in a text tooltip instead.
    hover (waveKnob);
    ASSERT_TRUE (tooltipShows()) << "the help text over the WAVEFORM knob";
    EXPECT_NE (tooltipWindow.getHeight(), 112);
    EXPECT_GT (tooltipWindow.getWidth(), 260) << "a long text, laid out wide";

    hover (Access::saveButton (e));
    EXPECT_TRUE (tooltipShows()) << "the help text over the SAVE button";
}

TEST_F (HelpTooltips, HoversOverCaptionsReadoutsAmountBoxesAndPresetRowsShowTheirControlsText)
{
    const auto folder = home.getFolder().getChildFile ("Documents/Brimhollowfield Audio/Brimvale/Presets");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (processor.savePresetFile (folder.getChildFile ("Bells.bvpreset")));

    auto& e = openEditor();
    openTheEditorWindowForTooltips();
    auto& mouse = mouseOnEditor();
    auto& tooltipWindow = Access::tooltipWindow (e);
    auto& amWave = Access::amWaveKnob (e);

    // Help off: the caption of a WAVEFORM knob shows its preview, as the dial does.
    mouse.moveTo (amWave.caption, amWave.caption.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (tipUnderMouse().startsWith (previewPrefix + "AM|")) << tipUnderMouse();

    clickHelpButton();

    /** Over the background first, so that the window must show the text under the mouse anew. */
    const auto expectShownAt = [&] (juce::Component& c, juce::Point<float> where, juce::Point<int> background, const juce::String& text)
    {
        mouse.moveTo (e, background.toFloat());
        ASSERT_TRUE (EditorTestHarness::pumpUntil ([&] { return ! tooltipWindow.isVisible(); })) << "the tooltip hiding over the background";

        mouse.moveTo (c, where);
        EXPECT_EQ (tipUnderMouse(), text);
        const auto size = Access::lookAndFeel (e).getTooltipBounds (text, {}, e.getLocalBounds()).withZeroOrigin();
        EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return tooltipWindow.isVisible() && tooltipWindow.getLocalBounds() == size; }))
            << "the tooltip window showing the text";
    };
    const auto expectShown = [&] (juce::Component& part, juce::Point<int> background, const juce::String& text)
    {
        expectShownAt (part, part.getLocalBounds().getCentre().toFloat(), background, text);
    };

    const juce::String carrierText = "RING CARRIER: Bipolar carrier frequency from 0.1 Hz to 20 kHz. Slow settings approach polarity-flipping tremolo; audio-rate settings create sum/difference sidebands." + midiHint;
    const juce::Point<int> betweenCards { 598, 300 }, betweenPanels { 598, 300 };
    auto& carrier = *Access::ringKnobs (e)[0];

    {
        SCOPED_TRACE ("knob captions and readouts");
        expectShown (carrier.caption, betweenCards, carrierText);
        expectShown (carrier.valueLabel, betweenCards, carrierText);
        expectShown (amWave.caption, betweenCards, "AM WAVEFORM: Select Sine, Triangle, Saw Up/Down, Square, Pulse 25%, Half Sine, Absolute Sine, Exponential, Sample & Hold or Smooth Random as the modulator." + midiHint);
    }
    {
        SCOPED_TRACE ("selector and knob captions of an LFO panel");
        e.showModulationPage();
        auto& lfo = Access::lfoPanel (e, 0);
        expectShown (lfo.wave->caption, betweenPanels, "LFO SHAPE: Sine, Triangle, Saw Up, Saw Down, Square, Sample & Hold or Smooth Random.");
        expectShown (lfo.phase->caption, betweenPanels, "LFO PHASE: 0-360 degree phase offset.");
    }
    {
        SCOPED_TRACE ("a matrix row's amount box");
        e.setModulationSubPage (2);
        expectShown (Access::amountBox (Access::matrixRow (e, 0)), betweenPanels, "MATRIX DEPTH: Signed modulation amount; negative values invert the source.");
    }
    {
        SCOPED_TRACE ("a row of the preset list");
        mouse.click (Access::loadButton (e));
        auto& list = Access::presetList (Access::presetBrowser (e));
        ASSERT_EQ (Access::presetBrowser (e).getNumRows(), 1);
        const juce::Point<float> firstRow { 60.0f, 15.0f };
        mouse.moveTo (list, firstRow);
        ASSERT_TRUE (list.isParentOf (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse())) << "the mouse over a row";
        expectShownAt (list, firstRow, e.getLocalPoint (&list, juce::Point<int> (-10, 100)),
                       "PRESET LIST: Single-click a preset to audition it immediately. Double-click confirms the selected preset.");
    }
}
