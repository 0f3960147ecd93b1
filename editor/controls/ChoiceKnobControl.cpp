/*
 * A slider holds the index of a choice and a label shows that choice's name. Turning the slider
 * reaches the parameter through the attachment; typing in the label goes through applyTypedChoice,
 * which finds an index and moves the slider, so both routes end in the same place. Nothing here
 * makes the label follow the slider by itself: refreshValueText has to be called, as the
 * constructor does once and the owner must do afterwards.
 */
#include "ChoiceKnobControl.h"
#include "KnobLayout.h"
#include "LabelStyles.h"
#include "../look/WavePreviewTooltip.h"
#include "../midi/MidiLearnBadge.h"

#include <cmath>
#include <cstdlib>

namespace
{
/** strtod over the text: true with a finite value when it reads at least one character. */
bool readsAsNumber (const juce::String& text, double& value)
{
    const char* start = text.toRawUTF8();
    char* end = nullptr;
    // Reading stops at the first character that does not fit, so "12 Hz" gives 12. Text such as
    // "abc" leaves end at start and is refused, as are "inf" and "nan" by the finite test.
    value = std::strtod (start, &end);
    return end != start && std::isfinite (value);
}
} // namespace

BrimvaleAudioProcessorEditor::ChoiceKnobControl::ChoiceKnobControl (BrimvaleAudioProcessor& p, const juce::String& id,
                                                                    const juce::String& captionText, juce::StringArray names)
    : audioProcessor (p), parameterId (id), choices (std::move (names))
{
    // One step per name: 8 names give 0 to 7. The jmax turns an empty list into 0 to 0 instead of
    // 0 to -1.
    slider.setRange (0.0, (double) juce::jmax (0, choices.size() - 1), 1.0);

    styleCaptionLabel (caption, 11.5f, juce::Justification::centred);
    caption.setText (captionText, juce::dontSendNotification);

    styleValueLabel (valueLabel);
    // Runs for the user's edits only, since the setText call in refreshValueText sends no
    // notification and so cannot loop back.
    valueLabel.onTextChange = [this] { applyTypedChoice(); };

    addAndMakeVisible (slider);
    addAndMakeVisible (caption);
    addAndMakeVisible (valueLabel);

    // Creating the attachment moves the slider to the parameter's value, so the first
    // refreshValueText must come after it.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), parameterId, slider);

    refreshValueText();
}

BrimvaleAudioProcessorEditor::ChoiceKnobControl::~ChoiceKnobControl()
{
    // Detaches while the slider still exists, as the attachment unregisters from it.
    attachment.reset();
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::setHelpText (const juce::String& text)
{
    helpText = text;
    updateTooltip();
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::enableWavePreview (bool amStage)
{
    wavePreviewEnabled = true;
    isAmStage = amStage;
    valueLabel.setFont (juce::Font (9.5f, juce::Font::plain)); // the waveform names are long
    updateTooltip();
}

int BrimvaleAudioProcessorEditor::ChoiceKnobControl::currentIndex() const
{
    // Rounds before limiting: with 3 names, 1.6 becomes 2 and nothing exceeds 2. An empty list
    // gives 0, for which StringArray returns an empty string.
    return juce::jlimit (0, juce::jmax (0, choices.size() - 1), (int) std::round (slider.getValue()));
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::refreshValueText()
{
    // Without this, a periodic refresh would overwrite the text while the user is typing.
    if (valueLabel.isBeingEdited())
        return;

    valueLabel.setText (choices[currentIndex()], juce::dontSendNotification);
    updateTooltip();
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::updateTooltip()
{
    // Help text wins over the preview, and with neither the empty string clears all three
    // tooltips.
    juce::String tip;

    if (helpText.isNotEmpty())
    {
        tip = helpText;

        if (midiLearnEnabled)
            tip << " Right-click: MIDI Learn (right-click again to cancel; right-click a mapped knob to unlearn).";
    }
    else if (wavePreviewEnabled)
    {
        const int index = currentIndex();
        tip = WavePreviewTooltip::make (isAmStage, index, choices[index]);
    }

    slider.setTooltip (tip);
    caption.setTooltip (tip);
    valueLabel.setTooltip (tip);
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::applyTypedChoice()
{
    const auto typed = valueLabel.getText().trim();
    int found = -1;

    // Whole names are tried before numbers, ignoring case, and the lowest index wins among
    // duplicates.
    for (int i = 0; i < choices.size() && found < 0; ++i)
        if (choices[i].equalsIgnoreCase (typed))
            found = i;

    // A number picks the choice whose name is that number.
    double number = 0.0;

    if (found < 0 && readsAsNumber (typed, number))
    {
        // The number is compared with the names, not used as an index: with choices "1", "2" and
        // "4", typing "4.0" finds index 2.
        for (int i = 0; i < choices.size() && found < 0; ++i)
        {
            double choiceNumber = 0.0;

            if (readsAsNumber (choices[i].trim(), choiceNumber) && std::abs (choiceNumber - number) <= 0.0001)
                found = i;
        }
    }

    if (found >= 0)
    {
        // Its own gesture, so the attachment opens an undo transaction for it.
        juce::Slider::ScopedDragNotification gesture (slider);
        // Synchronous, so the attachment receives the value before the gesture closes at the end
        // of this block.
        slider.setValue ((double) found, juce::sendNotificationSync);
    }

    // Puts the current name back when nothing matched, and the list's own spelling when something
    // did.
    refreshValueText();
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::setMidiLearnHandler (std::function<void()> handler)
{
    midiLearnEnabled = true;
    slider.onRightClick = std::move (handler);
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::paintOverChildren (juce::Graphics& g)
{
    if (midiLearnEnabled)
        drawMidiLearnBadge (g, slider.getBounds(), audioProcessor, parameterId);
}

void BrimvaleAudioProcessorEditor::ChoiceKnobControl::resized()
{
    layOutKnob (getWidth(), getHeight(), caption, slider, valueLabel);
}
