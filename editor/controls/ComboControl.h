#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A captioned combo box bound to a choice parameter, listing the choices in their own order
// or, when a display order is given, in that order.
class BrimvaleAudioProcessorEditor::ComboControl : public juce::Component,
                                                   public juce::TooltipClient
{
public:
    ComboControl (BrimvaleAudioProcessor& processor, const juce::String& parameterId, const juce::String& caption,
                  const juce::StringArray& choices, const std::vector<int>& displayOrder);
    ~ComboControl() override;

    void setHelpText (const juce::String& text);
    /** The box's tooltip: the caption lets the mouse through to the control itself, so a hover
        over the caption shows what a hover over the box shows. */
    juce::String getTooltip() override { return combo.getTooltip(); }
    void resized() override;

    juce::Label caption;
    juce::ComboBox combo;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> plainAttachment;
    std::unique_ptr<OrderedChoiceAttachment> orderedAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboControl)
};
