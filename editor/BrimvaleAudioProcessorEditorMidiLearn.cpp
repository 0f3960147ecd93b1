#include "EditorParts.h"

// MIDI-learn feedback: the right-click on learnable knobs, the notices and the timer's poll.

void BrimvaleAudioProcessorEditor::setUpMidiLearn() {}
void BrimvaleAudioProcessorEditor::midiLearnControlRightClicked (const juce::String&, juce::Component*) {}
void BrimvaleAudioProcessorEditor::showMidiLearnNotice (const juce::String&, juce::Component*) {}
void BrimvaleAudioProcessorEditor::pollMidiLearn() {}
