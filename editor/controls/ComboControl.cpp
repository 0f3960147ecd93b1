/*
 * Pairs a caption with a combo box and binds the box to a parameter through one of two
 * attachments, chosen once in the constructor by whether a display order was given. The other
 * pointer stays null for the control's whole life.
 */
#include "ComboControl.h"
#include "LabelStyles.h"
#include "OrderedChoiceAttachment.h"

BrimvaleAudioProcessorEditor::ComboControl::ComboControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& captionText,
                                                          const juce::StringArray& choices, const std::vector<int>& displayOrder)
{
    styleCaptionLabel (caption, 10.5f, juce::Justification::centred);
    caption.setText (captionText, juce::dontSendNotification);
    combo.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (caption);
    addAndMakeVisible (combo);

    if (displayOrder.empty())
    {
        // The items go in before the attachment, which selects one of them as soon as it is
        // created.
        combo.addItemList (choices, 1);
        plainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (p.getValueTreeState(), id, combo);
    }
    else
    {
        orderedAttachment = std::make_unique<OrderedChoiceAttachment> (p.getValueTreeState(), id, combo, choices, displayOrder);
    }
}

BrimvaleAudioProcessorEditor::ComboControl::~ComboControl()
{
    // Both let go of the box while it still exists; resetting the null one does nothing.
    orderedAttachment.reset();
    plainAttachment.reset();
}

void BrimvaleAudioProcessorEditor::ComboControl::setHelpText (const juce::String& text)
{
    combo.setTooltip (text);
    caption.setTooltip (text);
}

void BrimvaleAudioProcessorEditor::ComboControl::resized()
{
    const int w = getWidth(), h = getHeight();
    const int captionHeight = juce::jmin (h, 16);
    const int boxHeight = juce::jmin (25, juce::jmax (20, h - captionHeight - 6));
    const int boxWidth = juce::jmax (40, w - 12);

    caption.setBounds (0, 0, w, captionHeight);
    // Centres the box below the caption. At 100 by 60 the caption takes 16, the box is 88 by 25,
    // and it lands at x 6, y 26.
    combo.setBounds (w / 2 - boxWidth / 2, captionHeight + (h - captionHeight) / 2 - boxHeight / 2, boxWidth, boxHeight);
}
