#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// Binds a combo box to a choice parameter whose list shows the choices in an order of its own:
// the item for choice index k has item ID k + 1, wherever it sits in the list.
class BrimvaleAudioProcessorEditor::OrderedChoiceAttachment : private juce::ComboBox::Listener
{
public:
    OrderedChoiceAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             juce::ComboBox& combo, const juce::StringArray& choices,
                             const std::vector<int>& displayOrder);
    ~OrderedChoiceAttachment() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void parameterChanged (float newChoiceIndex);

    juce::ComboBox& combo;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrderedChoiceAttachment)
};
