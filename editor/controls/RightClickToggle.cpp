#include "RightClickToggle.h"

void BrimvaleAudioProcessorEditor::RightClickToggle::mouseDown (const juce::MouseEvent& e) { ToggleButton::mouseDown (e); }
void BrimvaleAudioProcessorEditor::RightClickToggle::mouseUp (const juce::MouseEvent& e) { ToggleButton::mouseUp (e); }
