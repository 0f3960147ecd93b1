#include "SourceWaveDisplay.h"

BrimvaleAudioProcessorEditor::SourceWaveDisplay::SourceWaveDisplay() {}
void BrimvaleAudioProcessorEditor::SourceWaveDisplay::setSource (int index, const juce::String& text) { sourceIndex = index; label = text; }
void BrimvaleAudioProcessorEditor::SourceWaveDisplay::pushValue (float) {}
void BrimvaleAudioProcessorEditor::SourceWaveDisplay::mouseDrag (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::SourceWaveDisplay::paint (juce::Graphics&) {}
