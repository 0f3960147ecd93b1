#include "AboutOverlay.h"

BrimvaleAudioProcessorEditor::AboutOverlay::AboutOverlay() { setVisible (false); }
juce::String BrimvaleAudioProcessorEditor::AboutOverlay::getAboutText() { return {}; }
void BrimvaleAudioProcessorEditor::AboutOverlay::resized() {}
void BrimvaleAudioProcessorEditor::AboutOverlay::paint (juce::Graphics&) {}
