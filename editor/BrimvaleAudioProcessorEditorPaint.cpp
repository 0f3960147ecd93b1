#include "EditorParts.h"

// The window background, top bar, logo and page backdrops.

void BrimvaleAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff171719));
}
