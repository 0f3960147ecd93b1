/*
 * Assigns a help text to each control of the editor, or clears it, according to helpEnabled.
 * applyHelpTooltips walks tables that pair a control with a text; each control is wrapped in a
 * HelpTarget, which remembers whether it takes a plain tooltip or a help text of its own kind. The
 * constructor calls it once the controls exist, and each click on the help button calls it again,
 * so a run replaces what the previous one set.
 */
#include "EditorParts.h"

#include <variant>

// The detailed help tooltips the "?" button switches on and off. With help off every control of
// the table has no tooltip except the "?" button; the WAVEFORM knobs then show their waveform
// previews again, and the learnable knobs lose their MIDI-learn hint with the text.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;

/** A control of the help table: framework controls take the text as their tooltip, the editor's
    own controls spread it over their parts (and add the MIDI-learn hint where they learn). */
class HelpTarget
{
public:
    // The three constructors are left implicit on purpose of use: the tables below name a control
    // directly and rely on the conversion. This one takes members held by value, such as
    // mainPageButton, and passes on their address.
    template <typename Control>
    HelpTarget (Control& control) : HelpTarget (&control) {}

    // Chosen over the plain reference version for members held by unique_ptr, because it is the
    // more specialised template. An empty pointer is accepted and becomes a null target.
    template <typename Control>
    HelpTarget (std::unique_ptr<Control>& control) : HelpTarget (control.get()) {}

    template <typename Control>
    HelpTarget (Control* control)
    {
        // The choice is made at compile time from the control's type. Anything derived from
        // SettableTooltipClient is stored as that base, and any other type must be one of the four
        // listed in the variant, or the assignment does not compile. A new kind of control
        // therefore needs either that base class or an entry in the variant plus a setHelpText
        // method.
        if constexpr (std::is_base_of_v<juce::SettableTooltipClient, Control>)
            target = static_cast<juce::SettableTooltipClient*> (control);
        else
            target = control;
    }

    // An empty text removes what was set before. The method is const because it changes the
    // control pointed to, not the target itself.
    void setText (const juce::String& text) const
    {
        std::visit ([&text] (auto* control)
                    {
                        // A control that has not been created is skipped, so the tables can name
                        // members that may still be null.
                        if (control == nullptr)
                            return;

                        // The lambda is compiled once per pointer type in the variant. if
                        // constexpr drops the branch that does not fit; with a plain if, both
                        // calls would have to compile for each type.
                        if constexpr (std::is_same_v<decltype (control), juce::SettableTooltipClient*>)
                            control->setTooltip (text);
                        else
                            control->setHelpText (text);
                    },
                    target);
    }

private:
    // Plain pointers that own nothing. The targets are built for one run of applyHelpTooltips and
    // go away with its tables, so they do not outlive the controls.
    std::variant<juce::SettableTooltipClient*, Editor::KnobControl*, Editor::ChoiceKnobControl*,
                 Editor::ToggleControl*, Editor::ComboControl*>
        target;
};

// Stays a plain aggregate so that a pair such as { saveButton, "..." } can be written directly,
// with the first part converting to a HelpTarget.
struct HelpEntry
{
    HelpTarget control;
    const char* text;
};

const char* const helpButtonText = "HELP: Toggle detailed Brimvale tooltips.";

// CARRIER, FINE, PHASE, STEREO PHASE, FEEDBACK, SHAPE, DRIVE, SPREAD, WIDTH, MIX
const char* const ringKnobTexts[] = {
    "RING CARRIER: Bipolar carrier frequency from 0.1 Hz to 20 kHz. Slow settings approach polarity-flipping tremolo; audio-rate settings create sum/difference sidebands.",
    "RING FINE: Fine-tunes the carrier by +/-100 cents.",
    "RING PHASE: Sets the starting phase of the bipolar carrier.",
    "RING STEREO PHASE: Offsets left/right carrier phases in opposite directions.",
    "RING FEEDBACK: Feeds the previous ring-modulated sample back into the multiplier for recursive sideband behaviour.",
    "RING SHAPE: Progressively hardens the selected carrier waveform with bounded nonlinear shaping.",
    "RING DRIVE: Saturates the signal entering the multiplier. Range 0-12 dB; randomisation caps it at 3 dB.",
    "RING SPREAD: Detunes left/right carrier frequencies in opposite directions.",
    "RING WIDTH: Stereo width of the wet ring-modulated signal. 100% is normal stereo.",
    "RING MIX: Equal-power dry/wet blend for the Ring Modulation stage.",
};

