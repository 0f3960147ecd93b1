#include "EditorParts.h"

// The 33 ms timer and the full refresh after bulk changes.

void BrimvaleAudioProcessorEditor::timerCallback() {}
void BrimvaleAudioProcessorEditor::refreshAll() {}
void BrimvaleAudioProcessorEditor::updateFrequencyDisplayMode() {}
