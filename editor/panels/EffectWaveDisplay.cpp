#include "EffectWaveDisplay.h"

BrimvaleAudioProcessorEditor::EffectWaveDisplay::EffectWaveDisplay (BrimvaleAudioProcessor& p, bool ring) : audioProcessor (p), isRing (ring)
{
    setInterceptsMouseClicks (false, false);
}

void BrimvaleAudioProcessorEditor::EffectWaveDisplay::paint (juce::Graphics&) {}
