/*
 * Draws an icon button and splits its presses: one that rightPress accepts runs onRightClick at
 * once, and the rest get normal Button handling.
 */
#include "DiceButton.h"
#include "IconButtonFace.h"
#include "SvgIcon.h"

BrimvaleAudioProcessorEditor::DiceButton::DiceButton (const void* data, int size)
    : juce::Button ("Randomise"), icon (createSvgIcon (data, size))
{
}

void BrimvaleAudioProcessorEditor::DiceButton::mouseDown (const juce::MouseEvent& e)
{
    if (rightPress.begin (e, onRightClick))
        onRightClick();
    else
        Button::mouseDown (e);
}

void BrimvaleAudioProcessorEditor::DiceButton::mouseUp (const juce::MouseEvent& e)
{
    // A press withheld from Button must have its release withheld too.
    if (! rightPress.end (e))
        Button::mouseUp (e);
}

void BrimvaleAudioProcessorEditor::DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintIconButtonFace (g, *this, icon.get(), 9, highlighted, down);
}
