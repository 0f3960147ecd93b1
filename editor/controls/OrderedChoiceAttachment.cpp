#include "OrderedChoiceAttachment.h"

BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::OrderedChoiceAttachment (juce::AudioProcessorValueTreeState&, const juce::String&,
                                                                                juce::ComboBox& box, const juce::StringArray&, const std::vector<int>&)
    : combo (box)
{
}

BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::~OrderedChoiceAttachment() = default;
void BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::comboBoxChanged (juce::ComboBox*) {}
void BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::parameterChanged (float) {}
