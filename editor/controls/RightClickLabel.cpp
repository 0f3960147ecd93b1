#include "RightClickLabel.h"

void BrimvaleAudioProcessorEditor::RightClickLabel::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick != nullptr)
        onRightClick();
}
