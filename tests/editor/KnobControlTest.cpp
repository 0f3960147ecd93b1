/*
 * Tests single knob controls on a bare host, away from the editor: typing, readouts, dragging,
 * MIDI learn, tooltips, the modulation ring and the layout. A control is tied to a processor
 * parameter by id, and the tests work from both ends. They type or drag and then read the
 * parameter, or they set the parameter and then read the label. After setting a parameter directly
 * they call refreshValueText themselves before they rely on the label, the tooltip or the ring.
 */
#include "ControlTestSupport.h"
#include "look/WavePreviewTooltip.h"

using namespace ControlTestSupport;

namespace
{
// Starts with a space because it is appended straight to the help text.
const juce::String learnHint (" Right-click: MIDI Learn (right-click again to cancel; right-click a mapped knob to unlearn).");
} // namespace

// Builds plain knobs on demand and keeps them until the end of the test. Choice knobs are created
// by the tests themselves.
class KnobControlTest : public ControlFixture
{
protected:
    // Places the knobs in a row, 130 pixels apart and 120 wide, so the second one starts at x 130
    // with a gap of 10 and mouse positions cannot overlap.
    Editor::KnobControl& addKnob (const juce::String& id, const juce::String& suffix, int destination, bool isFrequency)
    {
        knobs.push_back (std::make_unique<Editor::KnobControl> (processor, id, "CAPTION", suffix, destination, isFrequency));
        // The reference stays valid when more knobs are added. The vector may move its pointers,
        // but the knobs themselves stay where they are on the heap.
        auto& knob = *knobs.back();
        host.addAndMakeVisible (knob);
        knob.setBounds (130 * ((int) knobs.size() - 1), 0, 120, 170);
        return knob;
    }

    // As members of the derived class, the knobs are destroyed before anything the base fixture
    // holds.
    std::vector<std::unique_ptr<Editor::KnobControl>> knobs;
};

TEST_F (KnobControlTest, TypedEntrySetsTheParameterClampedOrSnapsBack)
{
    auto& frequency = addKnob (ParameterIds::ringFrequency, " Hz", 0, true);
    auto& mix = addKnob (ParameterIds::ringMix, " %", 9, false);
    auto& mouse = mouseOnHost();

    struct Case { Editor::KnobControl* knob; const char* id; const char* typed; float expected; const char* readout; };
    // 1200 cents are one octave, so A4 plus 1200c is twice 440. C#3 lies 20 semitones below A4,
    // which gives 138.591. On the percent knob a leading number is enough: "12abc" reads as 12,
    // and "1e3" reads as 1000 and is clamped to 100. The frequency knob is stricter with notes, as
    // "A4x" is refused and an absurd octave is refused rather than clamped.
    const Case cases[] {
        { &frequency, "ringFrequency", "a4", 440.0f, "440.0 Hz" },
        { &frequency, "ringFrequency", "A4+1200c", 880.0f, "880.0 Hz" },
        { &frequency, "ringFrequency", "C#3", 138.591f, "138.6 Hz" },
        { &frequency, "ringFrequency", "-5", 0.1f, "0.10 Hz" },        // clamped to the range minimum
        { &frequency, "ringFrequency", "30000", 20000.0f, "20000 Hz" }, // and to its maximum
        { &frequency, "ringFrequency", "A99999999999", 1000.0f, "1000 Hz" },
        { &frequency, "ringFrequency", "A4x", 1000.0f, "1000 Hz" },
        { &frequency, "ringFrequency", "", 1000.0f, "1000 Hz" },
        { &mix, "ringMix", "55", 55.0f, "55.0 %" },
        { &mix, "ringMix", "12abc", 12.0f, "12.0 %" },
        { &mix, "ringMix", "1e3", 100.0f, "100.0 %" },
        { &mix, "ringMix", "-7", 0.0f, "0.00 %" },
        { &mix, "ringMix", "abc", 30.0f, "30.0 %" },
        { &mix, "ringMix", "a4", 30.0f, "30.0 %" },                    // note names only for frequency knobs
    };

    for (const auto& c : cases)
    {
        // The starting value, 1000 or 30, is what a refused entry has to fall back to. It differs
        // from the result of the accepted ones, so the two outcomes cannot be confused.
        setPlain (c.id, c.knob == &frequency ? 1000.0f : 30.0f);
        c.knob->refreshValueText();

        typeIntoLabel (mouse, c.knob->valueLabel, c.typed);

        EXPECT_NEAR (plain (c.id), c.expected, 0.001f) << "typed \"" << c.typed << "\"";
        EXPECT_EQ (c.knob->valueLabel.getText(), juce::String (c.readout)) << "typed \"" << c.typed << "\"";
    }
}

