/*
 * Checks the about overlay at two levels: built alone, for its text, layout and painting, and
 * inside a real editor, for how it is opened, stacked, resized and closed. The stand-alone tests
 * read private parts through Access. Where scrolling matters they open the overlay with
 * showAsTheEditorDoes, while the last test right-clicks the logo. Both routes scroll away from the
 * top, close and open again, and judge the scroll position by the text index found near the view's
 * top left corner.
 */
#include "EditorFixture.h"

// The about overlay as a component of its own: its text, its geometry, CLOSE and reopening.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

// Written out as the reader sees it: a blank first line, one blank line between paragraphs and
// a line break after the last one.
const char* const expectedAboutText = R"about(
BRIMVALE: TWO MULTIPLIERS, TWO VERY DIFFERENT RESULTS

Brimvale places Ring Modulation and Amplitude Modulation side by side and lets either effect run first. Both processes multiply an audio signal by a periodic control signal, but the mathematical difference between a bipolar and unipolar carrier changes the result dramatically.

RING MODULATION

In ideal ring modulation the input is multiplied by a bipolar carrier:

    y(t) = x(t) * c(t)

For a sinusoidal input and sinusoidal carrier, multiplication produces sum-and-difference sidebands. The original input and carrier components are ideally suppressed, which is why classic ring modulation can turn pitched material into bells, clangs, metallic inharmonic spectra and shifting sideband structures.

The name comes from the classic four-diode ring or balanced-modulator circuit topology, not from a circular sound or a resonant "ring" filter. Balanced modulators were important in communications for frequency translation and suppressed-carrier modulation, then became a distinctive electronic-music technique in analogue studios and synthesizers.

Brimvale's Ring Modulation stage adds a continuously tunable carrier from 0.1 Hz to audio rate, an expanded 11-shape waveform bank (including pulse, rectified/curved and random forms), Fine tuning, starting Phase, independent stereo Phase, stereo frequency Spread, feedback, carrier Shape, Drive, Width and stage Mix. At sub-audio carrier rates it can move toward polarity-flipping tremolo; at audio rates the characteristic sum/difference spectrum becomes the dominant behaviour.

AMPLITUDE MODULATION

Amplitude modulation varies signal level with a normally non-negative control signal. In Brimvale the full-depth form is conceptually:

    y(t) = x(t) * m(t)

where m(t) is a unipolar version of the selected waveform. DEPTH crossfades the multiplier between unity and that modulator:

    gain(t) = (1 - depth) + depth * m(t)

At slow rates this is tremolo. At audio rates AM also creates sidebands, but unlike ideal ring modulation it normally retains a component of the original signal because the modulation waveform contains a DC offset.

The AM stage has its own Rate, Depth, Phase, Stereo Phase, Bias, Shape, Drive, stereo Spread, Width, Waveform and Mix controls. Bias moves the bipolar waveform before it is converted to a unipolar gain, giving direct control over the balance between attenuation, gating-like motion and retained carrier level.

WHY PUT THEM TOGETHER?

Ring modulation and amplitude modulation are close mathematical relatives, so switching between them is an unusually clear way to hear what a DC offset and carrier polarity do to a spectrum. Running both in series creates another layer of multiplication: slow AM can animate an audio-rate ring spectrum, while audio-rate AM can add a second family of sidebands before or after the ring stage.

The two panels can be reordered by clicking the order control or dragging a panel horizontally. Each effect can also be reset independently by right-clicking its header.

MODULATION SYSTEM

Brimvale inherits the Brimlock modulation architecture: four tempo-syncable LFOs, four Wander generators and a 24-slot modulation matrix. Continuous effect parameters can be destinations, and modulation activity is shown around the corresponding controls.

CREDITS

Concept, DSP, interface and design by Brimhollowfield, 2026.
Built with JUCE.
Brimvale v0.1 Test.4.
)about";

/** What the editor does when the logo is right-clicked. */
void showAsTheEditorDoes (Editor::AboutOverlay& overlay, juce::Component& parent)
{
    // The overlay is a child of parent, so it needs the parent's local bounds, whose origin is 0,
    // 0, and not its position on screen.
    overlay.setBounds (parent.getLocalBounds());
    // Only the caret is set here. Whether the text is also scrolled back to its start is left for
    // the callers to check with firstVisibleIndex.
    overlay.textView.setCaretPosition (0);
    overlay.setVisible (true);
    // Moves the overlay above its siblings, and true also asks for the keyboard focus.
    overlay.toFront (true);
}

/** The index of the text shown at the top left of the text view. */
int firstVisibleIndex (juce::TextEditor& view) { return view.getTextIndexAt (12, 12); }
} // namespace

