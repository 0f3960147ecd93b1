/*
 * Holds one connection to the X server and one black top-level window on it, mapped from
 * construction to destruction, and counts the child windows others have put inside.
 */
#include "HostWindow.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <stdexcept>

HostWindow::HostWindow (unsigned int width, unsigned int height)
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        throw std::runtime_error ("no X display");

    const auto screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, width, height, 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XMapWindow (display, window);
    // Xlib buffers requests. Without this round trip the server might not know the window yet when
    // a plug-in embeds into it over a connection of its own.
    XSync (display, False);
}

HostWindow::~HostWindow()
{
    // The window goes first, as destroying it needs the connection that is closed next.
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

void* HostWindow::getParentHandle() const
{
    return reinterpret_cast<void*> (static_cast<std::uintptr_t> (window));
}

unsigned int HostWindow::countChildWindows() const
{
    XSync (display, False);

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // Only direct children are listed; a failed query counts as 0.
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;

    if (children != nullptr)
        XFree (children);

    return count;
}
