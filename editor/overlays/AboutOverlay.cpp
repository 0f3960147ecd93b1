/*
 * Shows a fixed text in a scrolling, read-only view on a panel centred over the window. The
 * constructor fills the view once from the paragraph table, and later showings only reset its
 * scroll position. Layout stores the panel's rectangle, which painting then uses, so the component
 * must be given its size before the panel can appear. The close button hides the overlay first and
 * then notifies the owner through the optional callback.
 */
#include "AboutOverlay.h"

#include "../look/Painters.h"
#include "../look/Palette.h"

namespace
{
// This title and the paragraphs are kept to plain ASCII, as JUCE's String expects of text passed
// as const char*.
const char* const aboutTitle = "ABOUT BRIMVALE - RING MODULATION & AMPLITUDE MODULATION";

// One entry per paragraph; the last is the three-line credits block.
const char* const aboutParagraphs[] = {
        "BRIMVALE: TWO MULTIPLIERS, TWO VERY DIFFERENT RESULTS",
        "Brimvale places Ring Modulation and Amplitude Modulation side by side and lets either effect run first. Both processes multiply an audio signal by a periodic control signal, but the mathematical difference between a bipolar and unipolar carrier changes the result dramatically.",
        "RING MODULATION",
        "In ideal ring modulation the input is multiplied by a bipolar carrier:",
        "    y(t) = x(t) * c(t)",
        "For a sinusoidal input and sinusoidal carrier, multiplication produces sum-and-difference sidebands. The original input and carrier components are ideally suppressed, which is why classic ring modulation can turn pitched material into bells, clangs, metallic inharmonic spectra and shifting sideband structures.",
        "The name comes from the classic four-diode ring or balanced-modulator circuit topology, not from a circular sound or a resonant \"ring\" filter. Balanced modulators were important in communications for frequency translation and suppressed-carrier modulation, then became a distinctive electronic-music technique in analogue studios and synthesizers.",
        "Brimvale's Ring Modulation stage adds a continuously tunable carrier from 0.1 Hz to audio rate, an expanded 11-shape waveform bank (including pulse, rectified/curved and random forms), Fine tuning, starting Phase, independent stereo Phase, stereo frequency Spread, feedback, carrier Shape, Drive, Width and stage Mix. At sub-audio carrier rates it can move toward polarity-flipping tremolo; at audio rates the characteristic sum/difference spectrum becomes the dominant behaviour.",
        "AMPLITUDE MODULATION",
        "Amplitude modulation varies signal level with a normally non-negative control signal. In Brimvale the full-depth form is conceptually:",
        "    y(t) = x(t) * m(t)",
        "where m(t) is a unipolar version of the selected waveform. DEPTH crossfades the multiplier between unity and that modulator:",
        "    gain(t) = (1 - depth) + depth * m(t)",
        "At slow rates this is tremolo. At audio rates AM also creates sidebands, but unlike ideal ring modulation it normally retains a component of the original signal because the modulation waveform contains a DC offset.",
        "The AM stage has its own Rate, Depth, Phase, Stereo Phase, Bias, Shape, Drive, stereo Spread, Width, Waveform and Mix controls. Bias moves the bipolar waveform before it is converted to a unipolar gain, giving direct control over the balance between attenuation, gating-like motion and retained carrier level.",
        "WHY PUT THEM TOGETHER?",
        "Ring modulation and amplitude modulation are close mathematical relatives, so switching between them is an unusually clear way to hear what a DC offset and carrier polarity do to a spectrum. Running both in series creates another layer of multiplication: slow AM can animate an audio-rate ring spectrum, while audio-rate AM can add a second family of sidebands before or after the ring stage.",
        "The two panels can be reordered by clicking the order control or dragging a panel horizontally. Each effect can also be reset independently by right-clicking its header.",
        "MODULATION SYSTEM",
        "Brimvale inherits the Brimlock modulation architecture: four tempo-syncable LFOs, four Wander generators and a 24-slot modulation matrix. Continuous effect parameters can be destinations, and modulation activity is shown around the corresponding controls.",
        "CREDITS",
        "Concept, DSP, interface and design by Brimhollowfield, 2026.\n"
        "Built with JUCE.\n"
        "Brimvale v0.1 Test.4.",
};
} // namespace

