#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's eight named colours. Everything the editor draws takes its colours from here
// (directly, or with an alpha applied where it is drawn).
namespace Palette
{
inline const juce::Colour panel { 0xff242429 };      // panel and card fill, slider text-box background
inline const juce::Colour text { 0xffe9e9ed };       // labels, combo boxes, menus, buttons; knob pointer
inline const juce::Colour muted { 0xff7d7d86 };      // grid and floor lines, idle outlines
inline const juce::Colour accentBlue { 0xff2f7cff }; // the amplitude stage; modulation dot on knobs
inline const juce::Colour white { 0xffffffff };      // text of text buttons in the on state
inline const juce::Colour black { 0xff000000 };      // overlay shading
inline const juce::Colour accent { 0xff45c9ff };     // the ring stage, value arcs, focus, ticks, icons
inline const juce::Colour outline { 0xff3b3b42 };    // knob body, slider text-box outline
} // namespace Palette