// RATE, DEPTH, PHASE, STEREO PHASE, BIAS, SHAPE, DRIVE, SPREAD, WIDTH, MIX
const char* const amKnobTexts[] = {
    "AM RATE: Modulator frequency from 0.05 Hz to 20 kHz. Low rates produce tremolo; audio rates create AM sidebands.",
    "AM DEPTH: 0% leaves gain constant; 100% applies the full unipolar modulation waveform.",
    "AM PHASE: Sets the starting phase of the amplitude modulator.",
    "AM STEREO PHASE: Offsets left/right modulation phases in opposite directions.",
    "AM BIAS: Shifts the bipolar waveform before unipolar conversion, changing the gain contour.",
    "AM SHAPE: Progressively hardens the selected modulation waveform.",
    "AM DRIVE: Saturates the signal before amplitude multiplication. Range 0-12 dB; randomisation caps it at 3 dB.",
    "AM SPREAD: Detunes left/right modulation rates for stereo beating.",
    "AM WIDTH: Stereo width of the wet amplitude-modulated signal. 100% is normal stereo.",
    "AM MIX: Equal-power dry/wet blend for the Amplitude Modulation stage.",
};
} // namespace

// Covers the whole window on each call, including pages that are hidden at the time, so switching
// pages needs no further update. Calling it repeatedly with the same state does no harm, since
// each text is simply set again.
void BrimvaleAudioProcessorEditor::applyHelpTooltips()
{
    const auto apply = [this] (std::initializer_list<HelpEntry> entries)
    {
        // helpEnabled is checked per entry, and a switched-off state writes an empty string
        // instead of skipping the control. juce::String expects plain ASCII from a char pointer,
        // so the texts should keep to forms such as +/- and avoid special characters.
        for (const auto& entry : entries)
            entry.control.setText (helpEnabled ? juce::String (entry.text) : juce::String());
    };

    // The "?" keeps its text whatever the help state, so the way back is always explained.
    helpButton.setTooltip (helpButtonText);

    // The texts repeat facts that are set elsewhere, such as the 24 matrix slots, the limiter
    // ceiling and the 1.5 ms latency. Nothing ties them together, so a change to one of those
    // values has to be carried over here by hand. The click actions described for LOAD, INIT, undo
    // and the logo mirror the callbacks set in the constructor.
    apply ({
        { mainPageButton, "MAIN: Show Ring Modulation, Amplitude Modulation, stage visualisers, Master Mix and Output." },
        { modulationPageButton, "MODULATION: Show LFOs, Wander generators and the 24-slot modulation matrix." },
        { effectOrderButton, "PROCESSING ORDER: Swap Ring > AM and AM > Ring. Drag either effect panel horizontally to do the same." },
        { frequencyDisplayBox, "FREQUENCY DISPLAY: Choose Hz or Note. Carrier/Rate readouts remain editable in either mode: enter 440, G2, C5, or a bare note letter (octave 0)." },
        { logoHotspot, "BRIMVALE: Right-click the supplied logo to open technical background and credits." },
        { diceButton, "RANDOMISE: MAIN left-click randomises effect parameters only; MAIN right-click also randomises effect order, LFOs and Matrix routes. Other pages apply page-specific randomisation." },
        { undoRedoButton, "UNDO / REDO: Left-click Undo. Right-click Redo." },
        { saveButton, "SAVE PRESET: Store the complete Brimvale state as an .bvpreset file." },
        { loadButton, "LOAD PRESET: Open the modeless preset browser. Single-click auditions; LOAD commits; CANCEL restores the pre-browser sound. Right-click LOAD resets the whole plug-in." },
        { initButton, "INIT: Reset every Brimvale parameter (effects, modulation, Matrix, order and limiter mode) to the factory Init state. Undoable. Right-click LOAD does the same." },
        { limiterModeBox, "OUTPUT LIMITER: Final protection stage after Master Mix/Output, ceiling -0.3 dBFS. TRANSPARENT = 1.5 ms look-ahead peak limiter, smooth and clean. PUNCH = faster look-ahead limiter, snappier and louder. SOFT CLIP = untouched below about -4.7 dBFS, then rounds peaks into the ceiling. HARD CLIP = flat clip at the ceiling, gritty when pushed. SATURATE = gentle tanh colour on everything. LIMITER OFF = no protection; peaks can exceed 0 dBFS. All modes add the same 1.5 ms latency, which hosts compensate automatically." },
    });

    // The browser's name field, list and three buttons carry texts of the browser's own.
    if (presetBrowser != nullptr)
        presetBrowser->applyHelpTooltips (helpEnabled);

    // Texts belong to knobs by position: index 0 is CARRIER in both lists, index 9 is MIX. The
    // smaller of the two sizes is the limit, so with no knobs built the loop does nothing, and a
    // knob added without a text keeps no help instead of reading past the table.
    for (size_t i = 0; i < std::min (ringKnobs.size(), std::size (ringKnobTexts)); ++i)
        apply ({ { ringKnobs[i], ringKnobTexts[i] } });

    // The same pairing for the AM card, from RATE at index 0 to MIX at index 9.
    for (size_t i = 0; i < std::min (amKnobs.size(), std::size (amKnobTexts)); ++i)
        apply ({ { amKnobs[i], amKnobTexts[i] } });

    // Both routes through HelpTarget meet here: the waveform and master knobs receive their text
    // through setHelpText, while the cards and sub-page buttons take it as an ordinary tooltip.
    apply ({
        { ringWaveKnob, "RING WAVEFORM: Select Sine, Triangle, Saw Up/Down, Square, Pulse 25%, Half Sine, Absolute Sine, Exponential, Sample & Hold or Smooth Random as the bipolar carrier." },
        { amWaveKnob, "AM WAVEFORM: Select Sine, Triangle, Saw Up/Down, Square, Pulse 25%, Half Sine, Absolute Sine, Exponential, Sample & Hold or Smooth Random as the modulator." },
        { masterMixKnob, "MASTER MIX: Wet/dry blend for the complete two-effect chain." },
        { masterOutputKnob, "OUTPUT: Final plug-in output gain in dB." },
        { ringCard, "RING MODULATION: Drag this panel onto the Amplitude Modulation panel (it glows blue) to swap order. Right-click the header to reset only this stage." },
        { amCard, "AMPLITUDE MODULATION: Drag this panel onto the Ring Modulation panel (it glows blue) to swap order. Right-click the header to reset only this stage." },
        { lfoSubPageButton, "LFOs: Four modulation oscillators; all default to Sync and Unipolar. Right-click: randomise the Shape and the exposed timing control (Division when Synced, Rate when Free) of all four LFOs." },
        { wanderSubPageButton, "WANDER: Four stochastic modulation generators; they default to free-running and Unipolar. Right-click: randomise the exposed timing control (Period when Synced, Rate when Free) of all four Wander sources." },
        { matrixSubPageButton, "MATRIX: 24 routing slots with source, destination and signed depth. Right-click: replace the Matrix with 1-24 random routes in one contiguous block starting at row 1. Sources are LFO/Wander, plus any external source (Mod Wheel, Velocity, Aftertouch, Input Env) already present in the Matrix. Drag a source display (LFO1-W4) onto a row's Source box to assign it." },
    });

    // All LFO panels share one set of texts, which is why the wording says "this LFO" and gives no
    // number. Rate and division both get theirs whatever the Sync state, so the text is already in
    // place when Sync swaps one for the other.
    for (auto& lfo : lfoPanels)
        apply ({
            { lfo.panel, "LFO PANEL: Right-click the title to randomise this LFO's Shape and Division/Rate. Drag the panel onto another LFO panel to swap all their settings, or drag an LFO display from the top bar onto this panel to copy that LFO's settings here (LFO names and Matrix routes stay put)." },
            { lfo.wave, "LFO SHAPE: Sine, Triangle, Saw Up, Saw Down, Square, Sample & Hold or Smooth Random." },
            { lfo.rate, "LFO RATE: Free-running speed in Hz; visible when Sync is off." },
            { lfo.sync, "LFO SYNC: Lock this LFO to host PPQ timing." },
            { lfo.division, "LFO DIVISION: Host-synchronised musical period." },
            { lfo.phase, "LFO PHASE: 0-360 degree phase offset." },
            { lfo.unipolar, "LFO UNI: Map the oscillator to 0..+1 instead of -1..+1." },
            { lfo.retrigger, "LFO RETRIG: Restart random/fade state on retrigger events." },
            { lfo.fade, "LFO FADE IN: Ramp modulation depth after retrigger." },
            { lfo.offset, "LFO OFFSET: Add a DC offset before the Matrix." },
        });

    // Follows the LFO loop with the Wander controls. The member called division is described to
    // the user as the Period, so a search for that wording leads here and not to the member's
    // name.
    for (auto& wander : wanderPanels)
        apply ({
            { wander.panel, "WANDER PANEL: Right-click the title to randomise this source's Period/Rate. Drag the panel onto another Wander panel to swap all their settings, or drag a Wander display from the top bar onto this panel to copy that source's settings here (names and Matrix routes stay put)." },
            { wander.rate, "WANDER RATE: Free-running random-target rate." },
            { wander.sync, "WANDER SYNC: Switch between free Rate and synchronised Period." },
            { wander.division, "WANDER PERIOD: Tempo-synchronised movement period." },
            { wander.feel, "WANDER FEEL: Size of each random excursion." },
            { wander.smooth, "WANDER SMOOTH: Interpolation toward each random target." },
            { wander.range, "WANDER RANGE: Scale the source before the Matrix." },
            { wander.unipolar, "WANDER UNI: Map the source to 0..+1 instead of -1..+1." },
            { wander.retrigger, "WANDER RETRIG: Restart the generator on retrigger events." },
            { wander.offset, "WANDER OFFSET: Add a DC offset before routing." },
        });

    // The row's four visible controls are all tooltip clients and take the text directly. The
    // attachments stored in the same struct are not components and have no place in the table.
    for (auto& row : matrixRows)
        apply ({
            { row.enable, "MATRIX SLOT ENABLE: Left-click enables/disables this route without losing its settings. Right-click clears the whole row (Off / Off / 0 %)." },
            { row.source, "MATRIX SOURCE: Choose LFO, Wander, MIDI or Input Envelope, or drag a source display (LFO1-W4) here. Choosing a source enables the slot." },
            { row.destination, "MATRIX DESTINATION: Choose a continuous Brimvale parameter. Choosing a destination enables the slot." },
            { row.depth, "MATRIX DEPTH: Signed modulation amount; negative values invert the source." },
        });
}
