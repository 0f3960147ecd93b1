#include "ChoiceKnobControl.h"

BrimvaleAudioProcessorEditor::ChoiceKnobControl::ChoiceKnobControl (BrimvaleAudioProcessor& p, const juce::String& id,
                                                                    const juce::String& captionText, juce::StringArray names)
    : audioProcessor (p), parameterId (id), choices (std::move (names))
{
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (slider);
    addAndMakeVisible (caption);
    addAndMakeVisible (valueLabel);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), parameterId, slider);
}

BrimvaleAudioProcessorEditor::ChoiceKnobControl::~ChoiceKnobControl() = default;
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::setHelpText (const juce::String& text) { helpText = text; }
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::enableWavePreview (bool am) { wavePreviewEnabled = true; isAmStage = am; }
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::refreshValueText() {}
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::updateTooltip() {}
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::setMidiLearnHandler (std::function<void()> handler)
{
    midiLearnEnabled = true;
    slider.onRightClick = std::move (handler);
}
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::paintOverChildren (juce::Graphics&) {}
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::resized() {}
int BrimvaleAudioProcessorEditor::ChoiceKnobControl::currentIndex() const { return 0; }
void BrimvaleAudioProcessorEditor::ChoiceKnobControl::applyTypedChoice() {}
