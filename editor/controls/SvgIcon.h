#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An icon from embedded SVG data, its black and its 0xff1c274c drawn in the accent colour;
    null when the data is not a drawable. */
std::unique_ptr<juce::Drawable> createSvgIcon (const void* data, int size);
