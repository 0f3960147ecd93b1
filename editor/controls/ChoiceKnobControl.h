#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RoundSlider.h"

// A knob stepping through a choice parameter's names (the stages' WAVEFORM selectors); its
// tooltip can be a drawn preview of the current waveform.
class BrimvaleAudioProcessorEditor::ChoiceKnobControl : public juce::Component,
                                                        public juce::TooltipClient
{
public:
    ChoiceKnobControl (BrimvaleAudioProcessor& processor, const juce::String& parameterId, const juce::String& caption,
                       juce::StringArray choices);
    ~ChoiceKnobControl() override;

    void setHelpText (const juce::String& text);
    /** Shows the waveform preview as the tooltip while no help text is set. */
    void enableWavePreview (bool isAmStage);
    void refreshValueText();
    void updateTooltip();
    void setMidiLearnHandler (std::function<void()> handler);

    /** The slider's tooltip (help text or preview), for hovers over the caption, which lets the
        mouse through to the control itself. */
    juce::String getTooltip() override { return slider.getTooltip(); }

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    BrimvaleAudioProcessor& audioProcessor;

public:
    const juce::String parameterId;
    bool midiLearnEnabled = false;
    const juce::StringArray choices;

private:
    juce::String helpText;
    bool wavePreviewEnabled = false;
    bool isAmStage = false;

public:
    RoundSlider slider;
    juce::Label caption;
    juce::Label valueLabel;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    int currentIndex() const;
    void applyTypedChoice();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceKnobControl)
};
