#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A toggle bound to a bool parameter (the LFO and Wander SYNC, UNI and RETRIG switches).
class BrimvaleAudioProcessorEditor::ToggleControl : public juce::Component
{
public:
    ToggleControl (BrimvaleAudioProcessor& processor, const juce::String& parameterId, const juce::String& caption);
    ~ToggleControl() override;

    void setHelpText (const juce::String& text);
    void resized() override;

private:
    const juce::String captionText;

public:
    juce::ToggleButton button;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleControl)
};
