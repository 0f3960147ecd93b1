/*
 * Keeps a slider, its typed readout and a modulation ring in step with one parameter. The
 * attachment carries values between slider and parameter, while refreshValueText formats the
 * slider's value and asks currentModulation whether the ring has moved enough to repaint. Typed
 * text goes the other way: applyTypedText parses it, sets the slider, and the attachment passes
 * the change on. paintOverChildren draws the ring from the same currentModulation, so the repaint
 * test and the picture agree.
 */
#include "KnobControl.h"
#include "KnobLayout.h"
#include "LabelStyles.h"
#include "TextConversions.h"
#include "../look/Palette.h"
#include "../midi/MidiLearnBadge.h"

BrimvaleAudioProcessorEditor::KnobControl::KnobControl (BrimvaleAudioProcessor& p, const juce::String& id, const juce::String& captionText,
                                                        const juce::String& suffix, int destination, bool frequency)
    : audioProcessor (p), parameterId (id), unitSuffix (suffix), destinationIndex (destination), isFrequency (frequency)
{
    // drawRotarySlider looks for this ID to make the two master knobs slightly translucent while
    // idle.
    if (parameterId == ParameterIds::masterMix || parameterId == ParameterIds::masterOutput)
        slider.setComponentID ("MasterKnob");

    addAndMakeVisible (slider);

    styleCaptionLabel (caption, 11.5f, juce::Justification::centred);
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (caption);

    styleValueLabel (valueLabel);
    valueLabel.onTextChange = [this] { applyTypedText(); };
    addAndMakeVisible (valueLabel);

    // The attachment gives the slider the parameter's range and current value, so the readout can
    // only be filled in after this.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), parameterId, slider);
    parameter = audioProcessor.getValueTreeState().getParameter (parameterId);

    refreshValueText();
}

BrimvaleAudioProcessorEditor::KnobControl::~KnobControl()
{
    // The attachment listens to the slider, so it is released while the slider still exists.
    attachment.reset();
}

void BrimvaleAudioProcessorEditor::KnobControl::setHelpText (const juce::String& text)
{
    auto tip = text;

    // The hint depends on midiLearnEnabled at the time of this call, so setMidiLearnHandler has to
    // run before setHelpText for the hint to appear.
    if (text.isNotEmpty() && midiLearnEnabled)
        tip << " Right-click: MIDI Learn (right-click again to cancel; right-click a mapped knob to unlearn).";

    slider.setTooltip (tip);
    caption.setTooltip (tip);
    valueLabel.setTooltip (tip);
}

void BrimvaleAudioProcessorEditor::KnobControl::setShowNoteNames (bool show)
{
    if (show == showNoteNames)
        return;

    showNoteNames = show;
    refreshValueText();
}

juce::String BrimvaleAudioProcessorEditor::KnobControl::readoutText() const
{
    const double value = slider.getValue();

    if (isFrequency && showNoteNames)
        return frequencyToNoteName (value);

    // The decimals follow the unrounded value, so 9.999 reads "10.00".
    const double magnitude = std::abs (value);
    // Three ranges keep the readout short: 5.25 keeps two decimals, 440 reads "440.0" and 2000
    // reads "2000". The magnitude is used so that negative values follow the same ranges.
    const int decimals = magnitude >= 1000.0 ? 0 : (magnitude < 10.0 ? 2 : 1);
    return juce::String (value, decimals) + unitSuffix;
}

// Gives the parameter's own normalised value and the value the matrix moves it to. Both are zero
// when it returns false, and a negative destinationIndex marks a knob that the matrix cannot move.
bool BrimvaleAudioProcessorEditor::KnobControl::currentModulation (float& base, float& modulated) const
{
    base = modulated = 0.0f;

    if (destinationIndex < 0 || parameter == nullptr || ! audioProcessor.isDestinationModulated (destinationIndex))
        return false;

    base = parameter->getValue();
    modulated = audioProcessor.getModulatedDestinationValue (destinationIndex);
    return true;
}

