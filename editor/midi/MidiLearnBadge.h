#pragma once

#include "BrimvaleAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The learned-controller badge over a learnable knob's dial ("CC74", "PB"), and while that
    knob's learn is armed a pulsing dashed ring and a "MIDI?" badge. */
void drawMidiLearnBadge (juce::Graphics& g, juce::Rectangle<int> dialBounds, BrimvaleAudioProcessor& processor,
                         const juce::String& parameterId);

/** "Pitch Bend" for controller 128, else "CC " + number; " (ch n)" appended for a channel above 0. */
juce::String describeMidiController (int ccNumber, int channel);