// Starts hidden; whoever owns the overlay makes it visible when it is wanted. The child components
// are made visible here and simply follow their parent from then on.
BrimvaleAudioProcessorEditor::AboutOverlay::AboutOverlay()
{
    // The overlay takes clicks itself as well as passing them to its children, so a click on the
    // shaded area does not reach the controls underneath.
    setInterceptsMouseClicks (true, true);
    setVisible (false);

    titleLabel.setText (aboutTitle, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, Palette::accent);
    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    // The second argument turns on word wrap, which the long single-string paragraphs need to be
    // readable.
    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setScrollbarsShown (true);
    textView.setCaretVisible (false);
    textView.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff151518));
    textView.setColour (juce::TextEditor::textColourId, Palette::text);
    textView.setColour (juce::TextEditor::outlineColourId, Palette::muted.withAlpha ((juce::uint8) 0x6b));
    textView.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent.withAlpha ((juce::uint8) 0x8c));
    textView.setFont (juce::Font (14.5f)); // before the text: the font applies to text added after it
    // The false keeps the editor from sending a change message for text the user did not type.
    textView.setText (getAboutText(), false);

    // The overlay is already hidden when the callback runs, so the owner can rely on its
    // visibility there. An unset callback is skipped.
    closeButton.onClick = [this]
    {
        setVisible (false);

        if (onClose)
            onClose();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (textView);
    addAndMakeVisible (closeButton);
}

// Joins the paragraphs with a blank line between them and a line break at either end, so entries A
// and B would give "\nA\n\nB\n". The count comes from the table itself, so a paragraph can be
// added or removed without any change here.
juce::String BrimvaleAudioProcessorEditor::AboutOverlay::getAboutText()
{
    const juce::StringArray paragraphs (aboutParagraphs, (int) std::size (aboutParagraphs));
    return "\n" + paragraphs.joinIntoString ("\n\n") + "\n";
}

// Runs on hiding as well as on showing, and only showing needs the view put back to its beginning.
void BrimvaleAudioProcessorEditor::AboutOverlay::visibilityChanged()
{
    // Moving the caret to the start scrolls only when the caret moves, and a wheel or scroll-bar
    // scroll leaves it where it was; so take it to the end first and the opening shows the top.
    if (isVisible())
    {
        textView.moveCaretToEnd();
        textView.setCaretPosition (0);
    }
}

void BrimvaleAudioProcessorEditor::AboutOverlay::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Leaves 35 pixels at each side within the limits: a window 800 wide gives a panel of 730, and
    // 1200 gives the maximum of 980. The minimum wins in a small window, so at 600 the panel is
    // 650 wide and starts at x = -25.
    const auto panelWidth = juce::jlimit (650, 980, width - 70);
    const auto panelHeight = juce::jlimit (500, 720, height - 60);
    panelBounds = { width / 2 - panelWidth / 2, height / 2 - panelHeight / 2, panelWidth, panelHeight };

    // The margins are 22 pixels at the sides and 18 at top and bottom, taken off twice in the
    // sizes.
    juce::Rectangle<int> inner (panelBounds.getX() + 22, panelBounds.getY() + 18,
                                juce::jmax (0, panelWidth - 44), juce::jmax (0, panelHeight - 36));

    // The rows are cut from the bottom and the top in turn, and the text view gets whatever is
    // left, so it must be placed last. A panel 720 high has 684 inside; taking off 38, 8, 32 and 4
    // leaves 602 for the text. Each cut is limited to the height that remains.
    auto buttonRow = inner.removeFromBottom (juce::jmin (inner.getHeight(), 38));
    auto closeSlot = buttonRow.removeFromRight (juce::jmin (inner.getWidth(), 92));
    // Leaves 2 pixels free on each side, so a full slot of 92 by 38 holds a button of 88 by 34.
    closeButton.setBounds (closeSlot.getX() + 2, closeSlot.getY() + 2,
                           juce::jmax (0, closeSlot.getWidth() - 4), juce::jmax (0, closeSlot.getHeight() - 4));

    inner.removeFromBottom (juce::jmin (inner.getHeight(), 8));
    titleLabel.setBounds (inner.removeFromTop (juce::jmin (inner.getHeight(), 32)));
    inner.removeFromTop (juce::jmin (inner.getHeight(), 4));
    textView.setBounds (inner);
}

void BrimvaleAudioProcessorEditor::AboutOverlay::paint (juce::Graphics& g)
{
    // The shading covers the whole overlay at an alpha of 209 out of 255. The title, text and
    // button are child components, which JUCE paints after this, on top of the panel.
    drawOverlayPanel (g, panelBounds.toFloat(), { 0xd1, 10.0f, 0.075f, 26.0f, 0xeb, 1.5f });
}
