#include "EditorParts.h"

// MIDI-learn feedback: the right-click on learnable knobs, the notices and the timer's poll.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;

constexpr int noticeHeight = 26;
constexpr int noticeMargin = 4;
constexpr int noticeLifetimeMs = 3000;

// The hooked controls are KnobControls and ChoiceKnobControls; both carry an ID and a dial.
const juce::String* learnParameterIdOf (juce::Component* control)
{
    if (auto* knob = dynamic_cast<Editor::KnobControl*> (control))
        return &knob->parameterId;

    if (auto* choiceKnob = dynamic_cast<Editor::ChoiceKnobControl*> (control))
        return &choiceKnob->parameterId;

    return nullptr;
}

juce::Rectangle<int> dialBoundsOf (juce::Component* control)
{
    if (auto* knob = dynamic_cast<Editor::KnobControl*> (control))
        return knob->slider.getBounds();

    if (auto* choiceKnob = dynamic_cast<Editor::ChoiceKnobControl*> (control))
        return choiceKnob->slider.getBounds();

    return {};
}

juce::String displayNameOf (BrimvaleAudioProcessor& processor, const juce::String& parameterId)
{
    if (auto* parameter = processor.getValueTreeState().getParameter (parameterId))
        return parameter->getName (64);

    return parameterId;
}
} // namespace

void BrimvaleAudioProcessorEditor::setUpMidiLearn()
{
    midiLearnNotice.setInterceptsMouseClicks (false, false);
    midiLearnNotice.setJustificationType (juce::Justification::centred);
    midiLearnNotice.setFont (juce::Font (12.0f, juce::Font::bold));
    midiLearnNotice.setColour (juce::Label::backgroundColourId, juce::Colour (0xee0b0b10));
    midiLearnNotice.setColour (juce::Label::textColourId, Palette::accent.brighter (0.35f));
    midiLearnNotice.setColour (juce::Label::outlineColourId, Palette::accent);
    addChildComponent (midiLearnNotice);

    const auto ids = BrimvaleAudioProcessor::getMidiLearnableParameterIds();
    const SafePointer<BrimvaleAudioProcessorEditor> safeThis (this);

    const std::function<void (juce::Component&)> hookChildren = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            const auto* id = learnParameterIdOf (child);

            if (id == nullptr || ! ids.contains (*id))
            {
                hookChildren (*child);
                continue;
            }

            auto handler = [safeThis, parameterId = *id, control = SafePointer<juce::Component> (child)]
            {
                if (safeThis != nullptr && control != nullptr)
                    safeThis->midiLearnControlRightClicked (parameterId, control.getComponent());
            };

            if (auto* knob = dynamic_cast<KnobControl*> (child))
                knob->setMidiLearnHandler (std::move (handler));
            else if (auto* choiceKnob = dynamic_cast<ChoiceKnobControl*> (child))
                choiceKnob->setMidiLearnHandler (std::move (handler));

            midiLearnControls.add (child);
        }
    };

    hookChildren (*this);
    lastMidiMappingRevision = audioProcessor.getMidiCcMappingRevision();
}

void BrimvaleAudioProcessorEditor::midiLearnControlRightClicked (const juce::String& parameterId, juce::Component* control)
{
    const auto name = displayNameOf (audioProcessor, parameterId);
    const int previousCc = audioProcessor.getMidiCcForParameter (parameterId);
    juce::String text;

    // A mapped knob loses its mapping first; only an unmapped one arms (or disarms) a learn.
    if (audioProcessor.unlearnMidiForParameter (parameterId) > 0)
    {
        text = "MIDI UNLEARNED: " + name + " (was " + describeMidiController (previousCc, 0) + ") - UNDO AVAILABLE";
    }
    else
    {
        const int slot = audioProcessor.beginMidiLearn (parameterId);

        if (slot == -1)
            text = "MIDI MAP FULL / CONTROL UNAVAILABLE";
        else if (slot == -2)
            text = "MIDI LEARN CANCELLED";
        else
            text = "MIDI LEARN: move a controller for " + name;
    }

    showMidiLearnNotice (text, control);
    pollMidiLearn();
}

