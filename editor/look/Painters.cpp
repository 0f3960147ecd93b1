/*
 * Paints the shared backgrounds straight into the caller's graphics context and computes the curve
 * values for the wave previews. The panel painter calls the grid painter for its inside, while the
 * floor is drawn on its own. The grid and the floor narrow the clip to their area and restore the
 * context on return; the panel fills whatever clip it is given and leaves its last colour set.
 * Nothing is remembered between calls.
 */
#include "Painters.h"
#include "Palette.h"

#include <cmath>

void drawGrid (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float alpha, float spacing)
{
    // Written as a negated comparison so that NaN is turned away too. A zero step would never move
    // the loops below past the far edge.
    if (! (spacing > 0.0f))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.toNearestInt());
    g.setColour (colour.withAlpha (alpha));

    // Steps are multiplied out rather than summed, so long grids do not drift off the pixel raster.
    if (area.getY() < area.getBottom())
        for (int i = 0;; ++i)
        {
            // With a left edge of 10, a width of 50 and a spacing of 24, lines fall at 10, 34 and
            // 58; the next, 82, lies past 60 and ends the loop.
            const float x = area.getX() + spacing * (float) i;

            if (x > area.getRight())
                break;

            g.drawVerticalLine ((int) std::round (x), area.getY(), area.getBottom());
        }

    if (area.getX() < area.getRight())
        for (int i = 0;; ++i)
        {
            const float y = area.getY() + spacing * (float) i;

            if (y > area.getBottom())
                break;

            g.drawHorizontalLine ((int) std::round (y), area.getX(), area.getRight());
        }
}

void drawOverlayPanel (juce::Graphics& g, juce::Rectangle<float> panel, const OverlayPanelStyle& style)
{
    // The shading has to come first, or it would darken the panel as well.
    g.fillAll (Palette::black.withAlpha (style.scrimAlpha));

    g.setColour (juce::Colour (0xff171719));
    g.fillRoundedRectangle (panel, style.cornerRadius);

    // The grid is inset by 2 pixels on each side, and a panel narrower than that gives a zero
    // width instead of a negative one.
    drawGrid (g, { panel.getX() + 2.0f, panel.getY() + 2.0f, juce::jmax (0.0f, panel.getWidth() - 4.0f), juce::jmax (0.0f, panel.getHeight() - 4.0f) },
              Palette::muted, style.gridAlpha, style.gridSpacing);

    g.setColour (Palette::accent.withAlpha (style.outlineAlpha));
    g.drawRoundedRectangle ({ panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (0.0f, panel.getWidth() - 1.0f), juce::jmax (0.0f, panel.getHeight() - 1.0f) },
                            style.cornerRadius, style.outlineWidth);
}

void drawPerspectiveFloor (juce::Graphics& g, juce::Rectangle<float> area, float opacity, float minimumFraction)
{
    if (area.getWidth() < 4.0f || area.getHeight() < 4.0f)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.toNearestInt());

    const float horizon = area.getY() + 0.08f * area.getHeight();
    const float bottom = area.getBottom();
    const float span = bottom - horizon;
    const float centreX = area.getCentreX();

    for (int i = 0; i <= 12; ++i)
    {
        const float t = (float) i / 12.0f;
        // Squaring t crowds the lines at the horizon: the first gap is 1/144 of the span, the last
        // 23/144.
        const float y = horizon + span * t * t;
        g.setColour (Palette::muted.withAlpha ((minimumFraction + (1.0f - minimumFraction) * t) * opacity));
        g.drawHorizontalLine ((int) std::round (y), area.getX(), area.getRight());
    }

    for (int j = -10; j <= 10; ++j)
    {
        // The outermost lines end 0.56 of the width from the centre, just outside the area, where
        // the clip cuts them. At the horizon the same offset shrinks to 0.055 of itself.
        const float offset = 0.56f * area.getWidth() * (float) j / 10.0f;
        const float fraction = (float) std::abs (j) / 10.0f;
        g.setColour (Palette::muted.withAlpha ((minimumFraction + (1.0f - minimumFraction) * fraction) * opacity));
        g.drawLine (centreX + 0.055f * offset, horizon, centreX + offset, bottom, 1.0f);
    }
}

float waveformPreviewValue (int waveIndex, float phase)
{
    // Fixed steps, so the two random shapes look the same in every preview.
    static constexpr float holdTable[8] { -0.72f, 0.48f, -0.18f, 0.86f, 0.16f, -0.9f, 0.58f, -0.34f };
    static constexpr float smoothTable[9] { -0.68f, 0.42f, -0.1f, 0.78f, 0.12f, -0.8f, 0.52f, -0.28f, -0.68f };

    if (! std::isfinite (phase))
        phase = 0.0f;

    // Subtracting the floor also wraps negative phases, so -0.25 becomes 0.75. A tiny negative
    // phase can round to exactly 1, which is why the step index is limited to 7.
    const float p = phase - std::floor (phase);
    const float s = std::sin (juce::MathConstants<float>::twoPi * p);
    const auto step = [p] { return juce::jlimit (0, 7, (int) std::trunc (8.0f * p)); };

    switch (juce::jlimit (0, 10, waveIndex))
    {
        case 0:  return s;
        case 1:  return 1.0f - 4.0f * std::abs (p - 0.5f);
        case 2:  return 2.0f * p - 1.0f;
        case 3:  return p < 0.5f ? 1.0f : -1.0f;
        case 4:  return 1.0f - 2.0f * p;
        case 5:  return p < 0.25f ? 1.0f : -1.0f;
        case 6:  return 2.0f * juce::jmax (s, 0.0f) - 1.0f;
        case 7:  return 2.0f * std::abs (s) - 1.0f;
        // Dividing by the curve's end value makes it run from -1 to 1; halfway through the cycle
        // it has only reached about -0.76.
        case 8:  return 2.0f * (std::exp (4.0f * p) - 1.0f) / (std::exp (4.0f) - 1.0f) - 1.0f;
        case 9:  return holdTable[step()];
        default:
        {
            const int k = step();
            const float f = 8.0f * p - (float) k;
            // Half a cosine eases from one table entry to the next, and the ninth entry repeats
            // the first so that the cycle joins up. At p = 0.0625, k is 0 and f is 0.5, giving
            // -0.13, midway between -0.68 and 0.42.
            return smoothTable[k] + (smoothTable[k + 1] - smoothTable[k]) * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * f));
        }
    }
}
