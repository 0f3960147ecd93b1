#include "MatrixDepthSlider.h"

#include "../controls/TextConversions.h"
#include "../look/Palette.h"

#include <cmath>

BrimvaleAudioProcessorEditor::MatrixDepthSlider::MatrixDepthSlider()
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight)
{
    setTextValueSuffix (" %");
    setTextBoxStyle (juce::Slider::TextBoxRight, false, 48, 20);
    setColour (juce::Slider::trackColourId, Palette::accent.withAlpha (0.7f));
    setColour (juce::Slider::thumbColourId, Palette::accent);
}

void BrimvaleAudioProcessorEditor::MatrixDepthSlider::fitTextBoxToRange()
{
    auto* box = textBox();

    if (box == nullptr)
        return;

    const auto font = box->getFont();
    const float widest = juce::jmax (font.getStringWidthFloat (getTextFromValue (getMinimum())),
                                     font.getStringWidthFloat (getTextFromValue (getMaximum())));

    // The box's text borders, and a pixel either side so that rounding never squashes the text.
    const int width = (int) std::ceil (widest) + box->getBorderSize().getLeftAndRight() + 2;
    setTextBoxStyle (getTextBoxPosition(), ! isTextBoxEditable(), juce::jmax (48, width), getTextBoxHeight());
}

void BrimvaleAudioProcessorEditor::MatrixDepthSlider::setTooltip (const juce::String& newTooltip)
{
    juce::Slider::setTooltip (newTooltip);

    if (auto* box = textBox())
        box->setTooltip (newTooltip);
}

double BrimvaleAudioProcessorEditor::MatrixDepthSlider::getValueFromText (const juce::String& text)
{
    double typed = 0.0;

    if (! parseNumber (text, typed))
        return getValue();

    return juce::Slider::getValueFromText (text);
}

juce::Label* BrimvaleAudioProcessorEditor::MatrixDepthSlider::textBox() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}
