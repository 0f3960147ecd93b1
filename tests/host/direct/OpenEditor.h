#pragma once

#include "ChildProcess.h"
#include "HostPlugFrame.h"
#include "HostWindow.h"
#include "PluginInstance.h"

/** The order in which a closing host detaches a view from its frame and its window. */
enum class DetachOrder
{
    frameFirst,  // setFrame (nullptr), then removed(), as Steinberg's editor host does
    removedFirst // removed(), then setFrame (nullptr)
};

/** An editor view opened as a host opens it: setFrame with the host's frame, attached to the
    host's own X11 window, and the host's run loop served until the editor is up. */
class OpenEditor
{
public:
    /** Throws std::runtime_error when no view can be made or attached. */
    OpenEditor (PluginInstance& plugin, RecordingRunLoop& hostRunLoop, ChildReport& report);

    /** Releases the view, detached or not: a host may skip detaching it. */
    ~OpenEditor();

    void detach (DetachOrder order);

    OpenEditor (const OpenEditor&) = delete;
    OpenEditor& operator= (const OpenEditor&) = delete;

private:
    ChildReport& report;
    HostWindow window { 1200, 620 };
    HostPlugFrame frame;
    Steinberg::IPlugView* view = nullptr;
};
