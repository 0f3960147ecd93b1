#include "MatrixCombo.h"

BrimvaleAudioProcessorEditor::MatrixCombo::MatrixCombo() : juce::ComboBox (juce::String()) {}
void BrimvaleAudioProcessorEditor::MatrixCombo::paintOverChildren (juce::Graphics&) {}
void BrimvaleAudioProcessorEditor::MatrixCombo::showPopup() { ComboBox::showPopup(); }
bool BrimvaleAudioProcessorEditor::MatrixCombo::isInterestedInDragSource (const SourceDetails&) { return false; }
void BrimvaleAudioProcessorEditor::MatrixCombo::itemDragEnter (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::MatrixCombo::itemDragExit (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::MatrixCombo::itemDropped (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::MatrixCombo::applyMenuResult (int) {}
