#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// One effect stage's card on the MAIN page: holds the stage's knobs, drags onto the other card
// to swap the processing order, and resets its stage on a right-click in the header.
class BrimvaleAudioProcessorEditor::EffectCard : public juce::Component,
                                                 public juce::DragAndDropTarget,
                                                 public juce::SettableTooltipClient
{
public:
    EffectCard (BrimvaleAudioProcessor& processor, const juce::String& title, bool isRing);

    static constexpr int headerHeight = 44;
    static constexpr int dragThreshold = 5; // a drag starts beyond this many pixels

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    BrimvaleAudioProcessor& audioProcessor;
    const juce::String title;
    const bool isRing;
    bool headerRightClicked = false;
    bool dragStarted = false;
    bool dragHover = false;

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectCard)
};
