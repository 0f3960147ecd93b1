/*
 * Translates between combo item IDs and choice indices in both directions. A parameter change
 * selects an item under the ignoreCallbacks guard, and a user's selection is written back as one
 * complete gesture.
 */
#include "OrderedChoiceAttachment.h"

BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::OrderedChoiceAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                                                                juce::ComboBox& box, const juce::StringArray& choices,
                                                                                const std::vector<int>& displayOrder)
    : combo (box)
{
    combo.clear (juce::dontSendNotification);

    // The item ID carries the choice index, wherever the item sits in the list.
    for (const int index : displayOrder)
        if (juce::isPositiveAndBelow (index, choices.size()) && choices[index].isNotEmpty())
            combo.addItem (choices[index], index + 1);

    // With an unknown parameter ID the attachment stays null: the list is still filled, but
    // selections go nowhere.
    if (auto* parameter = state.getParameter (parameterId))
        attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value) { parameterChanged (value); }, state.undoManager);

    combo.addListener (this);

    if (attachment != nullptr)
        attachment->sendInitialUpdate();
}

BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::~OrderedChoiceAttachment()
{
    combo.removeListener (this);
    attachment.reset();
}

void BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::parameterChanged (float newChoiceIndex)
{
    // The selection follows the parameter without writing it back.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // The notification has to be synchronous, so that comboBoxChanged runs while the guard is
    // still set. A value of 2 selects item ID 3.
    combo.setSelectedId (juce::roundToInt (newChoiceIndex) + 1, juce::sendNotificationSync);
}

void BrimvaleAudioProcessorEditor::OrderedChoiceAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks || attachment == nullptr)
        return;

    // ID 0 means that nothing is selected, so it must not be turned into choice -1.
    if (const int id = combo.getSelectedId(); id > 0)
        attachment->setValueAsCompleteGesture ((float) (id - 1));
}
