// The standalone program's entry point: the framework's standalone application, started only
// once there is a display. That application places its window on the primary display as it
// starts, and without one it has nowhere to place it and crashes.

#include "XDisplayCheck.h"

#include <juce_events/juce_events.h>
#include <cstdio>

juce::JUCEApplicationBase* juce_CreateApplication(); // the framework's standalone application

extern "C" int main (int argc, char* argv[])
{
    if (! xDisplayAnswers())
    {
        std::fputs ("Brimvale: no display to open the window on (DISPLAY is unset or no X server answers)\n", stderr);
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
