#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RightClickPress.h"

// An icon button with a second action on the right button; while the right button is held it
// shows its alternate icon (the undo/redo button: left click undoes, right press redoes).
class BrimvaleAudioProcessorEditor::SvgActionButton : public juce::Button
{
public:
    SvgActionButton (const void* svgData, int svgSize);

    void setAlternateIcon (const void* svgData, int svgSize);

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> alternateIcon;
    RightClickPress rightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgActionButton)
};
