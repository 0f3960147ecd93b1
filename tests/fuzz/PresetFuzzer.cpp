#include "FuzzSupport.h"

#include <climits>

// Preset files come from disk and from other users. Loading arbitrary bytes as a preset either
// fails and changes nothing, or replaces the sound while the controller mappings in force stay
// exactly as they were, the undo history is empty and no learn is left armed.

namespace
{
struct Fixture
{
    Fixture()
    {
        processor.setMidiCcMapping (3, { 74, 1, 0, false, true });
        processor.setMidiCcMapping (9, { 128, 0, 22, true, false });
        processor.getStateInformation (initialState);
    }

    BrimvaleAudioProcessor processor;
    juce::MemoryBlock initialState;
};

int countMappingContainers (const juce::ValueTree& state)
{
    int count = 0;

    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase ("MidiCcMappings"))
            ++count;

    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace FuzzSupport;
    using Access = BrimvaleProcessorTestAccess;

    if (size > (size_t) INT_MAX)
        return 0;

    // One processor, reset to the same state (with two mappings) before every input.
    static Fixture fixture;
    auto& processor = fixture.processor;
    processor.setStateInformation (fixture.initialState.getData(), (int) fixture.initialState.getSize());
    const auto before = takeSnapshot (processor);
    Access::setDspResetPending (processor, false);

    if (! processor.loadPresetData (data, (int) size))
    {
        BRIMVALE_FUZZ_CHECK (takeSnapshot (processor) == before);
        BRIMVALE_FUZZ_CHECK (! Access::dspResetPending (processor));
        return 0;
    }

    BRIMVALE_FUZZ_CHECK (takeSnapshot (processor).mappingWords == before.mappingWords);
    BRIMVALE_FUZZ_CHECK (countMappingContainers (processor.getValueTreeState().state) == 1);
    checkStateIsSane (processor);
    BRIMVALE_FUZZ_CHECK (! processor.getUndoManager().canUndo());
    BRIMVALE_FUZZ_CHECK (Access::midiLearnSlot (processor) == -1);
    BRIMVALE_FUZZ_CHECK (Access::dspResetPending (processor));

    juce::MemoryBlock saved;
    checkSavedStateReadsBack (processor, saved);
    return 0;
}
