/*
 * Static accessors that read, and for two flags write, a processor's members directly, so a test
 * can check internal state without going through the processor's own methods. Each takes the
 * processor as an argument and the struct holds nothing itself. Scalars come back as copies taken
 * at the call, while stages, buffers and modulator states come back as const references into the
 * live processor, valid only while it exists.
 */
#pragma once

#include "BrimvaleAudioProcessor.h"

// The one window the tests have into the processor's private state. Add accessors here
// (never a second definition of this struct elsewhere) when a test needs to see more.
struct BrimvaleProcessorTestAccess
{
    static bool dspResetPending (const BrimvaleAudioProcessor& p) { return p.dspResetPending.load(); }
    static void setDspResetPending (BrimvaleAudioProcessor& p, bool value) { p.dspResetPending.store (value); }
    // One load fetches the whole 64-bit word, so its bits all belong to the same store. The cast
    // only makes the index unsigned: slot must already be within the array.
    static uint64_t midiCcSlotWord (const BrimvaleAudioProcessor& p, int slot) { return p.midiCcSlots[(size_t) slot].load(); }
    static int midiLearnSlot (const BrimvaleAudioProcessor& p) { return p.midiLearnSlot.load(); }
    static int midiLearnEvent (const BrimvaleAudioProcessor& p) { return p.midiLearnEvent.load(); }
    // Unlike the two learn values above, this is a plain read with no atomic load, so call it when
    // no other thread can be writing the field.
    static int midiLearnTargetIndex (const BrimvaleAudioProcessor& p) { return p.midiLearnTargetIndex; }
    static bool compoundActionInProgress (const BrimvaleAudioProcessor& p) { return p.compoundActionInProgress; }
    // juce::Random advances its seed with each draw, so an unchanged value between two calls shows
    // that nothing was drawn.
    static juce::int64 actionRandomSeed (const BrimvaleAudioProcessor& p) { return p.actionRandom.getSeed(); }
    // Writes the flag and nothing else; a test that sets it to true must also put it back.
    static void setCompoundActionInProgress (BrimvaleAudioProcessor& p, bool value) { p.compoundActionInProgress = value; }
    static const RingModulationStage& ringStage (const BrimvaleAudioProcessor& p) { return p.ringStage; }
    static const AmplitudeModulationStage& amStage (const BrimvaleAudioProcessor& p) { return p.amStage; }
    static const OutputLimiter& outputLimiter (const BrimvaleAudioProcessor& p) { return p.outputLimiter; }
    // Refers to the processor's own buffer, so copy it first to compare its contents before and
    // after a later change.
    static const juce::AudioBuffer<float>& dryBuffer (const BrimvaleAudioProcessor& p) { return p.dryBuffer; }
    static double hostBpm (const BrimvaleAudioProcessor& p) { return p.hostBpm; }
    static bool transportRetrigger (const BrimvaleAudioProcessor& p) { return p.transportRetrigger; }
    static float modWheelValue (const BrimvaleAudioProcessor& p) { return p.modWheelValue; }
    static float velocityValue (const BrimvaleAudioProcessor& p) { return p.velocityValue; }
    static float aftertouchValue (const BrimvaleAudioProcessor& p) { return p.aftertouchValue; }
    static int scopeWritePosition (const BrimvaleAudioProcessor& p, int ring) { return p.scopeWritePositions[ring].load(); }
    /** The raw published value, -1 included (getModulatedDestinationValue hides the -1). */
    static float publishedDestinationValue (const BrimvaleAudioProcessor& p, int d) { return p.modulatedDestinationValues[(size_t) d].load(); }
    static const LfoState& lfoState (const BrimvaleAudioProcessor& p, int index) { return p.lfoStates[(size_t) index]; }
    static const WanderState& wanderState (const BrimvaleAudioProcessor& p, int index) { return p.wanderStates[(size_t) index]; }
};
