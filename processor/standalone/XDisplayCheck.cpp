#include "XDisplayCheck.h"

#include <X11/Xlib.h>
#include <cstdlib>

bool xDisplayAnswers()
{
    const char* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == '\0')
        return false;

    // Some servers refuse a first connection and accept the next; the framework tries twice too.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (auto* display = XOpenDisplay (name))
        {
            XCloseDisplay (display);
            return true;
        }
    }

    return false;
}
