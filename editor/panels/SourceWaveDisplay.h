#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

#include <array>

// A moving plot of one modulation source's recent published values; drags its source number
// onto the panels (copy) and the matrix rows' source selectors (assign).
class BrimvaleAudioProcessorEditor::SourceWaveDisplay : public juce::Component
{
public:
    static constexpr int historySize = 72;
    static constexpr int dragThreshold = 4; // a drag starts beyond this many pixels

    SourceWaveDisplay();

    /** A new source or label starts over from a flat line. */
    void setSource (int index, const juce::String& label);
    void pushValue (float value);

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    std::array<float, historySize> history {};
    int sourceIndex = -1;
    juce::String label;

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceWaveDisplay)
};
