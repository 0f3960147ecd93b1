#pragma once

#include "../look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The face the two icon buttons paint: a dark rounded square with an accent outline that
    brightens under the mouse and darkens while pressed, the icon centred inside `inset`. */
inline void paintIconButtonFace (juce::Graphics& g, juce::Component& button, juce::Drawable* icon, int inset,
                                 bool highlighted, bool down)
{
    const int w = button.getWidth(), h = button.getHeight();
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));

    auto face = highlighted ? juce::Colour (0xff2e2e32) : juce::Colour (0xff202024);

    if (down)
        face = face.darker (0.13f);

    g.setColour (face);
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (Palette::accent.withAlpha (highlighted ? 0.92f : 0.58f));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    if (icon == nullptr)
        return;

    const juce::Rectangle<float> area ((float) (inset + 1), (float) (inset + 1),
                                       (float) juce::jmax (0, w - 2 * (inset + 1)), (float) juce::jmax (0, h - 2 * (inset + 1)));
    icon->drawWithin (g, area, juce::RectanglePlacement::centred, highlighted ? 1.0f : 0.88f);
}
