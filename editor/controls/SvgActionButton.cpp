#include "SvgActionButton.h"
#include "SvgIcon.h"

BrimvaleAudioProcessorEditor::SvgActionButton::SvgActionButton (const void* data, int size) : juce::Button ("UndoRedo"), icon (createSvgIcon (data, size)) {}
void BrimvaleAudioProcessorEditor::SvgActionButton::setAlternateIcon (const void* data, int size) { alternateIcon = createSvgIcon (data, size); }
void BrimvaleAudioProcessorEditor::SvgActionButton::mouseDown (const juce::MouseEvent& e) { Button::mouseDown (e); }
void BrimvaleAudioProcessorEditor::SvgActionButton::mouseUp (const juce::MouseEvent& e) { Button::mouseUp (e); }
void BrimvaleAudioProcessorEditor::SvgActionButton::paintButton (juce::Graphics&, bool, bool) {}
