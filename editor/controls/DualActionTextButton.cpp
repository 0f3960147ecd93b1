/*
 * Hands a right press to onRightClick as soon as it lands and leaves the rest to TextButton.
 * mouseDown and mouseUp share rightPress, so a change to one must suit the other.
 */
#include "DualActionTextButton.h"

BrimvaleAudioProcessorEditor::DualActionTextButton::DualActionTextButton (const juce::String& buttonText) : juce::TextButton (buttonText) {}

void BrimvaleAudioProcessorEditor::DualActionTextButton::mouseDown (const juce::MouseEvent& e)
{
    if (rightPress.begin (e, onRightClick))
        onRightClick();
    else
        TextButton::mouseDown (e);
}

void BrimvaleAudioProcessorEditor::DualActionTextButton::mouseUp (const juce::MouseEvent& e)
{
    if (! rightPress.end (e))
        TextButton::mouseUp (e);
}
