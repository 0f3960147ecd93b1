/*
 * Renders a freshly opened editor window to an image; the temporary home is declared first, so it
 * outlives both processor and editor.
 */
#include "SnapshotScenes.h"

#include "BrimvaleAudioProcessorEditor.h"
#include "EditorTestHarness.h"

// The whole window at its default size.
static const SnapshotScene::Registration mainWindow { "main-1200x620.png", []
{
    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    return EditorTestHarness::snapshot (*editor);
} };
