#pragma once

#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestAccess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Shared pieces of the fuzz targets and their seed generator.

/** The entry point libFuzzer calls with each input. */
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace FuzzSupport
{
/** A failed check is a crash to libFuzzer, which then saves the input that caused it. */
#define BRIMVALE_FUZZ_CHECK(condition)                                                              \
    do                                                                                              \
    {                                                                                               \
        if (! (condition))                                                                          \
        {                                                                                           \
            std::fprintf (stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)

/** Reads fuzz input front to back; past the end every value reads as zero, so any input is valid. */
class Reader
{
public:
    Reader (const uint8_t* dataIn, size_t sizeIn) : data (dataIn), size (sizeIn) {}

    bool exhausted() const noexcept { return position >= size; }

    uint8_t byte() noexcept { return position < size ? data[position++] : 0; }

    uint16_t uint16() noexcept
    {
        const auto low = byte();
        return (uint16_t) (low | (byte() << 8));
    }

    template <typename Value>
    Value raw() noexcept
    {
        uint8_t bytes[sizeof (Value)] {};

        for (auto& b : bytes)
            b = byte();

        Value value;
        std::memcpy (&value, bytes, sizeof (Value));
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

/** The matching writer, for the seed generator. */
class Writer
{
public:
    void byte (int value) { bytes.push_back ((uint8_t) value); }
    void uint16 (int value) { byte (value & 0xFF); byte ((value >> 8) & 0xFF); }

    template <typename Value>
    void raw (Value value)
    {
        uint8_t b[sizeof (Value)];
        std::memcpy (b, &value, sizeof (Value));
        bytes.insert (bytes.end(), b, b + sizeof (Value));
    }

    std::vector<uint8_t> bytes;
};

/** What a state or preset load may change: every parameter's normalised value and every mapping word. */
struct Snapshot
{
    std::vector<float> parameters;
    std::vector<uint64_t> mappingWords;

    bool operator== (const Snapshot& other) const
    {
        return mappingWords == other.mappingWords
            && parameters.size() == other.parameters.size()
            && std::memcmp (parameters.data(), other.parameters.data(), parameters.size() * sizeof (float)) == 0;
    }
};

inline Snapshot takeSnapshot (const BrimvaleAudioProcessor& processor)
{
    Snapshot snapshot;

    for (auto* parameter : processor.getParameters())
        snapshot.parameters.push_back (parameter->getValue());

    for (int slot = 0; slot < BrimvaleAudioProcessor::numMidiCcSlots; ++slot)
        snapshot.mappingWords.push_back (BrimvaleProcessorTestAccess::midiCcSlotWord (processor, slot));

    return snapshot;
}

/** Parameter values a host could never have set and mapping words the audio thread could misread. */
inline void checkStateIsSane (const BrimvaleAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        BRIMVALE_FUZZ_CHECK (value >= 0.0f && value <= 1.0f);
    }

    static const int numLearnable = BrimvaleAudioProcessor::getMidiLearnableParameterIds().size();

    for (int slot = 0; slot < BrimvaleAudioProcessor::numMidiCcSlots; ++slot)
    {
        const auto word = BrimvaleProcessorTestAccess::midiCcSlotWord (processor, slot);
        BRIMVALE_FUZZ_CHECK ((word >> 25) == 0);
        BRIMVALE_FUZZ_CHECK (MidiCcSlotWord::controllerField (word) <= 129);
        BRIMVALE_FUZZ_CHECK (MidiCcSlotWord::channelField (word) <= 16);
        BRIMVALE_FUZZ_CHECK (MidiCcSlotWord::targetField (word) <= numLearnable);

        // A controller without a target would never be applied; the loaders leave such slots empty.
        if (MidiCcSlotWord::controllerField (word) != 0)
            BRIMVALE_FUZZ_CHECK (MidiCcSlotWord::targetField (word) != 0);
    }
}

/** A block written by getStateInformation must read back as a version-2 "PARAMETERS" document. */
inline void checkSavedStateReadsBack (BrimvaleAudioProcessor& processor, juce::MemoryBlock& saved)
{
    saved.reset();
    processor.getStateInformation (saved);
    BRIMVALE_FUZZ_CHECK (saved.getSize() > 9);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    BRIMVALE_FUZZ_CHECK (xml != nullptr);
    BRIMVALE_FUZZ_CHECK (xml->getTagName() == "PARAMETERS");
    BRIMVALE_FUZZ_CHECK (xml->getIntAttribute ("brimStateVersion") == BrimvaleAudioProcessor::currentStateVersion);
}
} // namespace FuzzSupport
