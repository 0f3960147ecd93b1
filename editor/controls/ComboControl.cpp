#include "ComboControl.h"
#include "OrderedChoiceAttachment.h"

BrimvaleAudioProcessorEditor::ComboControl::ComboControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& captionText,
                                                          const juce::StringArray& choices, const std::vector<int>&)
{
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (caption);
    addAndMakeVisible (combo);
    combo.addItemList (choices, 1);
    plainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (p.getValueTreeState(), id, combo);
}

BrimvaleAudioProcessorEditor::ComboControl::~ComboControl() = default;
void BrimvaleAudioProcessorEditor::ComboControl::setHelpText (const juce::String& text) { combo.setTooltip (text); }
void BrimvaleAudioProcessorEditor::ComboControl::resized() { combo.setBounds (getLocalBounds()); }
