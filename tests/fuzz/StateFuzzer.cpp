#include "FuzzSupport.h"

#include <climits>

// A host hands back whatever bytes it stored (or a damaged project does). Restoring them either
// changes nothing at all or leaves a sane state, with an empty undo history, that saves to a
// block which restores the very same parameters and controller mappings.

namespace
{
struct Fixture
{
    Fixture() { processor.getStateInformation (initialState); }

    BrimvaleAudioProcessor processor;
    juce::MemoryBlock initialState;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace FuzzSupport;
    using Access = BrimvaleProcessorTestAccess;

    if (size > (size_t) INT_MAX)
        return 0;

    // One processor for all inputs (building 195 parameters would dominate the run), reset to
    // the same state first, so a crash still reproduces from its input alone.
    static Fixture fixture;
    auto& processor = fixture.processor;
    processor.setStateInformation (fixture.initialState.getData(), (int) fixture.initialState.getSize());

    const auto before = takeSnapshot (processor);
    Access::setDspResetPending (processor, false);

    processor.setStateInformation (data, (int) size);

    // The reset request is raised only by a restore that went through.
    if (! Access::dspResetPending (processor))
    {
        BRIMVALE_FUZZ_CHECK (takeSnapshot (processor) == before);
        return 0;
    }

    checkStateIsSane (processor);
    BRIMVALE_FUZZ_CHECK (! processor.getUndoManager().canUndo());
    BRIMVALE_FUZZ_CHECK (! processor.getUndoManager().canRedo());
    BRIMVALE_FUZZ_CHECK ((int) processor.getValueTreeState().state.getProperty ("brimStateVersion")
                         == BrimvaleAudioProcessor::currentStateVersion);

    const auto restored = takeSnapshot (processor);
    juce::MemoryBlock saved;
    checkSavedStateReadsBack (processor, saved);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto again = takeSnapshot (processor);

    BRIMVALE_FUZZ_CHECK (again.mappingWords == restored.mappingWords);
    BRIMVALE_FUZZ_CHECK (again.parameters.size() == restored.parameters.size());

    // Plain values go through decimal text, so allow for the last bits of a float.
    for (size_t i = 0; i < again.parameters.size(); ++i)
        BRIMVALE_FUZZ_CHECK (std::abs (again.parameters[i] - restored.parameters[i]) <= 1.0e-6f);

    return 0;
}
