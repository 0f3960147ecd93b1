/*
 * Builds the text of undo transactions: fixed wording is a compile-time constant, while wording
 * that depends on an index, a flag or a parameter ID comes from an inline function returning a
 * juce::String. The functions hold no state and don't range-check an index, so -1 yields the
 * number 0.
 */
#pragma once

#include <juce_core/juce_core.h>

// Every undo transaction name in the system lives here, so an action and its tests
// can never drift apart. Numbers in names are 1-based; callers pass 0-based indices.
namespace UndoTransactionNames
{
// The constants are plain character pointers, so compare them as juce::String text; == between two
// of them compares addresses.
inline constexpr const char* initialiseAll = "Init";
inline constexpr const char* initialiseRingStage = "Init Ring Mod";
inline constexpr const char* initialiseAmplitudeStage = "Init Amplitude Mod";
inline constexpr const char* swapEffectOrder = "Swap effect order";

inline constexpr const char* randomiseAll = "Randomise effects + order + LFOs + matrix";
inline constexpr const char* randomiseEffectParameters = "Randomise effect parameters";
inline constexpr const char* randomiseLfos = "Randomise LFOs";
inline constexpr const char* randomiseMatrixAssignments = "Randomise matrix assignments";
inline constexpr const char* randomiseMatrixContiguous = "Randomise matrix (contiguous)";
inline constexpr const char* scrambleMatrixRoutes = "Scramble matrix routes";
// Easily mistaken for randomiseLfos, whose text is "Randomise LFOs"; both have the same type, so a
// mix-up still compiles.
inline constexpr const char* randomiseAllLfos = "Randomise LFO shapes + timing";
inline constexpr const char* randomiseAllWanders = "Randomise Wander timing";

inline juce::String randomiseLfoTiming (bool includeSyncMode)
{
    // Both literals decay to const char*, which gives the conditional one common type before the
    // conversion to juce::String.
    return includeSyncMode ? "Randomise LFO timing + mode" : "Randomise LFO timing";
}

inline juce::String randomiseWanderTiming (bool includeSyncMode)
{
    return includeSyncMode ? "Randomise Wander timing + mode" : "Randomise Wander timing";
}

/** One LFO: "Randomise LFO n". */
inline juce::String randomiseLfo (int lfoIndex) { return "Randomise LFO " + juce::String (lfoIndex + 1); }

/** One Wander generator: "Randomise Wander n". */
inline juce::String randomiseWander (int wanderIndex) { return "Randomise Wander " + juce::String (wanderIndex + 1); }

// Source first, destination second: copyLfo (0, 2) gives "Copy LFO 1 to LFO 3". Both are ints, so
// reversed arguments compile and name the opposite direction.
inline juce::String copyLfo (int fromIndex, int toIndex)
{
    // Wrapping each number in juce::String makes + join text; a bare int added to a literal would
    // move the pointer instead.
    return "Copy LFO " + juce::String (fromIndex + 1) + " to LFO " + juce::String (toIndex + 1);
}

inline juce::String copyWander (int fromIndex, int toIndex)
{
    return "Copy Wander " + juce::String (fromIndex + 1) + " to Wander " + juce::String (toIndex + 1);
}

// The indices keep the order they are passed in, so (1, 0) gives "Swap LFO 2 / 1" and (0, 1) gives
// "Swap LFO 1 / 2", two different names for one pair.
inline juce::String swapLfos (int firstIndex, int secondIndex)
{
    return "Swap LFO " + juce::String (firstIndex + 1) + " / " + juce::String (secondIndex + 1);
}

inline juce::String swapWanders (int firstIndex, int secondIndex)
{
    return "Swap Wander " + juce::String (firstIndex + 1) + " / " + juce::String (secondIndex + 1);
}

inline constexpr const char* assignMatrixSource = "Assign matrix source";

inline juce::String clearMatrixRow (int rowIndex) { return "Clear matrix row " + juce::String (rowIndex + 1); }

inline constexpr const char* matrixSourceChoice = "Matrix source";
inline constexpr const char* matrixDestinationChoice = "Matrix destination";

// The colon and trailing space belong to the prefix, because midiLearn and midiUnlearn append the
// ID directly.
inline constexpr const char* midiLearnPrefix = "MIDI Learn: ";
inline constexpr const char* midiUnlearnPrefix = "Unlearn MIDI: ";

/** "MIDI Learn: " followed by the parameter ID. */
inline juce::String midiLearn (const juce::String& parameterId) { return midiLearnPrefix + parameterId; }

/** "Unlearn MIDI: " followed by the parameter ID. */
inline juce::String midiUnlearn (const juce::String& parameterId) { return midiUnlearnPrefix + parameterId; }
} // namespace UndoTransactionNames
