#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Caption text: plain font, palette text colour; clicks fall through to what lies beneath. */
void styleCaptionLabel (juce::Label& label, float fontHeight, juce::Justification justification);

/** An editable value readout: dark box, muted outline, centred text, edited on a click. */
void styleValueLabel (juce::Label& label);
