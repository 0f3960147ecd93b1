#include "ModPanel.h"

BrimvaleAudioProcessorEditor::ModPanel::ModPanel (juce::String t, juce::String k, int index)
    : title (std::move (t)), kind (std::move (k)), panelIndex (index)
{
}

void BrimvaleAudioProcessorEditor::ModPanel::mouseDown (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::ModPanel::mouseDrag (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::ModPanel::paint (juce::Graphics&) {}
void BrimvaleAudioProcessorEditor::ModPanel::paintOverChildren (juce::Graphics&) {}
bool BrimvaleAudioProcessorEditor::ModPanel::isInterestedInDragSource (const SourceDetails&) { return false; }
void BrimvaleAudioProcessorEditor::ModPanel::itemDragEnter (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::ModPanel::itemDragExit (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::ModPanel::itemDropped (const SourceDetails&) {}
int BrimvaleAudioProcessorEditor::ModPanel::droppedPanelIndex (const SourceDetails&) const { return -1; }
int BrimvaleAudioProcessorEditor::ModPanel::droppedSourceIndex (const SourceDetails&) const { return -1; }
