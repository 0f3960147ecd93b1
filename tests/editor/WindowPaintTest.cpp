#include "WindowTestSupport.h"

// The window's own pixels: background, top band and its accent line, the gaps the layout
// leaves, the page backdrops at every display scale, and the logo with its cache.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

const juce::Colour background (0xff171719), bandFill (0xff101012);

int maxChannelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

/** How many pixels of the area differ between the two pictures by more than the tolerance. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += maxChannelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance ? 1 : 0;
    return count;
}

/** The top band as the window paints it, without anything on it. */
juce::Image bandOnly (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (bandFill);
    drawPerspectiveFloor (g, { 0.0f, 0.0f, (float) width, (float) height }, 0.2f, 0.75f);
    return image;
}
} // namespace

using WindowPaint = EditorFixture;

TEST_F (WindowPaint, BackgroundBandAndAccentLine)
{
    auto& e = openEditor();
    e.setSize (1800, 1100);
    const auto image = EditorTestHarness::snapshot (e);

    // Margins and the strip between the band and the pages show the plain background.
    for (const auto p : { juce::Point<int> (5, 300), juce::Point<int> (1795, 300), juce::Point<int> (900, 76), juce::Point<int> (900, 84) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), background) << p.toString();

    // The empty stretch of the top bar is the bare band: its fill under the floor, nothing else.
    const juce::Rectangle<int> emptyStretch (760, 0, 590, 72);
    EXPECT_EQ (differingPixels (image, bandOnly (e.getWidth(), 74), emptyStretch), 0);
    EXPECT_EQ (image.getPixelAt (1000, 40), bandFill);

    // The 2 px line at the band's foot runs from the accent to the amplitude stage's blue at alpha
    // 184 (within the renderer's rounding of gradient blends).
    const auto blended = [] (juce::Colour over) { return bandFill.overlaidWith (over.withAlpha ((juce::uint8) 184)); };
    for (const int y : { 72, 73 })
    {
        EXPECT_LE (maxChannelDifference (image.getPixelAt (1, y), blended (Palette::accent)), 6);
        EXPECT_LE (maxChannelDifference (image.getPixelAt (1798, y), blended (Palette::accentBlue)), 6);
    }
}

