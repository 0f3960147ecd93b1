#pragma once

#include "EditorTestAccess.h"
#include "EditorTestHarness.h"

#include <gtest/gtest.h>

// A processor with its editor opened as a host opens it, under a private HOME.
class EditorFixture : public ::testing::Test
{
protected:
    using Editor = BrimvaleAudioProcessorEditor;
    using Access = BrimvaleEditorTestAccess;

    void TearDown() override { closeEditor(); }

    Editor& openEditor()
    {
        closeEditor();
        auto* created = processor.createEditorIfNeeded();
        editor.reset (dynamic_cast<Editor*> (created));

        if (editor == nullptr)
            delete created;

        EXPECT_NE (editor, nullptr) << "createEditor must return the Brimvale editor";
        return *editor;
    }

    void closeEditor()
    {
        mouseDriver.reset();
        editor.reset();
    }

    /** A mouse on the open editor's window; the editor goes onto the desktop at (0, 0). */
    EditorTestHarness::MouseDriver& mouseOnEditor()
    {
        if (mouseDriver == nullptr)
            mouseDriver = std::make_unique<EditorTestHarness::MouseDriver> (*editor);

        return *mouseDriver;
    }

    float plainValue (const juce::String& id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    /** Runs the message loop until the open editor's timer has drawn LFO 1 at the given number of
        new values, so at least that many ticks ran. For tests whose audio thread plays with LFO 1
        free-running, which moves it in every block. */
    ::testing::AssertionResult ticksWhilePlaying (int ticks)
    {
        auto& display = Access::sourceDisplay (*editor, 0);
        auto lastHistory = Access::history (display);
        int moves = 0;

        const bool ran = EditorTestHarness::pumpUntil ([&]
        {
            if (Access::history (display) != lastHistory)
            {
                lastHistory = Access::history (display);
                ++moves;
            }

            return moves >= ticks;
        });

        if (ran)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the editor's timer to draw LFO 1 moving " << ticks << " times; it moved " << moves;
    }

    EditorTestHarness::ScopedTemporaryHome home; // first, so nothing below sees the real HOME
    BrimvaleAudioProcessor processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouseDriver;
};
