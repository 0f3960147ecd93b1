#include "MatrixDepthSlider.h"

#include "../look/Palette.h"

BrimvaleAudioProcessorEditor::MatrixDepthSlider::MatrixDepthSlider()
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight)
{
    setTextValueSuffix (" %");
    setTextBoxStyle (juce::Slider::TextBoxRight, false, 48, 20);
    setColour (juce::Slider::trackColourId, Palette::accent.withAlpha (0.7f));
    setColour (juce::Slider::thumbColourId, Palette::accent);
}

void BrimvaleAudioProcessorEditor::MatrixDepthSlider::setTooltip (const juce::String& newTooltip)
{
    juce::Slider::setTooltip (newTooltip);

    if (auto* box = textBox())
        box->setTooltip (newTooltip);
}

juce::Label* BrimvaleAudioProcessorEditor::MatrixDepthSlider::textBox() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}
