#include "KnobControl.h"

BrimvaleAudioProcessorEditor::KnobControl::KnobControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& captionText,
                                                        const juce::String& suffix, int destination, bool frequency)
    : audioProcessor (p), parameterId (id), unitSuffix (suffix), destinationIndex (destination), isFrequency (frequency)
{
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (slider);
    addAndMakeVisible (caption);
    addAndMakeVisible (valueLabel);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), parameterId, slider);
}

BrimvaleAudioProcessorEditor::KnobControl::~KnobControl() = default;
void BrimvaleAudioProcessorEditor::KnobControl::setHelpText (const juce::String&) {}
void BrimvaleAudioProcessorEditor::KnobControl::setShowNoteNames (bool show) { showNoteNames = show; }
void BrimvaleAudioProcessorEditor::KnobControl::refreshValueText() {}
void BrimvaleAudioProcessorEditor::KnobControl::setMidiLearnHandler (std::function<void()> handler)
{
    midiLearnEnabled = true;
    slider.onRightClick = std::move (handler);
}
void BrimvaleAudioProcessorEditor::KnobControl::paintOverChildren (juce::Graphics&) {}
void BrimvaleAudioProcessorEditor::KnobControl::resized() {}
juce::String BrimvaleAudioProcessorEditor::KnobControl::readoutText() const { return {}; }
bool BrimvaleAudioProcessorEditor::KnobControl::currentModulation (float&, float&) const { return false; }
void BrimvaleAudioProcessorEditor::KnobControl::applyTypedText() {}
