#include "Painters.h"

void drawGrid (juce::Graphics&, juce::Rectangle<float>, juce::Colour, float, float) {}
void drawPerspectiveFloor (juce::Graphics&, juce::Rectangle<float>, float, float) {}
float waveformPreviewValue (int, float) { return 0.0f; }