void BrimvaleAudioProcessorEditor::KnobControl::refreshValueText()
{
    // The timer must not overwrite text the user is still typing. The ring test is skipped too and
    // catches up on the first call after editing ends.
    if (valueLabel.isBeingEdited())
        return;

    // Without dontSendNotification this would fire onTextChange, and applyTypedText would treat
    // the readout's rounded text as user input.
    valueLabel.setText (readoutText(), juce::dontSendNotification);

    float base = 0.0f, modulated = 0.0f;
    const bool isModulated = currentModulation (base, modulated);

    // Idle knobs do not repaint 30 times a second; only a moved ring does.
    if (isModulated != lastModulated
        || (isModulated && (std::abs (base - lastBaseValue) > 0.0005f || std::abs (modulated - lastModulatedValue) > 0.0005f)))
    {
        // The stored values change only along with a repaint, so slow drift adds up instead of
        // being lost: steps of 0.0002 trigger a repaint on the third, at 0.0006.
        lastModulated = isModulated;
        lastBaseValue = base;
        lastModulatedValue = modulated;
        repaint();
    }
}

void BrimvaleAudioProcessorEditor::KnobControl::applyTypedText()
{
    double value = 0.0;
    const auto text = valueLabel.getText();
    // A frequency knob takes Hz or a note name whichever of the two the readout is showing.
    const bool ok = isFrequency ? parseFrequencyText (text, value) : parseNumber (text, value);

    if (ok)
    {
        // A drag notification around the change makes it a gesture of its own, so the slider
        // attachment opens a fresh undo transaction for it, as it does for a drag.
        juce::Slider::ScopedDragNotification gesture (slider);
        // The synchronous notification reaches the attachment while the gesture is still open; an
        // asynchronous one would arrive after it had closed.
        slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), value), juce::sendNotificationSync);
    }

    // Also runs when parsing failed, which replaces the rejected text with the current value.
    refreshValueText();
}

void BrimvaleAudioProcessorEditor::KnobControl::setMidiLearnHandler (std::function<void()> handler)
{
    midiLearnEnabled = true;
    slider.onRightClick = std::move (handler);
}

void BrimvaleAudioProcessorEditor::KnobControl::paintOverChildren (juce::Graphics& g)
{
    if (midiLearnEnabled)
        drawMidiLearnBadge (g, slider.getBounds(), audioProcessor, parameterId);

    float base = 0.0f, modulated = 0.0f;

    if (! currentModulation (base, modulated))
        return;

    const auto b = slider.getBounds().toFloat().expanded (2.5f);
    const auto bounds = b.withSize (juce::jmax (0.0f, b.getWidth()), juce::jmax (0.0f, b.getHeight()));
    const auto centre = bounds.getCentre();
    const float radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;

    g.setColour (Palette::accent.withAlpha (0.055f));
    g.drawEllipse (bounds.expanded (4.5f), 5.5f);
    g.setColour (Palette::accent.withAlpha (0.14f));
    g.drawEllipse (bounds.expanded (2.0f), 3.0f);

    // A sweep of its own (1.25 pi .. 2.75 pi), not the knob's rotary range.
    const auto angleOf = [] (float v) { return juce::MathConstants<float>::pi * (1.25f + 1.5f * v); };
    // Angles run clockwise from twelve o'clock: 0 maps to 1.25 pi at lower left, 0.5 to 2 pi
    // straight up and 1 to 2.75 pi at lower right.
    const float baseAngle = angleOf (base), modAngle = angleOf (modulated);

    juce::Path arc;
    // Ordering the two angles lets the arc cover the same span whether the matrix moves the value
    // up or down.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::jmin (baseAngle, modAngle), juce::jmax (baseAngle, modAngle), true);

    g.setColour (Palette::accent.withAlpha (0.18f));
    g.strokePath (arc, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Palette::accent.withAlpha (0.96f));
    g.strokePath (arc, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Sine goes with x and negative cosine with y because the angle starts at the top and y grows
    // downwards; at 2 pi the dot sits directly above the centre.
    const juce::Point<float> dot (centre.x + radius * std::sin (modAngle), centre.y - radius * std::cos (modAngle));
    g.setColour (Palette::accentBlue.withAlpha (0.95f));
    g.fillEllipse (juce::Rectangle<float> (5.5f, 5.5f).withCentre (dot));
}

void BrimvaleAudioProcessorEditor::KnobControl::resized()
{
    // A 100 by 140 control gets a 92 px dial: the caption starts at y 5, the dial at 22 and the
    // readout at 116.
    layOutKnob (getWidth(), getHeight(), caption, slider, valueLabel);
}
