/*
 * Opens a plug-in's editor view inside a host window, and later detaches and releases it. A step
 * is reported ahead of the calls that open, detach and release the view, so the last step shows
 * where a crash or hang happened. A refused view or attachment throws, while an editor window that
 * does not appear is only recorded as a failure and the scenario goes on.
 */
#include "OpenEditor.h"

#include <stdexcept>

using namespace Steinberg;

OpenEditor::OpenEditor (PluginInstance& plugin, RecordingRunLoop& hostRunLoop, ChildReport& reportIn)
    : report (reportIn), frame (hostRunLoop)
{
    report.step ("creating the editor view");
    view = plugin.createEditorView();

    if (view == nullptr)
        throw std::runtime_error ("the controller made no editor view");

    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw std::runtime_error ("the view does not take an X11 window");

    report.step ("setFrame (frame)");
    // Set before attached(), so that a view looking for its run loop while it attaches already
    // finds one through the frame.
    view->setFrame (&frame);

    report.step ("attached (window, X11EmbedWindowID)");

    if (view->attached (window.getParentHandle(), kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw std::runtime_error ("the view did not attach to the host's window");

    report.step ("serving the run loop while the editor comes up");
    hostRunLoop.pump (std::chrono::milliseconds (500));

    if (! hostRunLoop.pumpUntil ([this] { return window.countChildWindows() > 0; }))
        report.fail ("the editor embedded no window in the host's window");
}

OpenEditor::~OpenEditor()
{
    report.step ("releasing the view");
    view->release();
}

void OpenEditor::detach (DetachOrder order)
{
    if (order == DetachOrder::frameFirst)
    {
        report.step ("setFrame (nullptr)");
        view->setFrame (nullptr);
        report.step ("removed()");
        view->removed();
    }
    else
    {
        report.step ("removed()");
        view->removed();
        report.step ("setFrame (nullptr)");
        view->setFrame (nullptr);
    }
}
