#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The layout both knob kinds share: caption (17), dial, a 2 px gap and the readout (20),
    centred as one block in the control. */
inline void layOutKnob (int width, int height, juce::Component& caption, juce::Component& dial, juce::Component& readout)
{
    const int size = juce::jmax (20, juce::jmin (height - 42, width - 8, 118));
    const int top = height / 2 - (size + 39) / 2;
    const int readoutWidth = juce::jmin (width - 8, 92);

    caption.setBounds (0, top, width, 17);
    dial.setBounds (width / 2 - size / 2, top + 17, size, size);
    readout.setBounds (width / 2 - readoutWidth / 2, top + size + 19, readoutWidth, 20);
}