TEST_F (KnobControlTest, EachTypedEditIsOneUndoStep)
{
    auto& mix = addKnob (ParameterIds::ringMix, " %", 9, false);
    auto& mouse = mouseOnHost();
    auto& undoManager = processor.getUndoManager();

    typeIntoLabel (mouse, mix.valueLabel, "40");
    // Closes the undo step. Without this the edits could end up in one step, and the count below
    // would prove nothing.
    flushUndo();
    typeIntoLabel (mouse, mix.valueLabel, "60");
    flushUndo();
    typeIntoLabel (mouse, mix.valueLabel, "junk");
    flushUndo();

    EXPECT_FLOAT_EQ (plain ("ringMix"), 60.0f);
    // The last entry was refused. Had it left a step behind, this undo would land on 60 again and
    // not on 40.
    ASSERT_TRUE (processor.undo());
    EXPECT_FLOAT_EQ (plain ("ringMix"), 40.0f);
    ASSERT_TRUE (processor.undo());
    // 100 is the value the parameter had before the first edit.
    EXPECT_FLOAT_EQ (plain ("ringMix"), 100.0f);
    EXPECT_FALSE (undoManager.canUndo()) << "a refused entry adds no step";
}

TEST_F (KnobControlTest, EachTypedChoiceIsOneUndoStep)
{
    // This knob is local to the test, so it is destroyed before the fixture's host and processor.
    Editor::ChoiceKnobControl wave (processor, ParameterIds::ringWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames());
    host.addAndMakeVisible (wave);
    wave.setBounds (0, 0, 120, 170);
    auto& mouse = mouseOnHost();

    // The name is typed in lower case; the match ignores case and the readout shows the proper
    // spelling.
    typeIntoLabel (mouse, wave.valueLabel, "square");
    flushUndo();
    typeIntoLabel (mouse, wave.valueLabel, "exponential");
    flushUndo();

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ ((int) plain ("ringWave"), 3);
    // Undo changes the parameter. The refresh then brings the label in line before it is read.
    wave.refreshValueText();
    EXPECT_EQ (wave.valueLabel.getText(), "Square");
    ASSERT_TRUE (processor.undo());
    EXPECT_EQ ((int) plain ("ringWave"), 0);
}

