#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A matrix row's signed depth: a horizontal slider with its amount in a box on the right. The
// box keeps the amount when the typed text is no number, always follows the slider's tooltip,
// and is made wide enough for the amount's longest text.
class BrimvaleAudioProcessorEditor::MatrixDepthSlider : public juce::Slider
{
public:
    MatrixDepthSlider();

    /** Widens the box to the longer of the texts at the two ends of the range, in the box's own
        font; called once the attachment has given the slider its range and value texts. */
    void fitTextBoxToRange();

    /** The slider's tooltip and its box's: the framework copies it into the box only when it
        makes the box. */
    void setTooltip (const juce::String& newTooltip) override;

    /** A number at the start of the text, read as the framework reads it; any other text keeps
        the current amount (the framework's reader would make it 0). */
    double getValueFromText (const juce::String& text) override;

private:
    juce::Label* textBox() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixDepthSlider)
};
