/*
 * Gives captions and value readouts their shared look, so that controls set only text and
 * callbacks themselves. Both functions change just the label passed in and keep no state.
 */
#include "LabelStyles.h"
#include "../look/Palette.h"

void styleCaptionLabel (juce::Label& label, float fontHeight, juce::Justification justification)
{
    label.setColour (juce::Label::textColourId, Palette::text);
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

void styleValueLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, Palette::text);
    label.setColour (juce::Label::textWhenEditingColourId, Palette::text);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff17171b));
    label.setColour (juce::Label::outlineColourId, Palette::muted.withAlpha (0.55f));
    label.setFont (juce::Font (11.5f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (true, false);
    // The last argument keeps typed text when the label loses focus, so clicking elsewhere commits
    // an edit instead of discarding it.
    label.setEditable (true, true, false);
}