TEST_F (KnobControlTest, ReadoutFormatting)
{
    auto& frequency = addKnob (ParameterIds::ringFrequency, " Hz", 0, true);
    auto& output = addKnob (ParameterIds::masterOutput, " dB", 21, false);

    struct Case { Editor::KnobControl* knob; const char* id; float value; const char* readout; };
    // Below 10 in size a value gets two decimals and from 10 one, so -5.5 shows as -5.50 and -24
    // as -24.0. The choice is made before rounding: 9.999 counts as below 10, keeps two decimals
    // and reads 10.00.
    const Case cases[] {
        { &frequency, "ringFrequency", 440.0f, "440.0 Hz" },
        { &frequency, "ringFrequency", 1500.25f, "1500.25 Hz" },  // six significant digits from 1000 up
        { &frequency, "ringFrequency", 1234.567f, "1234.57 Hz" },
        { &frequency, "ringFrequency", 20000.0f, "20000 Hz" },
        { &frequency, "ringFrequency", 9.999f, "10.00 Hz" },      // the decimals follow the unrounded value
        { &frequency, "ringFrequency", 0.25f, "0.25 Hz" },
        { &output, "masterOutput", -24.0f, "-24.0 dB" },
        { &output, "masterOutput", -5.5f, "-5.50 dB" },
    };

    for (const auto& c : cases)
    {
        setPlain (c.id, c.value);
        c.knob->refreshValueText();
        EXPECT_EQ (c.knob->valueLabel.getText(), juce::String (c.readout)) << c.value;
    }

    // Note names on a frequency knob only; the setting change alone rewrites the readout.
    setPlain ("ringFrequency", 7.9f);
    // No refresh is called in between, because the setter has to rewrite the text by itself.
    frequency.setShowNoteNames (true);
    EXPECT_EQ (frequency.valueLabel.getText(), "B-2+41c");
    output.setShowNoteNames (true);
    // The output knob still holds the last value from the table and keeps its decibel text, as it
    // was not created as a frequency knob.
    EXPECT_EQ (output.valueLabel.getText(), "-5.50 dB");

    // While the readout is being edited, refreshes leave it alone.
    auto& mouse = mouseOnHost();
    mouse.click (frequency.valueLabel);
    ASSERT_TRUE (frequency.valueLabel.isBeingEdited());
    setPlain ("ringFrequency", 440.0f);
    frequency.refreshValueText();
    EXPECT_TRUE (frequency.valueLabel.isBeingEdited());
    // Passing true reads the open text editor's contents. The user's text must survive although
    // the parameter is already at 440.
    EXPECT_EQ (frequency.valueLabel.getText (true), "B-2+41c");
}

TEST_F (KnobControlTest, DragsMoveTheKnobOnlyFromInsideTheDial)
{
    auto& mix = addKnob (ParameterIds::ringMix, " %", 9, false);
    auto& mouse = mouseOnHost();
    auto& dial = mix.slider;
    const auto centre = dial.getLocalBounds().getCentre().toFloat();

    // 170 pixels of drag cover the whole range.
    setPlain ("ringMix", 0.0f);
    mouse.press (dial, centre);
    // Going up 85 of 170 pixels raises the value by half the range, from 0 to 50. The tolerance of
    // 1 leaves room for rounding on the way.
    mouse.dragTo (dial, centre.translated (0.0f, -42.5f));
    mouse.dragTo (dial, centre.translated (0.0f, -85.0f));
    mouse.release (dial, centre.translated (0.0f, -85.0f));
    EXPECT_NEAR (plain ("ringMix"), 50.0f, 1.0f);

    // A press in the square's corner, outside the circle, does not grab the knob.
    setPlain ("ringMix", 0.0f);
    // The dial is 112 pixels square here, so its centre is at (56, 56) and its radius is 56. The
    // point (2, 2) is about 76 away from the centre.
    mouse.press (dial, { 2.0f, 2.0f });
    mouse.dragTo (dial, { 2.0f, -40.0f });
    // The travel from 2 to -83 is again 85 pixels, so a knob that had been grabbed would now stand
    // near 50.
    mouse.dragTo (dial, { 2.0f, -83.0f });
    mouse.release (dial, { 2.0f, -83.0f });
    EXPECT_FLOAT_EQ (plain ("ringMix"), 0.0f);
}

