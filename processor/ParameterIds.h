/*
 * Gives the processor its parameter vocabulary: string IDs for looking parameters up, and enums
 * whose numbers serve as choice values. A caller hands an ID to a setter together with a plain
 * value such as (float) LimiterMode::transparent. Position carries the meaning: suffix arrays pair
 * with slot enums, and LFO choices index tables and switches by number, so a reordered entry still
 * compiles but means something else.
 */
#pragma once

#include <array>

// Every parameter ID of the layout lives here; nothing else spells an ID literal.
// The indexed families (LFO, Wander, matrix) are built with the processor's ID builders
// from the suffixes below, whose order is the slot order of the family.
namespace ParameterIds
{
// A saved state identifies a parameter by this text, so changing a literal orphans values in
// existing sessions; the setters return silently when an ID finds no parameter.
inline constexpr const char* ringFrequency = "ringFrequency";
inline constexpr const char* ringFine = "ringFine";
inline constexpr const char* ringPhase = "ringPhase";
inline constexpr const char* ringStereoPhase = "ringStereoPhase";
inline constexpr const char* ringFeedback = "ringFeedback";
inline constexpr const char* ringShape = "ringShape";
inline constexpr const char* ringDrive = "ringDrive";
inline constexpr const char* ringSpread = "ringSpread";
inline constexpr const char* ringWidth = "ringWidth";
inline constexpr const char* ringMix = "ringMix";
inline constexpr const char* amFrequency = "amFrequency";
inline constexpr const char* amDepth = "amDepth";
inline constexpr const char* amPhase = "amPhase";
inline constexpr const char* amStereoPhase = "amStereoPhase";
inline constexpr const char* amBias = "amBias";
inline constexpr const char* amShape = "amShape";
inline constexpr const char* amDrive = "amDrive";
inline constexpr const char* amSpread = "amSpread";
inline constexpr const char* amWidth = "amWidth";
inline constexpr const char* amMix = "amMix";
inline constexpr const char* masterMix = "masterMix";
inline constexpr const char* masterOutput = "masterOutput";
inline constexpr const char* ringWave = "ringWave";
inline constexpr const char* amWave = "amWave";
inline constexpr const char* effectOrder = "effectOrder";
inline constexpr const char* frequencyDisplay = "frequencyDisplay";
inline constexpr const char* limiterMode = "limiterMode";

// Leaves out the off choice, which is destination 0 and has no array entry. Destination 11 is
// amFrequency, at index 10.
inline constexpr int numDestinations = 22;
inline constexpr int numGenerators = 4;
// Both generator families share this size; a std::array given too few suffixes still compiles and
// fills the rest with null pointers.
inline constexpr int numGeneratorSlots = 9;
inline constexpr int numMatrixRows = 24;
inline constexpr int numMatrixSlots = 4;

// Destination d (1..22) modulates modulationDestinationIds[d - 1]: the first 22 parameters of the layout.
inline constexpr std::array<const char*, numDestinations> modulationDestinationIds {
    ringFrequency, ringFine, ringPhase, ringStereoPhase, ringFeedback, ringShape, ringDrive,
    ringSpread, ringWidth, ringMix, amFrequency, amDepth, amPhase, amStereoPhase, amBias,
    amShape, amDrive, amSpread, amWidth, amMix, masterMix, masterOutput
};

inline constexpr std::array<const char*, numGeneratorSlots> lfoSuffixes {
    "Wave", "Rate", "Sync", "Division", "Phase", "Unipolar", "Retrigger", "Fade", "Offset"
};

inline constexpr std::array<const char*, numGeneratorSlots> wanderSuffixes {
    "Rate", "Sync", "Division", "Feel", "Smooth", "Range", "Unipolar", "Retrigger", "Offset"
};

inline constexpr std::array<const char*, numMatrixSlots> matrixSuffixes {
    "Enabled", "Source", "Destination", "Depth"
};

// Slot positions inside the families, matching the suffix arrays above.
enum LfoSlot { lfoWave, lfoRate, lfoSync, lfoDivision, lfoPhase, lfoUnipolar, lfoRetrigger, lfoFade, lfoOffset };
// Unscoped, so a slot converts to an index even into the wrong family: lfoRate is 1, which in
// wanderSuffixes is "Sync".
enum WanderSlot { wanderRate, wanderSync, wanderDivision, wanderFeel, wanderSmooth, wanderRange, wanderUnipolar, wanderRetrigger, wanderOffset };
enum MatrixSlot { matrixEnabled, matrixSource, matrixDestination, matrixDepth };
} // namespace ParameterIds

enum class EffectWaveform { sine, triangle, sawUp, square, sawDown, pulse25, halfSine, absoluteSine, exponential, sampleAndHold, smoothRandom };
// waveValue switches on these numbers. Here 3 is sawDown and 4 is square, the reverse of
// EffectWaveform, so the two can't be cast into each other.
enum class LfoWaveform { sine, triangle, sawUp, sawDown, square, sampleAndHold, smoothRandom };
// Indexes lfoDivisionBeats: eighthTriplet is 7, giving 1/3 quarter note per cycle, or 6 Hz at 120
// bpm.
enum class LfoDivision { whole, wholeTriplet, half, halfTriplet, quarter, quarterTriplet, eighth, eighthTriplet,
                         sixteenth, sixteenthTriplet, thirtySecond, thirtySecondTriplet, sixtyFourth, sixtyFourthTriplet,
                         twoBars, fourBars };
// Starts from the short notes, unlike LfoDivision, so numbers don't carry over: 4 is sixteenth
// here but quarter there.
enum class WanderDivision { sixtyFourth, sixtyFourthTriplet, thirtySecond, thirtySecondTriplet, sixteenth, sixteenthTriplet,
                            eighth, eighthTriplet, quarter, quarterTriplet, half, halfTriplet, whole, wholeTriplet,
                            oneBar, twoBars, fourBars, eightBars, sixteenBars, thirtyTwoBars, sixtyFourBars };
enum class ModulationSource { off, lfo1, lfo2, lfo3, lfo4, wander1, wander2, wander3, wander4, modWheel, velocity, aftertouch, inputEnvelope };
enum class ModulationDestination { off, ringFrequency, ringFine, ringPhase, ringStereoPhase, ringFeedback, ringShape, ringDrive,
                                   ringSpread, ringWidth, ringMix, amFrequency, amDepth, amPhase, amStereoPhase, amBias, amShape,
                                   amDrive, amSpread, amWidth, amMix, masterMix, masterOutput };
enum class LimiterMode { off, transparent, punch, softClip, hardClip, saturate };
// swapEffectOrder writes 0 or 1 as the normalised value, which equals these numbers only while
// there are exactly two orders.
enum class EffectOrder { ringThenAm, amThenRing };
enum class FrequencyDisplay { hertz, note };
