#include "MidiLearnBadge.h"

void drawMidiLearnBadge (juce::Graphics&, juce::Rectangle<int>, BrimvaleAudioProcessor&, const juce::String&) {}
juce::String describeMidiController (int, int) { return {}; }
