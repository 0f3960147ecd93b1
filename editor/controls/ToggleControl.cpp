#include "ToggleControl.h"

BrimvaleAudioProcessorEditor::ToggleControl::ToggleControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& caption)
    : captionText (caption)
{
    button.setButtonText (caption);
    addAndMakeVisible (button);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.getValueTreeState(), id, button);
}

BrimvaleAudioProcessorEditor::ToggleControl::~ToggleControl() = default;
void BrimvaleAudioProcessorEditor::ToggleControl::setHelpText (const juce::String& text) { button.setTooltip (text); }
void BrimvaleAudioProcessorEditor::ToggleControl::resized() { button.setBounds (getLocalBounds()); }
