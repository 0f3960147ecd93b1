#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RightClickPress.h"

// A toggle with a second action on the right button (the matrix rows' enable switches).
class BrimvaleAudioProcessorEditor::RightClickToggle : public juce::ToggleButton
{
public:
    RightClickToggle() = default;

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    RightClickPress rightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightClickToggle)
};