TEST_F (KnobControlTest, RightPressCallsTheLearnHandlerOnceAndNeverMovesTheKnob)
{
    auto& mix = addKnob (ParameterIds::ringMix, " %", 9, false);
    auto& mouse = mouseOnHost();
    auto& dial = mix.slider;
    int learnCalls = 0;
    mix.setMidiLearnHandler ([&learnCalls] { ++learnCalls; });
    // Installing a handler is what makes the knob count as learnable; no separate switch is set.
    EXPECT_TRUE (mix.midiLearnEnabled);

    setPlain ("ringMix", 20.0f);
    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    mouse.press (dial, centre, juce::ModifierKeys::rightButtonModifier);
    // Checked before the release, so a handler that ran on mouse up would fail here.
    EXPECT_EQ (learnCalls, 1) << "on the press";

    // As a left drag, 80 pixels upwards would add about 47 percent. The value has to stay at 20.
    mouse.dragTo (dial, centre.translated (0.0f, -40.0f));
    mouse.dragTo (dial, centre.translated (0.0f, -80.0f));
    mouse.release (dial, centre.translated (0.0f, -80.0f));
    EXPECT_EQ (learnCalls, 1);
    EXPECT_FLOAT_EQ (plain ("ringMix"), 20.0f);

    // The next left drag moves the knob as usual.
    mouse.press (dial, centre);
    // 17 pixels are a tenth of the range, which takes 20 to 30. It also shows that the right press
    // left nothing behind that blocks dragging.
    mouse.dragTo (dial, centre.translated (0.0f, -17.0f));
    mouse.release (dial, centre.translated (0.0f, -17.0f));
    EXPECT_NEAR (plain ("ringMix"), 30.0f, 1.0f);
    EXPECT_EQ (learnCalls, 1);
}

TEST_F (KnobControlTest, HelpTextGoesToAllThreePartsWithTheLearnHintOnlyWhenLearnable)
{
    auto& knob = addKnob (ParameterIds::ringDrive, " dB", 6, false);
    // Reads the tooltips anew on each call, in the order slider, caption, readout.
    const auto tips = [&knob] { return juce::StringArray { knob.slider.getTooltip(), knob.caption.getTooltip(), knob.valueLabel.getTooltip() }; };

    knob.setHelpText ("Drive.");
    EXPECT_EQ (tips(), juce::StringArray ({ "Drive.", "Drive.", "Drive." }));

    knob.setMidiLearnHandler ([] {});
    // The text is given again after the handler is installed, and only then is the hint expected.
    knob.setHelpText ("Drive.");
    const auto hinted = "Drive." + learnHint;
    EXPECT_EQ (tips(), juce::StringArray (hinted, hinted, hinted));

    // The handler is still installed. An empty text has to clear all three parts all the same, or
    // the hint would stand there with nothing to explain.
    knob.setHelpText ({});
    EXPECT_EQ (tips(), juce::StringArray ({ "", "", "" })) << "no hint alone";
}

TEST_F (KnobControlTest, ModulationRingAsRendered)
{
    auto& mix = addKnob (ParameterIds::ringMix, " %", 9, false);
    setPlain ("ringMix", 50.0f);

    // For a knob of 120 by 170 the dial is 112 square at (4, 27). Expanded by 2.5 it is 117 wide,
    // which puts the ring's radius at 58.5 and its centre at (60, 83).
    const auto b = mix.slider.getBounds().toFloat().expanded (2.5f);
    const float r = b.getWidth() * 0.5f;
    const auto centre = b.getCentre();
    // The sum is 60 - 58.5 - 2 = -0.5, which the cast truncates to 0, so the sample is the pixel
    // (0, 83) at the control's left edge.
    const juce::Point<int> innerRing ((int) (centre.x - r - 2.0f), (int) centre.y);

    auto idle = EditorTestHarness::snapshot (mix);
    // Fully transparent means that nothing is painted there without modulation, so any colour
    // found later comes from the ring.
    EXPECT_EQ (idle.getPixelAt (innerRing.x, innerRing.y).getAlpha(), 0);

    setPlain (BrimvaleAudioProcessor::makeMatrixParameterId (3, "Enabled"), 1.0f);
    // The matrix parameter counts destinations one higher than the knob does: 10 here is the
    // destination 9 given to addKnob and asked for below.
    setPlain (BrimvaleAudioProcessor::makeMatrixParameterId (3, "Destination"), 10.0f); // ring mix
    mix.refreshValueText();

    // The dot marks the modulated value on the ring's own sweep, 1.25 pi + 1.5 pi v.
    const float angle = juce::MathConstants<float>::pi * (1.25f + 1.5f * processor.getModulatedDestinationValue (9));
    const juce::Point<int> dot ((int) (centre.x + r * std::sin (angle)), (int) (centre.y - r * std::cos (angle)));

    const auto ringed = EditorTestHarness::snapshot (mix);
    EXPECT_TRUE (coloursMatch (ringed.getPixelAt (dot.x, dot.y), juce::Colour (0xf22f7cff), 40)) << "the modulation dot";
    const auto ring = ringed.getPixelAt (innerRing.x, innerRing.y);
    // The ring may be translucent at this pixel, so the test asks for some opacity and compares
    // the hue instead of the exact colour.
    EXPECT_GT (ring.getAlpha(), 20);
    EXPECT_NEAR (ring.getHue(), Palette::accent.getHue(), 0.02f);

    // A row aimed at another destination leaves the knob plain.
    setPlain (BrimvaleAudioProcessor::makeMatrixParameterId (3, "Destination"), 11.0f);
    mix.refreshValueText();
    EXPECT_EQ (EditorTestHarness::snapshot (mix).getPixelAt (innerRing.x, innerRing.y).getAlpha(), 0);
}

