#include "EditorParts.h"

// Building the LFO and Wander panels' controls and the matrix rows.

void BrimvaleAudioProcessorEditor::createLfoPanel (int) {}
void BrimvaleAudioProcessorEditor::createWanderPanel (int) {}
void BrimvaleAudioProcessorEditor::createMatrixRow (int, const juce::StringArray&, const juce::StringArray&) {}
