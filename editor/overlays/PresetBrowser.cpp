#include "PresetBrowser.h"

BrimvaleAudioProcessorEditor::PresetBrowser::PresetBrowser (BrimvaleAudioProcessor& p) : audioProcessor (p) { setVisible (false); }
BrimvaleAudioProcessorEditor::PresetBrowser::~PresetBrowser() = default;
void BrimvaleAudioProcessorEditor::PresetBrowser::openForLoad (const juce::File& folder) { presetFolder = folder; mode = load; setVisible (true); }
void BrimvaleAudioProcessorEditor::PresetBrowser::openForSave (const juce::File& folder) { presetFolder = folder; mode = save; setVisible (true); }
void BrimvaleAudioProcessorEditor::PresetBrowser::rescan() {}
void BrimvaleAudioProcessorEditor::PresetBrowser::commitLoad() { close(); }
void BrimvaleAudioProcessorEditor::PresetBrowser::cancel() { close(); }
void BrimvaleAudioProcessorEditor::PresetBrowser::savePreset() {}
void BrimvaleAudioProcessorEditor::PresetBrowser::close() { mode = closed; setVisible (false); }
void BrimvaleAudioProcessorEditor::PresetBrowser::applyHelpTooltips (bool) {}
juce::String BrimvaleAudioProcessorEditor::PresetBrowser::sanitisePresetName (const juce::String& name) { return name; }
int BrimvaleAudioProcessorEditor::PresetBrowser::getNumRows() { return 0; }
void BrimvaleAudioProcessorEditor::PresetBrowser::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}
void BrimvaleAudioProcessorEditor::PresetBrowser::selectedRowsChanged (int) {}
void BrimvaleAudioProcessorEditor::PresetBrowser::listBoxItemDoubleClicked (int, const juce::MouseEvent&) {}
void BrimvaleAudioProcessorEditor::PresetBrowser::resized() {}
void BrimvaleAudioProcessorEditor::PresetBrowser::paint (juce::Graphics&) {}
