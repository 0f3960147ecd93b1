#include "EditorParts.h"

// Construction, destruction and the top bar's actions.

BrimvaleAudioProcessorEditor::BrimvaleAudioProcessorEditor (BrimvaleAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      audioProcessor (processor),
      lookAndFeel (std::make_unique<BrimLookAndFeel>())
{
    setLookAndFeel (lookAndFeel.get());
    setSize (defaultWidth, defaultHeight);
}

BrimvaleAudioProcessorEditor::~BrimvaleAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void BrimvaleAudioProcessorEditor::showAboutOverlay() {}
void BrimvaleAudioProcessorEditor::initialiseAll() {}
void BrimvaleAudioProcessorEditor::undoOrRedo (bool) {}
int BrimvaleAudioProcessorEditor::currentEffectOrder() const { return 0; }
void BrimvaleAudioProcessorEditor::updateEffectOrderText() {}

juce::AudioProcessorEditor* BrimvaleAudioProcessor::createEditor()
{
    return new BrimvaleAudioProcessorEditor (*this);
}
