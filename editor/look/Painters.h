#pragma once

#include <juce_graphics/juce_graphics.h>

// Background painters shared by the editor, its cards, panels, displays and overlays.

/** A grid of 1-pixel lines over the area, the first of each direction on its left or top edge.
    A spacing of 0 or less draws nothing. */
void drawGrid (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float alpha, float spacing);

/** How an overlay's panel is drawn over the window; the overlays differ only in these numbers. */
struct OverlayPanelStyle
{
    juce::uint8 scrimAlpha;   // of the black laid over the whole window
    float cornerRadius;
    float gridAlpha;
    float gridSpacing;
    juce::uint8 outlineAlpha; // of the accent outline
    float outlineWidth;
};

/** Darkens the whole clip area, then draws the rounded panel with its grid and accent outline. */
void drawOverlayPanel (juce::Graphics& g, juce::Rectangle<float> panel, const OverlayPanelStyle& style);

/** A receding floor: horizontal lines crowding towards a horizon near the top and lines
    converging on it, more opaque towards the bottom and the sides. */
void drawPerspectiveFloor (juce::Graphics& g, juce::Rectangle<float> area, float opacity, float minimumFraction);

/** The picture of an effect waveform that the wave previews draw, -1..1, for a phase that
    wraps to its fractional part. Indices below 0 draw the sine, above 10 the smooth random. */
float waveformPreviewValue (int waveIndex, float phase);
