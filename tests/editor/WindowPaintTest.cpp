#include "WindowTestSupport.h"

// The window's own pixels: background, top band and its accent line, the gaps the layout
// leaves, the sub-page backdrops, and the logo with its cache.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

const juce::Colour background (0xff171719), bandFill (0xff101012);

int maxChannelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

/** How many pixels of the area differ between the two pictures. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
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

TEST_F (WindowPaint, LogoIsResampledOnlyWhenItsPhysicalSizeChanges)
{
    auto& e = openEditor();
    EditorTestHarness::snapshot (e);
    auto& cache = Access::scaledLogoImage (e);
    ASSERT_TRUE (cache.isValid());
    EXPECT_EQ (cache.getBounds(), juce::Rectangle<int> (0, 0, 244, 53));

    const auto* pixels = cache.getPixelData();
    EditorTestHarness::snapshot (e);
    e.setSize (1700, 900); // the logo keeps its size
    EditorTestHarness::snapshot (e);
    EXPECT_EQ (cache.getPixelData(), pixels);

    // Twice the pixel density: twice the pixels.
    e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (cache.getBounds(), juce::Rectangle<int> (0, 0, 488, 106));
}