TEST (AboutOverlay, ShowsTheAboutTextExactlyWithItsTitle)
{
    Editor::AboutOverlay overlay;

    // The source text and the view are compared separately: the first catches a changed wording,
    // the second a text that was not loaded into the view or was altered there.
    EXPECT_EQ (Editor::AboutOverlay::getAboutText(), juce::String (expectedAboutText));
    EXPECT_EQ (overlay.textView.getText(), juce::String (expectedAboutText));
    EXPECT_EQ (Access::titleLabel (overlay).getText(), "ABOUT BRIMVALE - RING MODULATION & AMPLITUDE MODULATION");

    // 22 paragraphs: only the credits block at the end spans several lines.
    const auto paragraphs = juce::StringArray::fromTokens (Editor::AboutOverlay::getAboutText().trim(), "\n", "");
    // trim drops the blank first line and the final line break, and fromTokens keeps empty tokens.
    // So the 21 single-line paragraphs, headings included, give 21 lines plus 21 blank ones, and
    // the credits block adds 3, which makes 45.
    EXPECT_EQ (paragraphs.size(), 21 * 2 + 3);
    EXPECT_EQ (paragraphs[paragraphs.size() - 3], "Concept, DSP, interface and design by Brimhollowfield, 2026.");

    // A newly built overlay must start hidden, since nothing has opened it yet.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.textView.isReadOnly());
    EXPECT_TRUE (overlay.textView.isMultiLine());
}

TEST (AboutOverlay, CentresItsPanelAtEveryAllowedSize)
{
    Editor::AboutOverlay overlay;

    struct Case
    {
        int width, height;
        juce::Rectangle<int> panel, title, text, close;
    };

    // The panel is 980 wide and 60 less than the overlay's height, at most 720. At 1200 x 620 that
    // is 560 high, placed at (1200 - 980) / 2 = 110 and (620 - 560) / 2 = 30. The title starts 22
    // in and 18 down from the panel's corner, and CLOSE ends 24 from its right edge and 20 from
    // its bottom. At 600 x 400 the minimum of 650 x 500 applies, so the origin turns negative.
    const Case cases[] = {
        { 1200, 620, { 110, 30, 980, 560 }, { 132, 48, 936, 32 }, { 132, 84, 936, 442 }, { 978, 536, 88, 34 } },
        { 1800, 1100, { 410, 190, 980, 720 }, { 432, 208, 936, 32 }, { 432, 244, 936, 602 }, { 1278, 856, 88, 34 } },
        { 1200, 560, { 110, 30, 980, 500 }, { 132, 48, 936, 32 }, { 132, 84, 936, 382 }, { 978, 476, 88, 34 } },
        // Below the allowed sizes the panel keeps its minimum and overhangs, still centred.
        { 600, 400, { -25, -50, 650, 500 }, { -3, -32, 606, 32 }, { -3, 4, 606, 382 }, { 513, 396, 88, 34 } },
    };

    for (const auto& c : cases)
    {
        overlay.setSize (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (Access::panelBounds (overlay), c.panel);
        EXPECT_EQ (Access::titleLabel (overlay).getBounds(), c.title);
        EXPECT_EQ (overlay.textView.getBounds(), c.text);
        EXPECT_EQ (Access::closeButton (overlay).getBounds(), c.close);
    }

    // Both steps are odd, so the sweep meets even and odd sizes. Halving an odd difference drops
    // half a pixel, which is why the centre may be off by 1.
    for (int width = Editor::minimumWidth; width <= Editor::maximumWidth; width += 75)
        for (int height = Editor::minimumHeight; height <= Editor::maximumHeight; height += 45)
        {
            overlay.setSize (width, height);
            const auto panel = Access::panelBounds (overlay);
            EXPECT_EQ (panel.getWidth(), 980) << width << " x " << height;
            EXPECT_EQ (panel.getHeight(), juce::jmin (720, height - 60)) << width << " x " << height;
            EXPECT_LE (std::abs (panel.getCentreX() - width / 2), 1) << width << " x " << height;
            EXPECT_LE (std::abs (panel.getCentreY() - height / 2), 1) << width << " x " << height;
        }
}

TEST (AboutOverlay, PaintsShadeFillAndOutline)
{
    Editor::AboutOverlay overlay;
    overlay.setSize (1200, 620);
    overlay.setVisible (true);
    const auto image = EditorTestHarness::snapshot (overlay);

    // The point lies outside the panel, which starts at 110, 30. Nothing is behind the overlay
    // here, so the pixel keeps the shade's own alpha: 0xd1 is 209 of 255, about 82 percent black.
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xd1000000u) << "the shade over the editor";
    // This point is 10 pixels inside the panel's corner but still left of and above the title at
    // 132, 48, so no child covers the fill.
    EXPECT_EQ (image.getPixelAt (120, 40).getARGB(), 0xff171719u) << "the panel, between grid lines";

    // The outline runs along the panel's edge in the accent.
    const auto edge = image.getPixelAt (110, 300);
    // Limits instead of an exact colour leave room for the line blending with what lies beside it.
    EXPECT_GT (edge.getBlue(), 150);
    EXPECT_GT (edge.getBlue(), edge.getRed() + 60);
}

