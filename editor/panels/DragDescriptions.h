#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the editor's drags carry: a kind prefix, a colon and an item.
//   effect cards:    "effectcard:ring", "effectcard:amplitude"
//   source displays: "modsource:" + source number 1-8 (LFO 1-4, Wander 1-4)
//   modulation panels: kind ("lfo" or "wander") + ":" + zero-based panel index
namespace DragDescriptions
{
inline const juce::String effectCardPrefix { "effectcard:" };
inline const juce::String modSourcePrefix { "modsource:" };

inline juce::String effectCard (bool isRing) { return effectCardPrefix + (isRing ? "ring" : "amplitude"); }
inline juce::String modSource (int sourceNumber) { return modSourcePrefix + juce::String (sourceNumber); }
inline juce::String modPanel (const juce::String& kind, int panelIndex) { return kind + ":" + juce::String (panelIndex); }

/** The number after the first ":" read as C's atoi reads it (blanks, sign, digits; 0 without
    digits or without a ":"). Saturates instead of overflowing. */
int numberAfterColon (const juce::String& description);

/** Starts dragging the description from the component through the drag container above it
    (the editor), with the framework's snapshot of the component as the image. False, and
    nothing started, when there is no container or it is already dragging. */
bool startDrag (juce::Component& source, const juce::String& description);
} // namespace DragDescriptions
