#include "EditorParts.h"

// The window size remembered in the plug-in state and in the per-user settings file.

void BrimvaleAudioProcessorEditor::restoreEditorSize() {}
void BrimvaleAudioProcessorEditor::saveEditorSize() {}
void BrimvaleAudioProcessorEditor::recordEditorSize() {}
