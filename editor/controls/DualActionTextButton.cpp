#include "DualActionTextButton.h"

BrimvaleAudioProcessorEditor::DualActionTextButton::DualActionTextButton (const juce::String& text) : juce::TextButton (text) {}
void BrimvaleAudioProcessorEditor::DualActionTextButton::mouseDown (const juce::MouseEvent& e) { TextButton::mouseDown (e); }
void BrimvaleAudioProcessorEditor::DualActionTextButton::mouseUp (const juce::MouseEvent& e) { TextButton::mouseUp (e); }
