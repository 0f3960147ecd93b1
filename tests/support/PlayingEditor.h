#pragma once

#include "EditorPlayback.h"
#include "EditorTestAccess.h"
#include "EditorTestHarness.h"

#include <functional>

// A processor with a few modulation routes and its open editor under a private HOME, with audio
// played between the editor's timer ticks, so scopes, source displays and modulation rings show
// what they show in use. Shared by the pictures and the editor benchmark.
struct PlayingEditor
{
    using Editor = BrimvaleAudioProcessorEditor;

    EditorTestHarness::ScopedTemporaryHome home; // first: nothing below may see the real HOME
    BrimvaleAudioProcessor processor;
    EditorPlayback::Player player { processor };
    std::unique_ptr<Editor> editor;

    /** setUp runs on the processor before the editor opens. */
    explicit PlayingEditor (const std::function<void (BrimvaleAudioProcessor&)>& setUp = {})
    {
        EditorPlayback::routeSomeModulation (processor);

        if (setUp)
            setUp (processor);

        editor.reset (dynamic_cast<Editor*> (processor.createEditorIfNeeded()));
    }

    ~PlayingEditor() { editor.reset(); }

    /** MODULATION on the given sub-page; MAIN for a negative one. */
    void showPage (int subPage)
    {
        if (subPage < 0)
            return editor->showMainPage();

        editor->showModulationPage();
        editor->setModulationSubPage (subPage);
    }

    void playOneTick()
    {
        player.play (Editor::timerIntervalMs);
        BrimvaleEditorTestAccess::timerTick (*editor);
    }

    /** About two and a half seconds of audio, one timer tick per 33 ms: the source displays fill up. */
    void fillDisplays()
    {
        for (int tick = 0; tick < 80; ++tick)
            playOneTick();
    }
};
