/*
 * Ties one toggle button to a parameter through a ButtonAttachment and centres it in the control.
 */
#include "ToggleControl.h"

BrimvaleAudioProcessorEditor::ToggleControl::ToggleControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& caption)
    : captionText (caption)
{
    button.setButtonText (caption);
    addAndMakeVisible (button);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.getValueTreeState(), id, button);
}

BrimvaleAudioProcessorEditor::ToggleControl::~ToggleControl()
{
    // The attachment listens to the button, so it goes first.
    attachment.reset();
}

void BrimvaleAudioProcessorEditor::ToggleControl::setHelpText (const juce::String& text)
{
    button.setTooltip (text);
}

void BrimvaleAudioProcessorEditor::ToggleControl::resized()
{
    // Wide enough for the caption beside the tick, centred in the control.
    const int w = getWidth(), h = getHeight();
    const int buttonHeight = juce::jlimit (22, 28, h - 10);
    // The width grows by 8 px per character between fixed limits: a four-letter caption gives 67
    // px. The control's width less 8 px has the last word.
    const int buttonWidth = juce::jmin (w - 8, juce::jlimit (58, 104, 8 * captionText.length() + 35));
    button.setBounds (w / 2 - buttonWidth / 2, h / 2 - buttonHeight / 2, buttonWidth, buttonHeight);
}
