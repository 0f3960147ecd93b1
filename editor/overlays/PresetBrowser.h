#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

#include <vector>

// The modeless overlay for saving the sound as a preset and for loading one: in load mode a
// click on a row auditions the preset at once, LOAD keeps it and CANCEL puts back the state
// from before the browser opened.
class BrimvaleAudioProcessorEditor::PresetBrowser : public juce::Component,
                                                    public juce::ListBoxModel
{
public:
    enum Mode
    {
        closed = 0,
        save = 1,
        load = 2
    };

    explicit PresetBrowser (BrimvaleAudioProcessor& processor);
    ~PresetBrowser() override;

    /** Called after an audition or a cancel replaced the processor's state. */
    std::function<void()> onStateChanged;

    void openForLoad (const juce::File& folder);
    void openForSave (const juce::File& folder);
    void rescan();
    void commitLoad();
    void cancel();
    void savePreset();
    void close();
    void applyHelpTooltips (bool helpOn);

    /** The file name a typed preset name is saved under (without the extension); never leaves the folder. */
    static juce::String sanitisePresetName (const juce::String& typedName);

    Mode getMode() const noexcept { return mode; }

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::String getTooltipForRow (int row) override;

    // juce::Component
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    BrimvaleAudioProcessor& audioProcessor;
    Mode mode = closed;
    juce::File presetFolder;
    std::vector<juce::File> presetFiles;
    juce::MemoryBlock stateSnapshot;
    bool auditioned = false;
    juce::File unreadableSelection; // the selected file when its audition failed: LOAD must not report it as loaded
    juce::Rectangle<int> panelBounds;
    juce::Label titleLabel;
    juce::Label subtitleLabel;
    juce::Label statusLabel;
    juce::TextEditor nameEditor;
    juce::ListBox presetList { "BrimvalePresetList", this };
    juce::TextButton actionButton { "SAVE" };
    juce::TextButton cancelButton { "CANCEL" };
    juce::TextButton refreshButton { "REFRESH" };

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
