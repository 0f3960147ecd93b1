#include "RightClickLabel.h"

void BrimvaleAudioProcessorEditor::RightClickLabel::mouseDown (const juce::MouseEvent& e)
{
    // Every other press is dropped: the label never edits or drags.
    if (e.mods.isRightButtonDown() && onRightClick != nullptr)
        onRightClick();
}
