#pragma once

#include "EditorTestHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <vector>

// The pictures of the editor's states that brimvale-snapshots writes into docs/screenshots/.
// Each scene file registers its pictures with a static SnapshotScene::Registration.
struct SnapshotScene
{
    juce::String fileName;                // "widgets.png"
    std::function<juce::Image()> render;  // runs on the message thread

    static std::vector<SnapshotScene>& all()
    {
        static std::vector<SnapshotScene> scenes;
        return scenes;
    }

    struct Registration
    {
        Registration (const juce::String& name, std::function<juce::Image()> renderScene)
        {
            all().push_back ({ name, std::move (renderScene) });
        }
    };

    /** Runs the message loop until the condition holds. If it never does, says what was awaited
        and returns false; the scene then returns no picture, which fails the program. */
    template <typename Condition>
    static bool waitFor (const char* what, Condition&& condition)
    {
        if (EditorTestHarness::pumpUntil (std::forward<Condition> (condition)))
            return true;

        std::cerr << "gave up waiting for " << what << "\n";
        return false;
    }
};