TEST (AboutOverlay, CloseHidesAndReopeningShowsTheTop)
{
    juce::Component window;
    window.setSize (1200, 620);
    Editor::AboutOverlay overlay;
    // Unlike addAndMakeVisible, this leaves the overlay hidden until it is opened. The window does
    // not own it; being declared later, the overlay is destroyed first and detaches itself.
    window.addChildComponent (overlay);
    EditorTestHarness::MouseDriver mouse (window);

    int closes = 0;
    overlay.onClose = [&closes] { ++closes; };

    showAsTheEditorDoes (overlay, window);
    ASSERT_TRUE (overlay.isShowing());
    // The blank first line, the heading and the breaks after it fill indices 0 to 55, so an index
    // below 60 means the view is at the top.
    EXPECT_LT (firstVisibleIndex (overlay.textView), 60);

    // Scroll to the end with the wheel, which leaves the caret where it was.
    for (int i = 0; i < 40; ++i)
        mouse.wheel (overlay.textView, { 400.0f, 200.0f }, -1.0f);

    EXPECT_GT (firstVisibleIndex (overlay.textView), 1000) << "the wheel scrolled the text";
    // The three credits lines with their line breaks are exactly 100 characters, so the bottom of
    // the view must have reached that block.
    EXPECT_GT (overlay.textView.getTextIndexAt (12, overlay.textView.getHeight() - 12), overlay.textView.getTotalNumChars() - 100)
        << "down to its end";

    mouse.click (Access::closeButton (overlay));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (closes, 1);

    // The caret is still at 0 after the wheel, so this opening sets it to the place it already
    // has, and the text must return to the top all the same.
    showAsTheEditorDoes (overlay, window);
    EXPECT_TRUE (overlay.isShowing());
    EXPECT_LT (firstVisibleIndex (overlay.textView), 60) << "reopened at the top";

    // A click in the text moves the caret there; reopening still starts from the top.
    for (int i = 0; i < 40; ++i)
        mouse.wheel (overlay.textView, { 400.0f, 200.0f }, -1.0f);
    mouse.click (overlay.textView, { 300.0f, 300.0f });
    mouse.click (Access::closeButton (overlay));
    showAsTheEditorDoes (overlay, window);
    EXPECT_LT (firstVisibleIndex (overlay.textView), 60);
    // onClose has to run once per click on CLOSE, so the second round brings the count to 2.
    EXPECT_EQ (closes, 2);
}

using AboutOverlayInTheEditor = EditorFixture;

TEST_F (AboutOverlayInTheEditor, TheLogoOpensItOverTheWholeWindowAndCloseGivesTheWindowBack)
{
    auto& e = openEditor();
    auto& mouse = mouseOnEditor();
    auto& overlay = Access::aboutOverlay (e);
    const auto centre = e.getLocalBounds().getCentre();
    // getComponentAt returns the deepest child under the point, which may be the text view or the
    // button, so descendants count as the overlay too.
    const auto overlayHas = [&overlay] (juce::Component* c) { return c == &overlay || overlay.isParentOf (c); };

    ASSERT_FALSE (overlay.isVisible());
    mouse.click (Access::logoHotspot (e)); // the left button does nothing
    EXPECT_FALSE (overlay.isVisible());

    mouse.rightClick (Access::logoHotspot (e));
    ASSERT_TRUE (overlay.isShowing());
    EXPECT_EQ (overlay.getBounds(), e.getLocalBounds());
    EXPECT_TRUE (overlayHas (e.getComponentAt (centre))) << "in front of the pages";
    // getBounds is relative to the button's parent, so this point is right for e as long as the
    // button is a direct child of the editor.
    EXPECT_TRUE (overlayHas (e.getComponentAt (Access::initButton (e).getBounds().getCentre()))) << "and of the top bar";

    // Resizing keeps it over everything with its panel centred.
    e.setSize (1800, 1100);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1800, 1100));
    EXPECT_EQ (Access::panelBounds (overlay), juce::Rectangle<int> (410, 190, 980, 720));
    EXPECT_TRUE (overlayHas (e.getComponentAt (e.getLocalBounds().getCentre())));

    // Scrolled to the end, closed and opened again: the text starts from the top.
    for (int i = 0; i < 40; ++i)
        mouse.wheel (overlay.textView, { 400.0f, 200.0f }, -1.0f);

    // Without this check the test for the top after reopening would also pass if the wheel had
    // never moved the text.
    EXPECT_GT (firstVisibleIndex (overlay.textView), 1000);
    mouse.click (Access::closeButton (overlay));
    EXPECT_FALSE (overlay.isVisible());
    // The same point was covered before, so this shows that the closed overlay no longer catches
    // the mouse.
    EXPECT_FALSE (overlayHas (e.getComponentAt (e.getLocalBounds().getCentre())));

    mouse.rightClick (Access::logoHotspot (e));
    ASSERT_TRUE (overlay.isShowing());
    EXPECT_LT (firstVisibleIndex (overlay.textView), 60);
}
