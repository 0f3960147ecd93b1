#include "SnapshotScenes.h"

#include "BinaryData.h"
#include "EditorParts.h"
#include "EditorTestHarness.h"
#include "look/WavePreviewTooltip.h"

// The small controls in their states, and the eleven wave previews of both stages.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;

/** Lets the processor publish modulated values: an LFO on the ring stage's mix, a few blocks run. */
void runModulatedBlocks (BrimvaleAudioProcessor& processor)
{
    // Values are given in each parameter's own units, so -60 is a depth and 70 a mix percentage,
    // not a 0 to 1 position.
    const auto set = [&processor] (const juce::String& id, float plain) { processor.setParameterPlainValue (id, plain); };
    set (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Enabled"), 1.0f);
    set (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Source"), 1.0f);       // LFO 1
    set (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Destination"), 10.0f); // ring mix
    set (BrimvaleAudioProcessor::makeMatrixParameterId (0, "Depth"), -60.0f);
    set (ParameterIds::ringMix, 70.0f);

    // The block size announced here matches the buffer below; the two have to change together.
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // Twelve blocks of 512 samples make 6144 samples, 128 ms at 48 kHz, which gives the LFO time
    // to move away from its start.
    for (int block = 0; block < 12; ++block)
    {
        // processBlock works in place, so without the clear each block would be fed the output of
        // the one before.
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}

/** A caption over a row of the picture. */
void drawRowTitle (juce::Graphics& g, const juce::String& text, int y)
{
    g.setColour (Palette::muted);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (text, 16, y, 600, 16, juce::Justification::centredLeft);
}

/** Paints another component's look into this one: used for button states a mouse cannot hold still. */
struct StatePainter : juce::Component
{
    // Has to be set before the first paint: paint() calls it unchecked, and an empty std::function
    // throws when called.
    std::function<void (juce::Graphics&)> painter;
    void paint (juce::Graphics& g) override { painter (g); }
};

// Lays the controls out in rows at fixed positions, with the row titles drawn by paint() at
// matching heights, so moving a row means changing both. The painters capture the board and its
// buttons by reference and work only while the board lives. The processor has to outlive the
// board, since the controls are bound to it.
class WidgetBoard : public juce::Component
{
public:
    explicit WidgetBoard (BrimvaleAudioProcessor& processor)
        : knobIdle (processor, ParameterIds::ringDrive, "DRIVE", " dB", 6, false),
          knobHovered (processor, ParameterIds::ringFrequency, "CARRIER", " Hz", 0, true),
          knobModulated (processor, ParameterIds::ringMix, "MIX", " %", 9, false),
          knobMaster (processor, ParameterIds::masterOutput, "OUTPUT", " dB", 21, false),
          waveKnob (processor, ParameterIds::amWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames()),
          toggleOff (processor, BrimvaleAudioProcessor::makeLfoParameterId (0, "Retrigger"), "RETRIG"),
          toggleOn (processor, BrimvaleAudioProcessor::makeLfoParameterId (0, "Sync"), "SYNC"),
          shapeCombo (processor, BrimvaleAudioProcessor::makeLfoParameterId (0, "Wave"), "SHAPE",
                      BrimvaleAudioProcessor::getLfoWaveformNames(), {}),
          divisionCombo (processor, BrimvaleAudioProcessor::makeLfoParameterId (0, "Division"), "DIVISION",
                         BrimvaleAudioProcessor::getLfoDivisionNames(), BrimvaleAudioProcessor::getLfoDivisionDisplayOrder()),
          undoRedo (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize),
          dice (BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize)
    {
        // Child components without a look of their own inherit this one from the board, so a
        // single call covers the controls added below.
        setLookAndFeel (&lookAndFeel);
        setSize (900, 660);

        // The second icon is the one redoShown brings up by switching the toggle state on.
        undoRedo.setAlternateIcon (BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize);
        undoIcon = createSvgIcon (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize);
        redoIcon = createSvgIcon (BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize);
        diceIcon = createSvgIcon (BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize);

        // Row 1: the eight text-button states.
        for (int state = 0; state < 8; ++state)
        {
            // The state number is read as bits: 4 is on, 2 is down, 1 is highlighted. State 6 is
            // on and down without hover, so its text is "ON DOWN" and its left edge is 16 + 6 *
            // 108 = 664.
            const bool on = state >= 4, highlighted = (state & 1) != 0, down = (state & 2) != 0;
            // Captured by reference in the painter below, which works because the array is a
            // member and its elements never move.
            auto& button = textButtons[(size_t) state];
            button.setButtonText (juce::String (on ? "ON" : "OFF") + (highlighted ? " HOVER" : "") + (down ? " DOWN" : ""));
            button.setToggleState (on, juce::dontSendNotification);
            button.setBounds (16 + state * 108, 34, 100, 30);

            auto& painter = textButtonPainters[(size_t) state];
            painter.painter = [this, &button, highlighted, down] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (g, button, {}, highlighted, down);
                lookAndFeel.drawButtonText (g, button, highlighted, down);
            };
            // The button itself is never added to the board. It only supplies text, toggle state
            // and size to the drawing calls, so the painter has to cover the same area.
            painter.setBounds (button.getBounds());
            addAndMakeVisible (painter);
        }

        helpButton.setClickingTogglesState (true);
        helpButton.setBounds (16, 96, 36, 36);
        addAndMakeVisible (helpButton);

        // Row 2: the icon buttons, idle, hovered and pressed, and the undo button showing redo.
        for (int state = 0; state < 4; ++state)
        {
            // The same two low bits as above: 0 is idle, 1 hovered, 2 pressed, 3 both.
            const bool highlighted = (state & 1) != 0, down = (state & 2) != 0;
            auto& undoPainter = iconPainters[(size_t) state];
            undoPainter.painter = [this, highlighted, down] (juce::Graphics& g) { undoRedo.paintButton (g, highlighted, down); };
            undoPainter.setBounds (72 + state * 60, 96, 44, 36);
            addAndMakeVisible (undoPainter);

            // Painters 0 to 3 belong to undo and 4 to 7 to dice, so both sets fit the one array of
            // eight.
            auto& dicePainter = iconPainters[(size_t) state + 4];
            dicePainter.painter = [this, highlighted, down] (juce::Graphics& g) { dice.paintButton (g, highlighted, down); };
            dicePainter.setBounds (332 + state * 60, 96, 44, 36);
            addAndMakeVisible (dicePainter);
        }

        // The four undo painters share this button, so the toggle state is switched on for this
        // one paint and put back afterwards. Left on, it would carry over into their next paint.
        // dontSendNotification keeps the change from reaching listeners.
        redoShown.painter = [this] (juce::Graphics& g)
        {
            undoRedo.setToggleState (true, juce::dontSendNotification);
            undoRedo.paintButton (g, true, false);
            undoRedo.setToggleState (false, juce::dontSendNotification);
        };
        redoShown.setBounds (592, 96, 44, 36);
        addAndMakeVisible (redoShown);

        // These two are painted through the painters and not added as children, so their size is
        // set by hand, equal to the painters' 44 x 36.
        undoRedo.setSize (44, 36);
        dice.setSize (44, 36);

        // Row 3: knobs.
        knobIdle.setBounds (16, 166, 120, 170);
        knobHovered.setBounds (146, 166, 120, 170);
        knobModulated.setBounds (276, 166, 120, 170);
        knobMaster.setBounds (406, 166, 120, 170);
        waveKnob.enableWavePreview (true);
        waveKnob.setBounds (536, 166, 120, 170);
        // Made here and not in the initialiser list, so it has to exist before the loop below
        // takes its pointer.
        noteKnob = std::make_unique<Editor::KnobControl> (processor, ParameterIds::amFrequency, "RATE", " Hz", 10, true);
        noteKnob->setShowNoteNames (true);
        noteKnob->setBounds (666, 166, 120, 170);

        // The element type is spelled out because the pointers are of different classes, from
        // which no common type would be deduced.
        for (auto* c : std::initializer_list<juce::Component*> { &knobIdle, &knobHovered, &knobModulated, &knobMaster, &waveKnob, noteKnob.get() })
            addAndMakeVisible (c);

        // Row 4: toggles and combo boxes.
        toggleOff.setBounds (16, 372, 120, 40);
        toggleOn.setBounds (146, 372, 120, 40);
        shapeCombo.setBounds (286, 364, 150, 52);
        divisionCombo.setBounds (446, 364, 150, 52);
        // Item ids count up from 1, so "Hz" is 1 and "Note" is 2, the one selected next. Id 0
        // would mean no selection.
        focusedCombo.addItemList ({ "Hz", "Note" }, 1);
        focusedCombo.setSelectedId (2, juce::dontSendNotification);
        focusedCombo.setComponentID ("FrequencyDisplayMode");
        focusedCombo.setBounds (616, 380, 90, 26);
        // The scene later gives this box the keyboard focus, which a component has to ask for.
        focusedCombo.setWantsKeyboardFocus (true);

        for (auto* c : std::initializer_list<juce::Component*> { &toggleOff, &toggleOn, &shapeCombo, &divisionCombo, &focusedCombo })
            addAndMakeVisible (c);
    }

    // The base class still holds a pointer to the look when the members are destroyed, so it is
    // cleared first.
    ~WidgetBoard() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // Painted before the children, so background, panel and grid lie beneath the controls.
        g.fillAll (juce::Colour (0xff17171b));
        g.setColour (Palette::panel);
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (6.0f), 8.0f);
        drawGrid (g, getLocalBounds().toFloat().reduced (6.0f), Palette::muted, 0.06f, 24.0f);

        drawRowTitle (g, "TEXT BUTTONS: OFF, ON x HOVER, DOWN", 14);
        drawRowTitle (g, "HELP  /  UNDO-REDO: IDLE, HOVER, DOWN, BOTH  /  DICE: THE SAME  /  REDO HELD", 76);
        drawRowTitle (g, "KNOBS: IDLE, HOVERED, MODULATED, MASTER IDLE, WAVEFORM, NOTE NAMES", 146);
        drawRowTitle (g, "TOGGLES: OFF, ON  /  COMBO BOXES: LIST ORDER, DISPLAY ORDER, FOCUSED", 346);
        drawRowTitle (g, "ICONS THROUGH createSvgIcon: UNDO, REDO, DICE", 436);

        const std::array<juce::Drawable*, 3> icons { undoIcon.get(), redoIcon.get(), diceIcon.get() };

        // The icons are 180 wide at steps of 200, with left edges at 16, 216 and 416. They end at
        // y = 642, inside the board's 660. An icon that could not be made is left out.
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i] != nullptr)
                icons[i]->drawWithin (g, juce::Rectangle<float> (16.0f + 200.0f * (float) i, 462.0f, 180.0f, 180.0f),
                                      juce::RectanglePlacement::centred, 1.0f);
    }

    // Declared ahead of the controls so that it is destroyed after them.
    Editor::BrimLookAndFeel lookAndFeel;
    std::array<juce::TextButton, 8> textButtons;
    std::array<StatePainter, 8> textButtonPainters;
    juce::TextButton helpButton { "?" };
    std::array<StatePainter, 8> iconPainters;
    StatePainter redoShown;
    Editor::KnobControl knobIdle, knobHovered, knobModulated, knobMaster;
    Editor::ChoiceKnobControl waveKnob;
    std::unique_ptr<Editor::KnobControl> noteKnob;
    Editor::ToggleControl toggleOff, toggleOn;
    Editor::ComboControl shapeCombo, divisionCombo;
    juce::ComboBox focusedCombo;
    Editor::SvgActionButton undoRedo;
    Editor::DiceButton dice;
    std::unique_ptr<juce::Drawable> undoIcon, redoIcon, diceIcon;
};
} // namespace

