#include "EditorParts.h"

// The LFO and Wander panels, the matrix rows and their handlers; the source displays.

void BrimvaleAudioProcessorEditor::createLfoPanel (int) {}
void BrimvaleAudioProcessorEditor::createWanderPanel (int) {}
void BrimvaleAudioProcessorEditor::createMatrixRow (int, const juce::StringArray&, const juce::StringArray&) {}
void BrimvaleAudioProcessorEditor::updateSourceDisplays() {}
void BrimvaleAudioProcessorEditor::updateModulationPanels() {}
