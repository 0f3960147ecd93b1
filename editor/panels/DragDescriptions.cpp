#include "DragDescriptions.h"

int DragDescriptions::numberAfterColon (const juce::String&) { return 0; }
