#include "EditorParts.h"

// The window background, top bar, logo and page backdrops. Cards, displays, panels and
// controls paint themselves on top.

void BrimvaleAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const int topH = juce::jmin (getHeight(), 74);

    g.fillAll (juce::Colour (0xff171719));

    // Top bar: dark band, faint floor, accent line along its bottom.
    const juce::Rectangle<float> band (0.0f, 0.0f, width, (float) topH);
    g.setColour (juce::Colour (0xff101012));
    g.fillRect (band);
    drawPerspectiveFloor (g, band, 0.2f, 0.75f);

    g.setGradientFill (juce::ColourGradient (Palette::accent.withAlpha ((juce::uint8) 184), 0.0f, (float) topH,
                                             Palette::accentBlue.withAlpha ((juce::uint8) 184), width, (float) topH, false));
    g.fillRect (juce::Rectangle<float> (0.0f, (float) (topH - 2), width, 2.0f));

    if (logoImage.isValid())
    {
        const auto hotspot = logoHotspot->getBounds().toFloat();
        const juce::Rectangle<float> logoArea (hotspot.getX(), hotspot.getY() + 0.5f, hotspot.getWidth(),
                                               juce::jmax (0.0f, hotspot.getHeight() - 1.0f));

        g.setColour (juce::Colour (0xff07070a));
        g.fillRoundedRectangle ({ hotspot.getX() + 1.0f, hotspot.getY() + 1.5f, juce::jmax (0.0f, hotspot.getWidth() - 2.0f),
                                  juce::jmax (0.0f, hotspot.getHeight() - 3.0f) },
                                4.0f);
        g.setOpacity (1.0f);

        // Resample only when the logo's size in physical pixels changed; otherwise draw the copy.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int pw = juce::jmax (1, juce::roundToInt (logoArea.getWidth() * scale));
        const int ph = juce::jmax (1, juce::roundToInt (logoArea.getHeight() * scale));

        if (! scaledLogoImage.isValid() || scaledLogoImage.getWidth() != pw || scaledLogoImage.getHeight() != ph)
        {
            // Into a cleared picture: the framework's own rescale leaves a picture without alpha
            // uncleared, and the resampled edge would let what the memory held show through.
            scaledLogoImage = juce::Image (logoImage.getFormat(), pw, ph, true);
            juce::Graphics lg (scaledLogoImage);
            lg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            lg.drawImageTransformed (logoImage, juce::AffineTransform::scale ((float) pw / (float) logoImage.getWidth(),
                                                                             (float) ph / (float) logoImage.getHeight()));
        }

        g.drawImage (scaledLogoImage, logoArea, juce::RectanglePlacement::stretchToFit);
    }

    const float W = (float) juce::jmax (0, getWidth() - 24), H = (float) juce::jmax (0, getHeight() - 98);

    if (! modulationPageVisible)
    {
        // Drawn in place at every paint: a picture of the strip copied to where the strip lies
        // would land between physical pixels at display scales such as 125 % and blur its lines.
        const float stripH = juce::jmin (H, 150.0f);
        const juce::Rectangle<float> strip (12.0f, 86.0f + H - stripH, W, stripH);
        g.setColour (juce::Colour (0xff121214));
        g.fillRoundedRectangle (strip, 7.0f);
        drawPerspectiveFloor (g, strip, 0.2f, 0.75f);
        g.setColour (Palette::muted.withAlpha ((juce::uint8) 89));
        g.drawRoundedRectangle ({ 13.0f, strip.getY() + 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, stripH - 2.0f) }, 7.0f, 1.0f);
        return;
    }

    const float headerH = juce::jmin (H, 54.0f);
    const juce::Rectangle<float> header (12.0f, 86.0f, W, headerH);
    g.setColour (juce::Colour (0xff141416));
    g.fillRoundedRectangle (header, 6.0f);
    drawGrid (g, header, Palette::muted, 0.125f, 20.0f);
    g.setColour (Palette::muted.withAlpha ((juce::uint8) 102));
    g.drawRoundedRectangle ({ 13.0f, 87.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, headerH - 2.0f) }, 6.0f, 1.0f);

    // The matrix rows sit on a backdrop of their own; the LFO and Wander panels paint theirs.
    if (modulationSubPage == 2)
    {
        const float gap = juce::jmin (H - headerH, 5.0f);
        const juce::Rectangle<float> body (12.0f, 86.0f + headerH + gap, W, H - headerH - gap);
        g.setColour (juce::Colour (0xff141416));
        g.fillRoundedRectangle (body, 7.0f);
        drawPerspectiveFloor (g, { 14.0f, body.getY() + 2.0f, juce::jmax (0.0f, W - 4.0f), juce::jmax (0.0f, body.getHeight() - 4.0f) },
                              0.245f, 0.16f);
        g.setColour (Palette::muted.withAlpha ((juce::uint8) 112));
        g.drawRoundedRectangle ({ 13.0f, body.getY() + 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, body.getHeight() - 2.0f) },
                                7.0f, 1.0f);
    }
}
