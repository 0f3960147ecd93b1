#include "LabelStyles.h"

void styleCaptionLabel (juce::Label&, float, juce::Justification) {}
void styleValueLabel (juce::Label&) {}
