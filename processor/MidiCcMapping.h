#pragma once

#include <cstdint>

// One decoded controller mapping. ccNumber: -1 none, 0-127 controller, 128 pitch bend;
// channel: 0 any, 1-16; targetIndex: -1 none, else an index into the learnable parameters.
struct MidiCcMapping
{
    int ccNumber = -1;
    int channel = 0;
    int targetIndex = -1;
    bool invert = false;
    bool pickup = true;

    bool operator== (const MidiCcMapping& other) const noexcept
    {
        return ccNumber == other.ccNumber && channel == other.channel && targetIndex == other.targetIndex
            && invert == other.invert && pickup == other.pickup;
    }
};

// The packed form of a mapping slot, as the audio thread reads it from one 64-bit atomic:
// bits 0-7 ccNumber + 1, 8-12 channel, 13-22 targetIndex + 1, 23 invert, 24 pickup.
namespace MidiCcSlotWord
{
inline constexpr uint64_t empty = 0x1000000;
inline constexpr uint64_t invertBit = uint64_t { 1 } << 23;
inline constexpr uint64_t pickupBit = uint64_t { 1 } << 24;

inline uint64_t pack (const MidiCcMapping& m) noexcept
{
    const auto clampInt = [] (int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    const auto cc = (uint64_t) (clampInt (m.ccNumber, -1, 128) + 1);
    const auto channel = (uint64_t) clampInt (m.channel, 0, 16);
    const auto target = (uint64_t) (clampInt (m.targetIndex, -1, 1022) + 1);
    return cc | (channel << 8) | (target << 13) | (m.invert ? invertBit : 0) | (m.pickup ? pickupBit : 0);
}

inline int controllerField (uint64_t word) noexcept { return (int) (word & 0xFF); }
inline int channelField (uint64_t word) noexcept { return (int) ((word >> 8) & 0x1F); }
inline int targetField (uint64_t word) noexcept { return (int) ((word >> 13) & 0x3FF); }
inline bool invertField (uint64_t word) noexcept { return (word & invertBit) != 0; }
inline bool pickupField (uint64_t word) noexcept { return (word & pickupBit) != 0; }

inline MidiCcMapping unpack (uint64_t word) noexcept
{
    return { controllerField (word) - 1, channelField (word), targetField (word) - 1, invertField (word), pickupField (word) };
}
} // namespace MidiCcSlotWord

// The audio thread's pickup (soft takeover) state of one slot.
struct MidiCcSlotState
{
    uint64_t lastSlotWord = ~uint64_t { 0 };
    int32_t pickupSide = 0;
    bool pickedUp = false;
};

// A captured learn event: slot * 8192 + channel * 256 + ccNumber + 1, or -1 for none.
namespace MidiLearnEventWord
{
inline constexpr int none = -1;
inline int encode (int slot, int channel, int ccNumber) noexcept { return slot * 8192 + channel * 256 + ccNumber + 1; }
inline int slotOf (int word) noexcept { return (word - 1) / 8192; }
inline int channelOf (int word) noexcept { return ((word - 1) % 8192) / 256; }
inline int ccNumberOf (int word) noexcept { return (word - 1) % 256; }
} // namespace MidiLearnEventWord
