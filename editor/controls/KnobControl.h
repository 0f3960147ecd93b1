#pragma once

#include "../BrimvaleAudioProcessorEditor.h"
#include "RoundSlider.h"

// A knob bound to a float parameter: caption above, editable readout below (with its unit,
// or a note name for frequencies), and a ring showing where the matrix moves the parameter.
class BrimvaleAudioProcessorEditor::KnobControl : public juce::Component,
                                                  public juce::TooltipClient
{
public:
    KnobControl (BrimvaleAudioProcessor& processor, const juce::String& parameterId, const juce::String& caption,
                 const juce::String& unitSuffix, int destinationIndex, bool isFrequency);
    ~KnobControl() override;

    /** The tooltip of slider, caption and readout; learnable knobs add the MIDI-learn hint. */
    void setHelpText (const juce::String& text);
    /** Frequency knobs only: show and accept note names instead of Hz. */
    void setShowNoteNames (bool show);
    /** Rewrites the readout and repaints when the modulation ring moved; called on the editor's timer. */
    void refreshValueText();
    void setMidiLearnHandler (std::function<void()> handler);

    /** The slider's tooltip: the caption lets the mouse through to the control itself, so a hover
        over the caption (or around the dial) shows what a hover over the dial shows. */
    juce::String getTooltip() override { return slider.getTooltip(); }

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    bool midiLearnEnabled = false;

private:
    BrimvaleAudioProcessor& audioProcessor;

public:
    const juce::String parameterId;

private:
    const juce::String unitSuffix;
    const int destinationIndex;
    const bool isFrequency;
    bool showNoteNames = false;
    juce::RangedAudioParameter* parameter = nullptr;
    bool lastModulated = false;
    float lastBaseValue = -1.0f;
    float lastModulatedValue = -1.0f;

public:
    RoundSlider slider;
    juce::Label caption;
    juce::Label valueLabel;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    juce::String readoutText() const;
    bool currentModulation (float& base, float& modulated) const;
    void applyTypedText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobControl)
};
