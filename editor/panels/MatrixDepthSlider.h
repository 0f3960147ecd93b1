#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A matrix row's signed depth: a horizontal slider with its amount in a box on the right. The
// box always follows the slider's tooltip.
class BrimvaleAudioProcessorEditor::MatrixDepthSlider : public juce::Slider
{
public:
    MatrixDepthSlider();

    /** The slider's tooltip and its box's: the framework copies it into the box only when it
        makes the box. */
    void setTooltip (const juce::String& newTooltip) override;

private:
    juce::Label* textBox() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixDepthSlider)
};
