#include "TextConversions.h"

juce::String unitSuffixForParameter (const juce::String&) { return {}; }
bool parseNumber (const juce::String&, double&) { return false; }
bool parseFrequencyText (const juce::String&, double&) { return false; }
juce::String frequencyToNoteName (double) { return "--"; }
