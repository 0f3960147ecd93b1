#pragma once

#include "EditorTestAccess.h"
#include "EditorTestHarness.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

// What the control tests share: a processor under a private HOME, and a host component that
// draws through the editor's look-and-feel and can go onto the desktop for a real mouse.
namespace ControlTestSupport
{
using Editor = BrimvaleAudioProcessorEditor;

/** A plain parent for lone controls, with the editor's look installed as the editor installs it. */
class LookHost : public juce::Component
{
public:
    LookHost() { setLookAndFeel (&lookAndFeel); setSize (400, 300); }
    ~LookHost() override { setLookAndFeel (nullptr); }

    Editor::BrimLookAndFeel lookAndFeel;
};

/** Channels within a tolerance: rendering rounds through premultiplied pixels. */
inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got 0x" << actual.toDisplayString (true) << ", expected 0x" << expected.toDisplayString (true);
}

/** A transparent image of the given size with what `paint` draws into it. */
template <typename Paint>
juce::Image render (int width, int height, Paint&& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

using EditorTestHarness::imagesEqual;

/** Clicks the readout as a user does, types the text into its editor and presses Return. */
inline void typeIntoLabel (EditorTestHarness::MouseDriver& mouse, juce::Label& label, const juce::String& text)
{
    mouse.click (label);
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr) << "a click on the readout opens its editor";

    editor->selectAll();

    for (auto c : text)
        editor->keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));

    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The text editor posts its Return to itself; the label closes its editor when it arrives.
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return ! label.isBeingEdited(); })) << "the readout's editor to close after Return";
}

/** A processor under a private HOME and a host on the desktop for the controls under test. */
class ControlFixture : public ::testing::Test
{
protected:
    ~ControlFixture() override
    {
        mouseDriver.reset();
        host.removeFromDesktop();
    }

    EditorTestHarness::MouseDriver& mouseOnHost()
    {
        if (mouseDriver == nullptr)
            mouseDriver = std::make_unique<EditorTestHarness::MouseDriver> (host);

        return *mouseDriver;
    }

    float plain (const juce::String& id) { return ProcessorTestHelpers::plainValue (processor, id); }
    void setPlain (const juce::String& id, float value) { ProcessorTestHelpers::setPlain (processor, id, value); }
    void flushUndo() { ProcessorTestHelpers::flushUndoRecording (processor); }

    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
    LookHost host;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouseDriver;
};
} // namespace ControlTestSupport