TEST_F (WindowPaint, GapsBetweenCardsAndPanelsStayBackgroundAndOnlyTheMatrixHasABodyBackdrop)
{
    auto& e = openEditor();
    auto image = EditorTestHarness::snapshot (e);

    // Cards end at x 595 and the right one starts at 605.
    for (int y = 90; y < 446; y += 5)
        for (int x = 596; x < 604; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;

    // On the LFO sub-page the panels' gap shows the background; on MATRIX the body backdrop lies there.
    e.showModulationPage();
    image = EditorTestHarness::snapshot (e);
    for (int y = 150; y < 600; y += 10)
        ASSERT_EQ (image.getPixelAt (596, y), background) << y;

    e.setModulationSubPage (2);
    image = EditorTestHarness::snapshot (e);
    int backdrop = 0;
    for (int y = 150; y < 600; y += 10)
    {
        const auto c = image.getPixelAt (598, y);
        backdrop += (c != background && maxChannelDifference (c, juce::Colour (0xff141416)) <= 0x20) ? 1 : 0;
    }
    EXPECT_EQ (backdrop, 45);
}

TEST_F (WindowPaint, WithoutADecodedLogoTheBandShowsWhereTheLogoWas)
{
    auto& e = openEditor();
    const auto withLogo = EditorTestHarness::snapshot (e);

    Access::logoImage (e) = {};
    Access::scaledLogoImage (e) = {};
    const auto withoutLogo = EditorTestHarness::snapshot (e);
    const auto band = bandOnly (e.getWidth(), 74);
    const juce::Rectangle<int> logoArea (14, 6, 244, 54);

    // No backdrop, no picture: exactly the bare band. With the logo, most of the area is the logo.
    EXPECT_EQ (differingPixels (withoutLogo, band, logoArea), 0);
    EXPECT_GT (differingPixels (withLogo, band, logoArea), logoArea.getWidth() * logoArea.getHeight() * 3 / 4);

    // And nothing else changes.
    auto outside = withLogo.createCopy();
    juce::Graphics (outside).drawImageAt (withoutLogo.getClippedImage (logoArea), logoArea.getX(), logoArea.getY());
    EXPECT_EQ (differingPixels (outside, withoutLogo, withoutLogo.getBounds()), 0);
}

TEST_F (WindowPaint, MainStripBackdropMatchesDirectDrawingAtEveryDisplayScale)
{
    for (const auto size : { juce::Point<int> (1200, 620), juce::Point<int> (1531, 777) })
    {
        auto& e = openEditor();
        e.setSize (size.x, size.y);

        // The backdrop as the window's paint describes it.
        const float W = (float) (size.x - 24), H = (float) (size.y - 98), stripH = 150.0f;
        const juce::Rectangle<float> strip (12.0f, 86.0f + H - stripH, W, stripH);
        const auto drawStrip = [&] (juce::Graphics& g)
        {
            g.fillAll (background);
            g.setColour (juce::Colour (0xff121214));
            g.fillRoundedRectangle (strip, 7.0f);
            drawPerspectiveFloor (g, strip, 0.2f, 0.75f);
            g.setColour (juce::Colour (0x597d7d86));
            g.drawRoundedRectangle ({ 13.0f, strip.getY() + 1.0f, W - 2.0f, stripH - 2.0f }, 7.0f, 1.0f);
        };

        // Everywhere in the strip that no display, knob or the resize corner covers, keeping a
        // pixel away from them for their own soft edges.
        juce::RectangleList<int> uncovered (strip.toNearestInt());
        for (auto* c : std::initializer_list<juce::Component*> { &Access::ringWaveDisplay (e), &Access::amWaveDisplay (e),
                                                                  &Access::masterMixKnob (e), &Access::masterOutputKnob (e),
                                                                  e.resizableCorner.get() })
            uncovered.subtract (c->getBounds().expanded (1));

        for (const float scale : { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f })
        {
            SCOPED_TRACE (size.toString() + " at display scale " + juce::String (scale));

            // The window painted at the scale, as a display of that pixel density paints it, and
            // the strip drawn directly onto a canvas of the same pixels.
            const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, scale);
            const auto transform = juce::AffineTransform::scale ((float) image.getWidth() / (float) size.x,
                                                                 (float) image.getHeight() / (float) size.y);
            juce::Image reference (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
            {
                juce::Graphics g (reference);
                g.addTransform (transform);
                drawStrip (g);
            }

            int differing = 0, compared = 0;
            for (const auto& r : uncovered)
            {
                // The physical pixels wholly inside the area.
                const auto p = r.toFloat().transformedBy (transform);
                const juce::Rectangle<int> pixels (juce::Point<int> ((int) std::ceil (p.getX()), (int) std::ceil (p.getY())),
                                                   juce::Point<int> ((int) std::floor (p.getRight()), (int) std::floor (p.getBottom())));
                differing += differingPixels (image, reference, pixels, 2);
                compared += pixels.getWidth() * pixels.getHeight();
            }

            EXPECT_GT (compared, (int) (10000 * scale * scale));
            EXPECT_EQ (differing, 0) << "of " << compared << " pixels";
        }

        closeEditor();
    }
}

TEST_F (WindowPaint, TheLogoIsResampledOnlyWhenItsPhysicalSizeChanges)
{
    auto& e = openEditor();
    EditorTestHarness::snapshot (e);
    auto& logo = Access::scaledLogoImage (e);
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 244, 53));

    const auto* logoPixels = logo.getPixelData();
    EditorTestHarness::snapshot (e);
    e.setSize (1500, 900); // the logo keeps its size
    EditorTestHarness::snapshot (e);
    EXPECT_EQ (logo.getPixelData(), logoPixels);

    // Twice the pixel density: twice the pixels.
    e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 488, 106));
}

TEST_F (WindowPaint, TheResampledLogoIsTheSameWhateverItsMemoryHeldBefore)
{
    auto& e = openEditor();
    EditorTestHarness::snapshot (e);
    auto& logo = Access::scaledLogoImage (e);
    const auto size = logo.getBounds();

    // The logo resampled again right after a picture of the same size and kind, full of one
    // colour, gave its memory back: the new logo is likely to be made in that memory.
    const auto resampledAfter = [&] (juce::Colour leftoverColour)
    {
        logo = {};
        {
            juce::Image leftover (Access::logoImage (e).getFormat(), size.getWidth(), size.getHeight(), false);
            leftover.clear (size, leftoverColour);
        }
        EditorTestHarness::snapshot (e);
        return logo.createCopy();
    };

    const auto afterMagenta = resampledAfter (juce::Colour (0xffff00ff));
    const auto afterGreen = resampledAfter (juce::Colour (0xff00ff00));
    ASSERT_EQ (afterMagenta.getBounds(), size);
    EXPECT_EQ (differingPixels (afterMagenta, afterGreen, size), 0);
}

TEST_F (WindowPaint, ControlsMadeBeforeJoiningTheWindowTakeItsLookAndFeel)
{
    // The depth sliders' text boxes take their colours when they are made, before the rows join
    // the window: the box is filled with the panel colour and outlined in the outline colour.
    auto& e = openEditor();
    e.showModulationPage();
    e.setModulationSubPage (2);
    const auto image = EditorTestHarness::snapshot (e);

    auto& depth = *Access::matrixRow (e, 0).depth;
    const auto box = e.getLocalArea (&depth, depth.getChildComponent (0)->getBounds());
    EXPECT_EQ (image.getPixelAt (box.getX() + 3, box.getCentreY()), Palette::panel);
    EXPECT_EQ (image.getPixelAt (box.getX(), box.getCentreY()), Palette::outline);
}
