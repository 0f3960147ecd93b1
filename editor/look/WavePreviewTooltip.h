#pragma once

#include <juce_core/juce_core.h>

// A WAVEFORM knob's tooltip that the look-and-feel draws as a picture of the waveform instead
// of text: the prefix, the stage ("RING" or "AM"), the waveform index and its display name,
// separated by "|".
namespace WavePreviewTooltip
{
inline const juce::String prefix { "BRIMVALE_WAVE_PREVIEW|" };

inline juce::String make (bool isAmStage, int waveIndex, const juce::String& title)
{
    return prefix + (isAmStage ? "AM" : "RING") + "|" + juce::String (waveIndex) + "|" + title;
}

inline bool isPreview (const juce::String& tip) { return tip.startsWith (prefix); }
} // namespace WavePreviewTooltip
