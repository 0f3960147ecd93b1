#include "EffectCard.h"

BrimvaleAudioProcessorEditor::EffectCard::EffectCard (BrimvaleAudioProcessor& p, const juce::String& t, bool ring)
    : audioProcessor (p), title (t), isRing (ring)
{
}

void BrimvaleAudioProcessorEditor::EffectCard::mouseDown (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::EffectCard::mouseDrag (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::EffectCard::mouseUp (const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::EffectCard::paint (juce::Graphics&) {}
void BrimvaleAudioProcessorEditor::EffectCard::paintOverChildren (juce::Graphics&) {}
bool BrimvaleAudioProcessorEditor::EffectCard::isInterestedInDragSource (const SourceDetails&) { return false; }
void BrimvaleAudioProcessorEditor::EffectCard::itemDragEnter (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::EffectCard::itemDragExit (const SourceDetails&) {}
void BrimvaleAudioProcessorEditor::EffectCard::itemDropped (const SourceDetails&) {}
