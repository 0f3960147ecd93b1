#include "EditorParts.h"

// The detailed help tooltips the "?" button switches on and off.

void BrimvaleAudioProcessorEditor::applyHelpTooltips() {}
