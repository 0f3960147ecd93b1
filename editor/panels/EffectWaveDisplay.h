#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A live scope of one stage's output, drawn from the processor's published scope ring.
class BrimvaleAudioProcessorEditor::EffectWaveDisplay : public juce::Component
{
public:
    EffectWaveDisplay (BrimvaleAudioProcessor& processor, bool isRing);

    void paint (juce::Graphics&) override;

private:
    BrimvaleAudioProcessor& audioProcessor;
    const bool isRing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectWaveDisplay)
};