TEST_F (KnobControlTest, BothKnobKindsShareTheirLayout)
{
    // The choice knob needs no host here, because setting its size is enough to lay out its parts.
    Editor::ChoiceKnobControl wave (processor, ParameterIds::ringWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames());
    auto& knob = addKnob (ParameterIds::ringDrive, " dB", 6, false);

    struct Case { int w, h; juce::Rectangle<int> caption, dial, readout; };
    // Caption (17), dial, a gap of 2 and readout (20) form one stack that is centred in the
    // height. At 120 by 170 that makes 151, so the caption starts at 10. The dial is the width
    // less 8, held between 20 and 118, and the readout is at most 92 wide. At 60 by 50 the stack
    // is 59 tall, more than the control has, and the caption starts above the top edge at -4.
    const Case cases[] {
        { 120, 170, { 0, 10, 120, 17 }, { 4, 27, 112, 112 }, { 14, 141, 92, 20 } },
        { 200, 300, { 0, 72, 200, 17 }, { 41, 89, 118, 118 }, { 54, 209, 92, 20 } },
        { 60, 50, { 0, -4, 60, 17 }, { 20, 13, 20, 20 }, { 4, 35, 52, 20 } }, // the dial never below 20
    };

    for (const auto& c : cases)
    {
        knob.setSize (c.w, c.h);
        wave.setSize (c.w, c.h);

        using Parts = std::array<juce::Component*, 3>;

        // Both kinds are held to the same numbers, so a layout change made in one of them alone
        // fails here.
        for (const auto& parts : { Parts { &knob.caption, &knob.slider, &knob.valueLabel }, Parts { &wave.caption, &wave.slider, &wave.valueLabel } })
        {
            EXPECT_EQ (parts[0]->getBounds(), c.caption) << c.w << " x " << c.h;
            EXPECT_EQ (parts[1]->getBounds(), c.dial) << c.w << " x " << c.h;
            EXPECT_EQ (parts[2]->getBounds(), c.readout) << c.w << " x " << c.h;
        }
    }
}