static const SnapshotScene::Registration widgets { "widgets.png", []
{
    // Declared first, so the temporary home is in place before the processor is built and goes
    // away after it.
    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
    // These two match the toggles on the board: Sync is drawn as on, Retrigger as off.
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeLfoParameterId (0, "Sync"), 1.0f);
    processor.setParameterPlainValue (BrimvaleAudioProcessor::makeLfoParameterId (0, "Retrigger"), 0.0f);
    processor.setParameterPlainValue (ParameterIds::amWave, 5.0f);
    processor.setParameterPlainValue (ParameterIds::ringDrive, 4.5f);
    // Middle C, which gives the knob with note names a frequency that lies on a note.
    processor.setParameterPlainValue (ParameterIds::amFrequency, 261.63f);
    // Runs before the board exists, so the controls are built on values that are already set. It
    // also sets the ring mix to 70.
    runModulatedBlocks (processor);

    WidgetBoard board (processor);

    // No editor timer runs here to update the readouts, so they are refreshed by hand.
    for (auto* knob : { &board.knobIdle, &board.knobHovered, &board.knobModulated, &board.knobMaster, board.noteKnob.get() })
        knob->refreshValueText();

    // A real mouse over the CARRIER knob for its halo, and the keyboard focus in the last combo box.
    EditorTestHarness::MouseDriver mouse (board);
    // The position is relative to the slider, not to the board.
    mouse.moveTo (board.knobHovered.slider, board.knobHovered.slider.getLocalBounds().getCentre().toFloat());
    board.focusedCombo.grabKeyboardFocus();

    // Passing true also accepts focus held by a child of the box. On giving up, the null image
    // makes the program exit with an error.
    if (! SnapshotScene::waitFor ("the combo box to take the keyboard focus", [&] { return board.focusedCombo.hasKeyboardFocus (true); }))
    {
        board.removeFromDesktop();
        return juce::Image();
    }

    // Taken before the board leaves the desktop, because the keyboard focus would go with it.
    auto image = EditorTestHarness::snapshot (board);
    board.removeFromDesktop();
    return image;
} };

