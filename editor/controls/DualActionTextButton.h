#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RightClickPress.h"

// A text button with a second action on the right button (LOAD, the sub-page buttons).
class BrimvaleAudioProcessorEditor::DualActionTextButton : public juce::TextButton
{
public:
    explicit DualActionTextButton (const juce::String& buttonText);

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    RightClickPress rightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualActionTextButton)
};
