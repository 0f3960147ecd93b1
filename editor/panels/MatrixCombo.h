#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// A matrix row's source or destination selector: opens its own popup, runs two hooks around a
// choice made there (so the row's undo step gets its name and the row is enabled), and takes
// dropped source displays when it has a drop action.
class BrimvaleAudioProcessorEditor::MatrixCombo : public juce::ComboBox,
                                                  public juce::DragAndDropTarget
{
public:
    MatrixCombo();

    std::function<void()> onBeforeUserChoice;
    std::function<void()> onAfterUserChoice;
    std::function<void (int)> onSourceDrop;

    void paintOverChildren (juce::Graphics&) override;
    void showPopup() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    void applyMenuResult (int itemId);

    bool dropHighlight = false;

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixCombo)
};
