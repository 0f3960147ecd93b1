#include "DiceButton.h"
#include "SvgIcon.h"

BrimvaleAudioProcessorEditor::DiceButton::DiceButton (const void* data, int size) : juce::Button ("Randomise"), icon (createSvgIcon (data, size)) {}
void BrimvaleAudioProcessorEditor::DiceButton::mouseDown (const juce::MouseEvent& e) { Button::mouseDown (e); }
void BrimvaleAudioProcessorEditor::DiceButton::mouseUp (const juce::MouseEvent& e) { Button::mouseUp (e); }
void BrimvaleAudioProcessorEditor::DiceButton::paintButton (juce::Graphics&, bool, bool) {}
