#pragma once

#include "../BrimvaleAudioProcessorEditor.h"

// The modeless panel with the technical background and credits, opened from the logo.
class BrimvaleAudioProcessorEditor::AboutOverlay : public juce::Component
{
public:
    AboutOverlay();

    /** Called after CLOSE hid the overlay. */
    std::function<void()> onClose;

    /** The whole about text, exactly as the overlay shows it. */
    static juce::String getAboutText();

    void resized() override;
    void paint (juce::Graphics&) override;
    /** Showing the overlay always starts its text from the top. */
    void visibilityChanged() override;

private:
    juce::Rectangle<int> panelBounds;
    juce::Label titleLabel;

public:
    juce::TextEditor textView;

private:
    juce::TextButton closeButton { "CLOSE" };

    friend struct BrimvaleEditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
