#include "RoundSlider.h"

BrimvaleAudioProcessorEditor::RoundSlider::RoundSlider() : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox) {}
void BrimvaleAudioProcessorEditor::RoundSlider::mouseDown (const juce::MouseEvent& e) { Slider::mouseDown (e); }
void BrimvaleAudioProcessorEditor::RoundSlider::mouseDrag (const juce::MouseEvent& e) { Slider::mouseDrag (e); }
void BrimvaleAudioProcessorEditor::RoundSlider::mouseUp (const juce::MouseEvent& e) { Slider::mouseUp (e); }
void BrimvaleAudioProcessorEditor::RoundSlider::mouseEnter (const juce::MouseEvent& e) { Slider::mouseEnter (e); }
void BrimvaleAudioProcessorEditor::RoundSlider::mouseExit (const juce::MouseEvent& e) { Slider::mouseExit (e); }
bool BrimvaleAudioProcessorEditor::RoundSlider::hitTest (int x, int y) { return Slider::hitTest (x, y); }
