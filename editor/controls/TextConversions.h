#pragma once

#include <juce_core/juce_core.h>

// What the knob readouts show and accept.

/** The unit a knob shows after the value of the parameter with this ID (" Hz", " %", " dB", ...). */
juce::String unitSuffixForParameter (const juce::String& parameterId);

/** A finite number at the start of the (trimmed) text; trailing text is ignored. */
bool parseNumber (const juce::String& text, double& value);

/** A frequency typed as a number of Hz or as a note name with optional sharp or flat, octave
    and cents offset ("A4", "C#3", "Eb2", "Bb-1", "A4+25c"). */
bool parseFrequencyText (const juce::String& text, double& hz);

/** The nearest note and the cents offset from it ("A4+0c", "C-1-38c"); "--" for 0 Hz or less. */
juce::String frequencyToNoteName (double hz);
