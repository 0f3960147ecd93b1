#include "EditorTestHarness.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The editor tests need the framework's GUI and message manager for their whole run; they are
// started on a private virtual display with a private HOME (tests/support/with_display.sh).
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    EditorTestHarness::parkDisplayPointer();
    return RUN_ALL_TESTS();
}
