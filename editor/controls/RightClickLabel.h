#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A label that only reacts to the right button (the hotspot over the logo); it never edits.
class BrimvaleAudioProcessorEditor::RightClickLabel : public juce::Label
{
public:
    RightClickLabel() = default;

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightClickLabel)
};
