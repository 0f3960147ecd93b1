#include <juce_graphics/juce_graphics.h>

#include "Palette.h"

#include <iostream>

// Draws the Brimvale wordmark: two overlapping rings (the two multipliers) and the name, over a
// modulated trace, in the editor's palette, on a dark ground that matches the header's logo
// backdrop. The header shows it at about a fifth of this size, so every stroke is kept heavy.
// Usage: brimvale-logo <output.png>

namespace
{
constexpr int width = 1243, height = 270;

void drawEmblem (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float d = area.getHeight();
    const float overlap = d * 0.42f;
    const juce::Rectangle<float> first (area.getX(), area.getY(), d, d);
    const auto second = first.translated (d - overlap, 0.0f);

    g.setColour (Palette::accent);
    g.drawEllipse (first.reduced (8.0f), 15.0f);
    g.setColour (Palette::accentBlue);
    g.drawEllipse (second.reduced (8.0f), 15.0f);

    // Where the rings cross, the ring stage's colour lies on top again, so they interlock.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (juce::Rectangle<float> (first.getX(), first.getCentreY(), d, d * 0.5f).toNearestInt());
    g.setColour (Palette::accent);
    g.drawEllipse (first.reduced (8.0f), 15.0f);
}

void drawTrace (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A carrier under a slow envelope: what the two stages do to a signal.
    juce::Path trace;
    const int points = 480;

    for (int i = 0; i <= points; ++i)
    {
        const float t = (float) i / (float) points;
        const float envelope = 0.25f + 0.75f * std::pow (std::sin (juce::MathConstants<float>::pi * t), 2.0f);
        const float value = envelope * std::sin (juce::MathConstants<float>::twoPi * 11.0f * t);
        const juce::Point<float> p (area.getX() + area.getWidth() * t, area.getCentreY() - 0.5f * area.getHeight() * value);

        if (i == 0)
            trace.startNewSubPath (p);
        else
            trace.lineTo (p);
    }

    g.setGradientFill (juce::ColourGradient (Palette::accent.withAlpha (0.85f), area.getX(), 0.0f,
                                             Palette::accentBlue.withAlpha (0.85f), area.getRight(), 0.0f, false));
    g.strokePath (trace, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawName (juce::Graphics& g, juce::Rectangle<float> area)
{
    const juce::String name ("BRIMVALE");
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 100.0f, juce::Font::bold);
    font.setExtraKerningFactor (0.06f);

    // The largest height at which the name fits the area's width.
    font.setHeight (100.0f * area.getWidth() / font.getStringWidthFloat (name));
    font.setHeight (juce::jmin (font.getHeight(), area.getHeight() / 0.74f));

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, name, 0.0f, 0.0f);
    juce::Path text;
    glyphs.createPath (text);

    // Centre the capitals themselves (not the font's line box) in the area.
    const auto bounds = text.getBounds();
    text.applyTransform (juce::AffineTransform::translation (area.getX() - bounds.getX(),
                                                             area.getCentreY() - bounds.getCentreY()));

    g.setGradientFill (juce::ColourGradient (Palette::text, area.getX(), area.getY(),
                                             Palette::accent.interpolatedWith (Palette::text, 0.35f), area.getX(), area.getBottom(), false));
    g.fillPath (text);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: brimvale-logo <output.png>\n";
        return 2;
    }

    juce::Image logo (juce::Image::RGB, width, height, true);

    {
        juce::Graphics g (logo);
        g.fillAll (Palette::black.interpolatedWith (Palette::panel, 0.12f));

        drawEmblem (g, { 44.0f, 46.0f, 178.0f, 178.0f });
        drawName (g, { 372.0f, 40.0f, 826.0f, 150.0f });
        drawTrace (g, { 376.0f, 206.0f, 818.0f, 34.0f });
    }

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (logo, stream))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
