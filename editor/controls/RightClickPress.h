#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The right-click rule of the editor's buttons: a right press with an action set is taken
// (the caller runs the action at once) and its release is swallowed, so the button's own
// click never fires for it. Every other press and release goes to the framework.
class RightClickPress
{
public:
    /** True when this press is a right press with an action: the caller runs the action. */
    bool begin (const juce::MouseEvent& e, const std::function<void()>& onRightClick)
    {
        taken = e.mods.isRightButtonDown() && onRightClick != nullptr;
        return taken;
    }

    /** True when the release must not reach the framework: it ends a taken press or is a right release. */
    bool end (const juce::MouseEvent& e)
    {
        const bool swallow = taken || e.mods.isRightButtonDown();
        taken = false;
        return swallow;
    }

private:
    bool taken = false;
};
