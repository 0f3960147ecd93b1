#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// The frame of one LFO or Wander generator's controls: drags onto another panel of its kind to
// swap their settings, takes a source display of its kind to copy that generator's settings,
// and randomises its generator on a right-click in the title.
class BrimvaleAudioProcessorEditor::ModPanel : public juce::Component,
                                               public juce::DragAndDropTarget,
                                               public juce::SettableTooltipClient
{
public:
    ModPanel (juce::String title, juce::String kind, int panelIndex);

    static constexpr int titleHeight = 28;
    static constexpr int dragThreshold = 5; // a drag starts beyond this many pixels

    std::function<void()> onTitleRightClick;
    std::function<void (int)> onSwapDrop;
    std::function<void (int)> onCopyDrop;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    int droppedPanelIndex (const SourceDetails&) const;
    int droppedSourceIndex (const SourceDetails&) const;

    const juce::String title;
    const juce::String kind;
    const int panelIndex;
    bool dragHover = false;
    bool dragStarted = false;
    bool hoverIsCopy = false;

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModPanel)
};