TEST_F (KnobControlTest, ChoiceKnobTakesTypedNamesAndNumberNames)
{
    Editor::ChoiceKnobControl wave (processor, ParameterIds::amWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames());
    // The spaces around 0.5 are intended. The readout has to show the name exactly as given, while
    // typed text is compared without such padding.
    Editor::ChoiceKnobControl numbered (processor, ParameterIds::ringWave, "N", { "Off", " 0.5 ", "2", "4" });
    host.addAndMakeVisible (wave);
    host.addAndMakeVisible (numbered);
    wave.setBounds (0, 0, 120, 170);
    numbered.setBounds (130, 0, 120, 170);
    auto& mouse = mouseOnHost();

    struct Case { Editor::ChoiceKnobControl* knob; const char* id; const char* typed; int expected; const char* readout; };
    // Typed text is trimmed and compared without case. A number is matched with the names' own
    // numbers and not taken as an index: "2.00001" is close enough to "2", which is choice 2,
    // while "4.01" is too far from "4".
    const Case cases[] {
        { &wave, "amWave", "pulse 25%", 5, "Pulse 25%" },
        { &wave, "amWave", "  S&H ", 9, "S&H" },
        { &wave, "amWave", "SMOOTH RANDOM", 10, "Smooth Random" },
        { &wave, "amWave", "3", 1, "Triangle" },        // no choice is named by a number: snaps back
        { &wave, "amWave", "Sawtooth", 1, "Triangle" },
        { &numbered, "ringWave", "2.00001", 2, "2" },   // within 0.0001 of the name's number
        { &numbered, "ringWave", ".5", 1, " 0.5 " },
        { &numbered, "ringWave", "4.01", 1, " 0.5 " },
    };

    // Choice 1 is the value to fall back to, Triangle on one knob and " 0.5 " on the other. The
    // loop restores it after each case, so it needs setting here just once.
    setPlain ("amWave", 1.0f);
    setPlain ("ringWave", 1.0f);

    for (const auto& c : cases)
    {
        typeIntoLabel (mouse, c.knob->valueLabel, c.typed);
        EXPECT_EQ ((int) plain (c.id), c.expected) << "typed \"" << c.typed << "\"";
        EXPECT_EQ (c.knob->valueLabel.getText(), juce::String (c.readout)) << "typed \"" << c.typed << "\"";

        setPlain (c.id, 1.0f);
        c.knob->refreshValueText();
    }
}

TEST_F (KnobControlTest, WaveformKnobTooltipIsThePreviewUnlessHelpIsSet)
{
    Editor::ChoiceKnobControl am (processor, ParameterIds::amWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames());
    Editor::ChoiceKnobControl ring (processor, ParameterIds::ringWave, "WAVEFORM", BrimvaleAudioProcessor::getEffectWaveformNames());
    EXPECT_EQ (am.slider.getTooltip(), "") << "no preview until enabled";

    // The argument selects the stage named in the preview text: true gives AM, false gives RING.
    am.enableWavePreview (true);
    ring.enableWavePreview (false);
    // Enabling the preview also sets the readout to this smaller font, which leaves more room for
    // long waveform names.
    EXPECT_FLOAT_EQ (am.valueLabel.getFont().getHeight(), 9.5f);

    setPlain ("amWave", 9.0f);
    setPlain ("ringWave", 4.0f);
    // The preview text contains the current choice, so it is out of date until the knob is
    // refreshed.
    am.refreshValueText();
    ring.refreshValueText();

    // After the prefix come the stage, the index of the choice and its name, separated by bars.
    // All three parts of the knob carry the same text.
    EXPECT_EQ (am.slider.getTooltip(), WavePreviewTooltip::prefix + "AM|9|S&H");
    EXPECT_EQ (am.caption.getTooltip(), WavePreviewTooltip::prefix + "AM|9|S&H");
    EXPECT_EQ (am.valueLabel.getTooltip(), WavePreviewTooltip::prefix + "AM|9|S&H");
    EXPECT_EQ (ring.slider.getTooltip(), WavePreviewTooltip::prefix + "RING|4|Saw Down");

    am.setHelpText ("Waveform.");
    EXPECT_EQ (am.slider.getTooltip(), "Waveform.");
    am.setMidiLearnHandler ([] {});
    am.setHelpText ("Waveform.");
    EXPECT_EQ (am.valueLabel.getTooltip(), "Waveform." + learnHint);

    // On a plain knob an empty help text leaves an empty tooltip. Here it restores the preview,
    // without the learn hint even though a handler is installed, because the tooltip window needs
    // the preview string unaltered.
    am.setHelpText ({});
    EXPECT_EQ (am.slider.getTooltip(), WavePreviewTooltip::prefix + "AM|9|S&H") << "help off: the preview again";
}