void BrimvaleAudioProcessorEditor::showMidiLearnNotice (const juce::String& text, juce::Component* nearControl)
{
    midiLearnArmedControl = nearControl;
    midiLearnNotice.setText (text, juce::dontSendNotification);

    const int editorWidth = getWidth();
    const int editorHeight = getHeight();
    const int textWidth = juce::roundToInt (midiLearnNotice.getFont().getStringWidthFloat (text));
    const int width = juce::jmax (0, juce::jmin (textWidth + 28, editorWidth - 2 * noticeMargin));

    const auto anchor = nearControl != nullptr ? getLocalArea (nearControl, nearControl->getLocalBounds())
                                               : juce::Rectangle<int> (editorWidth / 2, editorHeight / 2, 0, 0);

    // Under the control, but never closer than 4 px to any edge of the window (4 wins when
    // the window is too small for both rules).
    int y = anchor.getBottom() + 2;
    y = y < noticeMargin ? noticeMargin : juce::jmin (y, juce::jmax (editorHeight - noticeHeight - noticeMargin, noticeMargin));

    int x = anchor.getX() + anchor.getWidth() / 2 - width / 2;
    x = x < noticeMargin ? noticeMargin : juce::jmin (x, juce::jmax (editorWidth - width - noticeMargin, noticeMargin));

    midiLearnNotice.setBounds (x, y, width, noticeHeight);
    midiLearnNotice.toFront (false);
    midiLearnNotice.setVisible (true);

    const int serial = ++midiLearnNoticeSerial;

    // Only the latest notice may hide the label, and never while a learn is still armed; the
    // editor may be gone by the time this fires.
    juce::Timer::callAfterDelay (noticeLifetimeMs, [safeThis = SafePointer<BrimvaleAudioProcessorEditor> (this), serial]
    {
        if (safeThis == nullptr || safeThis->midiLearnNoticeSerial != serial)
            return;

        if (safeThis->audioProcessor.getMidiLearnTargetParameterId().isEmpty())
            safeThis->midiLearnNotice.setVisible (false);
    });
}

void BrimvaleAudioProcessorEditor::pollMidiLearn()
{
    // completeMidiLearn takes the captured event with an exchange, so a capture becomes
    // exactly one mapping; an event without a target is dropped there.
    juce::String learnedId;
    int ccNumber = -1, channel = 0;

    if (audioProcessor.completeMidiLearn (learnedId, ccNumber, channel))
        showMidiLearnNotice ("MIDI LEARNED: " + describeMidiController (ccNumber, channel) + "  >  " + displayNameOf (audioProcessor, learnedId),
                             midiLearnArmedControl.getComponent());

    const auto targetId = audioProcessor.getMidiLearnTargetParameterId();
    const int revision = audioProcessor.getMidiCcMappingRevision();

    if (targetId != lastMidiLearnTargetId || revision != lastMidiMappingRevision)
    {
        lastMidiLearnTargetId = targetId;
        lastMidiMappingRevision = revision;

        for (auto* control : midiLearnControls)
            control->repaint();

        // The armed learn ended some other way (completed, undone, a state reloaded).
        if (targetId.isEmpty() && midiLearnNotice.isVisible() && midiLearnNotice.getText().startsWith ("MIDI LEARN:"))
            midiLearnNotice.setVisible (false);
    }
    else if (targetId.isNotEmpty())
    {
        // Only the armed dial pulses, so only its area is repainted on every tick.
        for (auto* control : midiLearnControls)
            if (const auto* id = learnParameterIdOf (control); id != nullptr && *id == targetId)
                control->repaint (dialBoundsOf (control).expanded (12));
    }
}
