#include "EditorParts.h"

// Pages, sub-pages and the window layout.

void BrimvaleAudioProcessorEditor::resized() {}
void BrimvaleAudioProcessorEditor::layoutTopBar() {}
void BrimvaleAudioProcessorEditor::layoutMainPage() {}
void BrimvaleAudioProcessorEditor::layoutModulationPage() {}
void BrimvaleAudioProcessorEditor::layoutOverlays() {}
void BrimvaleAudioProcessorEditor::showMainPage() {}
void BrimvaleAudioProcessorEditor::showModulationPage() {}
void BrimvaleAudioProcessorEditor::setModulationSubPage (int) {}
void BrimvaleAudioProcessorEditor::randomiseForCurrentPage (bool) {}
