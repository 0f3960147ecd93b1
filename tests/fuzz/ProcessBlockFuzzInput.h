#pragma once

#include <cstdint>
#include <limits>

// The byte format the ProcessBlock fuzz target reads and the seed generator writes.
//
//   header:  byte channels (bit 0: 0 mono, 1 stereo), byte sample-rate index,
//            uint16 prepared block size (mod 4097)
//   then commands until the input ends, each a command byte (mod numCommands) and its operands:
//     setParameter         uint16 parameter index, byte normalised value x 255
//     setParameterRaw      uint16 parameter index, float normalised value (any bits: NaN, inf, ...)
//     movePlayHead         byte flags, float tempo, double ppq position (see PlayHeadFlags)
//     midiLearn            byte operation, byte learnable index, then for setMapping five bytes
//     processBlock         uint16 samples (mod 4097), byte signal (see Signal), signal operands,
//                          byte MIDI events (mod 8), each byte length (mod 12, + 1), the bytes, uint16 position
namespace ProcessBlockFuzzInput
{
enum Command : uint8_t { setParameter, setParameterRaw, movePlayHead, midiLearn, processBlock, numCommands };

inline constexpr double sampleRates[] { 1000.0, 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
inline constexpr int numSampleRates = (int) (sizeof (sampleRates) / sizeof (sampleRates[0]));
inline constexpr int maxBlockSize = 4096;

enum PlayHeadFlags : uint8_t
{
    hasPosition = 1 << 0,
    isPlaying = 1 << 1,
    hasTempo = 1 << 2,
    hasPpq = 1 << 3,
    jumpToPpq = 1 << 4, // else the position keeps advancing from where it was
};

// Signal byte: bits 0-1 the kind, bits 2-4 the sine amplitude index, bit 7 bypassed processing.
enum SignalKind : uint8_t { silence, sine, rawSamples, sineWithSpecialValues };
inline constexpr uint8_t bypassedBit = 0x80;

// rawSamples: channels x samples raw floats, channel by channel.
// sineWithSpecialValues: byte count (mod 4, + 1), each uint16 position, byte channel, byte selector.
inline constexpr float sineAmplitudes[] { 0.0f, 0.1f, 0.5f, 1.0f, 2.0f, 1.0e3f, 1.0e20f, 3.0e38f };

inline float specialValue (uint8_t selector)
{
    constexpr float values[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(), 1.0e30f,
                               std::numeric_limits<float>::denorm_min(), -0.0f };
    return values[selector % 8];
}

// midiLearn operations; setMapping reads slot, controller, channel, target and flag bytes,
// each offset so that out-of-range values (-1, 24, 129, ...) come up too.
enum LearnOperation : uint8_t { beginLearn, completeLearn, cancelLearn, unlearn, setMapping, numLearnOperations };
} // namespace ProcessBlockFuzzInput
