#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// The rotary knob itself: a circular hit area, a hover repaint for the halo, and a hook that
// takes right-button presses (MIDI learn) before the framework sees them.
class BrimvaleAudioProcessorEditor::RoundSlider : public juce::Slider
{
public:
    RoundSlider();

    /** Called on a right-button press; while set, the press never moves the knob. */
    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

private:
    bool rightPressTaken = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundSlider)
};