static const SnapshotScene::Registration wavePreviews { "wave-previews.png", []
{
    Editor::BrimLookAndFeel lookAndFeel;
    const auto names = BrimvaleAudioProcessor::getEffectWaveformNames();
    constexpr int cellW = 260, cellH = 112, gap = 10, margin = 16;

    // For eleven names this gives 32 + 520 + 10 = 562 by 32 + 20 + 122 * 11 - 10 = 1384 pixels.
    // The last gap is subtracted because no row follows it, and the extra 20 hold the column
    // headings.
    juce::Image image (juce::Image::ARGB, margin * 2 + cellW * 2 + gap, margin * 2 + 20 + (cellH + gap) * names.size() - gap, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff17171b));
    g.setColour (Palette::muted);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText ("RING", margin, margin - 4, cellW, 18, juce::Justification::centredLeft);
    g.drawText ("AM", margin + cellW + gap, margin - 4, cellW, 18, juce::Justification::centredLeft);

    for (int stage = 0; stage < 2; ++stage)
        for (int index = 0; index < names.size(); ++index)
        {
            // setOrigin adds to the current origin, so each cell has to start from the saved state
            // or the offsets would pile up. Stage 1, index 2 lands at x = 16 + 270 = 286 and y =
            // 36 + 244 = 280.
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (margin + stage * (cellW + gap), margin + 20 + index * (cellH + gap));
            // Keeps a preview from painting into its neighbours.
            g.reduceClipRegion (0, 0, cellW, cellH);
            // The tooltip is drawn by calling the look directly, so no tooltip window or hover
            // delay is involved. The flag is true for the AM column.
            lookAndFeel.drawTooltip (g, WavePreviewTooltip::make (stage == 1, index, names[index]), cellW, cellH);
        }

    return image;
} };
