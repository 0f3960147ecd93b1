/*
 * ToggleButton sees neither a taken right press nor its release, so such a press does not flip the
 * switch itself.
 */
#include "RightClickToggle.h"

void BrimvaleAudioProcessorEditor::RightClickToggle::mouseDown (const juce::MouseEvent& e)
{
    if (rightPress.begin (e, onRightClick))
        onRightClick();
    else
        ToggleButton::mouseDown (e);
}

void BrimvaleAudioProcessorEditor::RightClickToggle::mouseUp (const juce::MouseEvent& e)
{
    if (! rightPress.end (e))
        ToggleButton::mouseUp (e);
}
