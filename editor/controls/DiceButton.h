#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RightClickPress.h"

// The randomise button: a die icon, left click and right press run different randomisations.
class BrimvaleAudioProcessorEditor::DiceButton : public juce::Button
{
public:
    DiceButton (const void* svgData, int svgSize);

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    RightClickPress rightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
