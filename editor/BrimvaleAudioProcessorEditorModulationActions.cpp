#include "EditorParts.h"

// What the LFO and Wander panels and the matrix rows do when used; the source displays and the
// rate or division each panel shows.

void BrimvaleAudioProcessorEditor::installLfoPanelActions (int) {}
void BrimvaleAudioProcessorEditor::installWanderPanelActions (int) {}
void BrimvaleAudioProcessorEditor::installMatrixRowActions (int) {}
void BrimvaleAudioProcessorEditor::updateSourceDisplays() {}
void BrimvaleAudioProcessorEditor::updateModulationPanels() {}
