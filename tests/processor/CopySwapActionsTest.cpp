/*
 * Exercises the processor's copy, swap and matrix row actions, checking parameter values, undo
 * steps and host notifications. Helpers set generators and rows to known plain values, then take
 * snapshots of the normalised values to compare before and after an action. Set-up has to end with
 * the history forgotten, so that the undo descriptions read later belong to the action under test.
 * Undo descriptions are read through a helper that flushes first, because parameter changes reach
 * the undo history through a separate recording step. Tables of cases run on a fresh processor
 * each, so no case inherits values or history from another.
 */
#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
using Processor = BrimvaleAudioProcessor;
using ProcessorTestHelpers::flushUndoRecording;
using ProcessorTestHelpers::plainValue;
using ProcessorTestHelpers::setPlain;
using Step = std::function<void (Processor&)>;

constexpr int numRows = Processor::numMatrixRows;
constexpr int numGenerators = Processor::numGenerators;

// Position ties the tables together: entry k here names the parameter that receives entry k of the
// matching settings arrays. For LFOs entry 2 is Sync, which is 1 in settings A and 0 in settings
// B. Reordering one table means reordering its partners, and the loops over them expect nine
// entries.
const char* const lfoSuffixes[] = { "Wave", "Rate", "Sync", "Division", "Phase", "Unipolar", "Retrigger", "Fade", "Offset" };
const char* const wanderSuffixes[] = { "Rate", "Sync", "Division", "Feel", "Smooth", "Range", "Unipolar", "Retrigger", "Offset" };

// Two settings of each family that differ in all nine parameters, bools included.
const float lfoSettingsA[] = { 2.0f, 3.5f, 1.0f, 7.0f, 90.0f, 1.0f, 0.0f, 2.5f, 40.0f };
const float lfoSettingsB[] = { 5.0f, 0.2f, 0.0f, 12.0f, 270.0f, 0.0f, 1.0f, 0.4f, -25.0f };
const float wanderSettingsA[] = { 1.2f, 1.0f, 3.0f, 10.0f, 20.0f, 30.0f, 0.0f, 0.0f, -40.0f };
const float wanderSettingsB[] = { 0.02f, 0.0f, 18.0f, 90.0f, 65.0f, 5.0f, 1.0f, 1.0f, 55.0f };

// Lets one set of helpers serve LFOs and Wanders. It holds plain pointers and owns nothing; they
// refer to the namespace-level tables above, which live for the whole run.
struct Family
{
    // Takes a zero-based generator index and a suffix, and returns the parameter ID.
    juce::String (*makeId) (int, const juce::String&);
    const char* const* suffixes;
    const float* settingsA;
    const float* settingsB;
};

const Family lfoFamily { &Processor::makeLfoParameterId, lfoSuffixes, lfoSettingsA, lfoSettingsB };
const Family wanderFamily { &Processor::makeWanderParameterId, wanderSuffixes, wanderSettingsA, wanderSettingsB };

// Values are in plain units, such as 90 for Phase, and the index is zero-based.
void configure (Processor& processor, const Family& family, int index, const float* settings)
{
    for (int k = 0; k < 9; ++k)
        setPlain (processor, family.makeId (index, family.suffixes[k]), settings[k]);
}

// Values come back in suffix order, so the results for two generators of one family can be
// compared element by element. The parameter pointer is used unchecked, so a suffix that matches
// no parameter would crash here.
std::vector<float> normalisedSettings (Processor& processor, const Family& family, int index)
{
    std::vector<float> values;
    for (int k = 0; k < 9; ++k)
        values.push_back (processor.getValueTreeState().getParameter (family.makeId (index, family.suffixes[k]))->getValue());
    return values;
}

// Rows are zero-based here but one-based in the IDs: row 0 with "Source" gives "mod1Source", and
// row 23 gives "mod24Source".
juce::String modId (int row, const char* suffix) { return Processor::makeMatrixParameterId (row, suffix); }

void setMatrixRow (Processor& processor, int row, bool enabled, int source, int destination, float depth)
{
    setPlain (processor, modId (row, "Enabled"), enabled ? 1.0f : 0.0f);
    setPlain (processor, modId (row, "Source"), (float) source);
    setPlain (processor, modId (row, "Destination"), (float) destination);
    setPlain (processor, modId (row, "Depth"), depth);
}

// Values follow the processor's own parameter order, so entry i of two snapshots is the same
// parameter and whole snapshots can be compared exactly.
std::vector<float> allNormalisedValues (Processor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// The flush must come first: set-up changes still waiting to be recorded would otherwise enter the
// history after it was cleared and show up as an extra step.
void forgetHistory (Processor& processor)
{
    flushUndoRecording (processor);
    processor.getUndoManager().clearUndoHistory();
}

// Returns the names of the transactions that can be undone. Calling it also has an effect, since
// it records pending changes; the tests rely on that before they call undo.
juce::StringArray undoSteps (Processor& processor)
{
    flushUndoRecording (processor);
    return processor.getUndoManager().getUndoDescriptions();
}

// Counts what the host would be told.
struct GestureCounter : juce::AudioProcessorListener
{
    int gestures = 0, changes = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
};

/** A patch where every generator has its own settings and rows 1-12 route sources 1-12. */
void setUpDistinctPatch (Processor& processor)
{
    // The settings alternate: generators 0 and 2 get A, 1 and 3 get B. A swap of 0 and 3 is
    // therefore visible, while a copy from 2 to 0 would not be.
    for (int n = 0; n < numGenerators; ++n)
    {
        configure (processor, lfoFamily, n, n % 2 == 0 ? lfoSettingsA : lfoSettingsB);
        configure (processor, wanderFamily, n, n % 2 == 0 ? wanderSettingsA : wanderSettingsB);
    }

    // Row 0 routes source 1 to destination 1 at depth 10, and row 11 routes source 12 to
    // destination 12 at depth 21.
    for (int row = 0; row < Processor::numSources; ++row)
        setMatrixRow (processor, row, true, row + 1, row % 22 + 1, 10.0f + (float) row);
}
} // namespace

//==============================================================================
TEST (CopySwapActions, CopiesAndSwapsMoveAllNineSettingsInOneUndoStep)
{
    struct Case
    {
        const Family& family;
        bool swap;
        // Zero-based, unlike the numbers in the transaction name. For a copy, first is the origin
        // and second the target.
        int first, second;
        const char* transaction;
        Step action;
    };

    const Case cases[] = {
        { wanderFamily, false, 2, 0, "Copy Wander 3 to Wander 1", [] (Processor& p) { p.copyWander (2, 0); } },
        // LFO 1 is synced and LFO 2 is not: the copy brings Sync, Division and Rate alike.
        { lfoFamily, false, 0, 1, "Copy LFO 1 to LFO 2", [] (Processor& p) { p.copyLfo (0, 1); } },
        { lfoFamily, true, 0, 3, "Swap LFO 1 / 4", [] (Processor& p) { p.swapLfos (0, 3); } },
        { wanderFamily, true, 2, 1, "Swap Wander 3 / 2", [] (Processor& p) { p.swapWanders (2, 1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.transaction);
        Processor processor;
        setUpDistinctPatch (processor);
        // Set-up alone may leave the pair equal, as with Wanders 2 and 0, which both hold settings
        // A. Giving the two opposite settings makes a copy or swap that does nothing fail.
        configure (processor, c.family, c.first, c.family.settingsA);
        configure (processor, c.family, c.second, c.family.settingsB);
        forgetHistory (processor);

        const auto before = allNormalisedValues (processor);
        const auto first = normalisedSettings (processor, c.family, c.first);
        const auto second = normalisedSettings (processor, c.family, c.second);
        ASSERT_NE (first, second);

        c.action (processor);

        if (c.swap)
        {
            EXPECT_EQ (normalisedSettings (processor, c.family, c.first), second);
            EXPECT_EQ (normalisedSettings (processor, c.family, c.second), first);
        }
        else
        {
            // A copy must leave its origin as it was and make the target equal to it.
            EXPECT_EQ (normalisedSettings (processor, c.family, c.first), first);
            EXPECT_EQ (normalisedSettings (processor, c.family, c.second), first);
        }

        // Nothing else moves; in particular every row keeps routing the same source number.
        const auto after = allNormalisedValues (processor);
        const auto& parameters = processor.getParameters();
        for (size_t i = 0; i < after.size(); ++i)
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i])->getParameterID();
            // The target may change in either action, but the first generator is exempt only in a
            // swap. A copy that altered its origin would therefore be caught below.
            const bool inAction = id.startsWith (c.family.makeId (c.second, {})) || (c.swap && id.startsWith (c.family.makeId (c.first, {})));
            if (! inAction)
            {
                EXPECT_EQ (after[i], before[i]) << id;
            }
        }

        for (int row = 0; row < Processor::numSources; ++row)
            EXPECT_EQ ((int) plainValue (processor, modId (row, "Source")), row + 1);

        // A single description proves that the nine changes share one transaction. This call also
        // flushes, so the undo that follows has the action to revert.
        EXPECT_EQ (undoSteps (processor), juce::StringArray (c.transaction));
        EXPECT_TRUE (processor.undo());
        EXPECT_EQ (allNormalisedValues (processor), before);
    }
}

// Swapping is its own inverse for the values, yet both swaps must stay in the history as separate
// steps.
TEST (CopySwapActions, SwapTwiceRestoresBothGeneratorsInTwoSteps)
{
    Processor processor;
    setUpDistinctPatch (processor);
    forgetHistory (processor);
    const auto before = allNormalisedValues (processor);

    // The undo steps are read between the swaps for the flush alone, and the list is dropped. It
    // records the first swap before the second puts the old values back.
    processor.swapLfos (0, 3);
    (void) undoSteps (processor);
    processor.swapLfos (0, 3);

    EXPECT_EQ (allNormalisedValues (processor), before);
    EXPECT_EQ (undoSteps (processor), juce::StringArray ("Swap LFO 1 / 4", "Swap LFO 1 / 4"));
}

// Actions whose guard fails, or whose targets already hold their values, tell the host
// nothing and record nothing. A failed guard opens no transaction either: a change made
// afterwards still joins the transaction that was open before.
TEST (CopySwapActions, RejectedOrRedundantActionsLeaveNoTrace)
{
    struct Case
    {
        const char* name;
        Step action;
        // Name under which a later change is recorded. It stays "Open" when the action starts no
        // transaction, and is the action's own name when it starts one but changes nothing.
        juce::String transactionOpenAfter = "Open";
    };

    // The rejected indices sit just outside the valid ranges: generators 0 to 3, rows 0 to 23 and
    // sources 1 to 12. Enabling an already enabled row passes its guard but still expects "Open",
    // because that action joins whatever transaction is current.
    const Case cases[] = {
        { "copy LFO onto itself", [] (Processor& p) { p.copyLfo (1, 1); } },
        { "copy LFO from a negative index", [] (Processor& p) { p.copyLfo (-1, 2); } },
        { "copy LFO to index 4", [] (Processor& p) { p.copyLfo (0, 4); } },
        { "copy Wander to index 4", [] (Processor& p) { p.copyWander (0, 4); } },
        { "copy Wander from index 4", [] (Processor& p) { p.copyWander (4, 0); } },
        { "swap Wander with itself", [] (Processor& p) { p.swapWanders (2, 2); } },
        { "swap LFO with a negative index", [] (Processor& p) { p.swapLfos (3, -1); } },
        { "enable row -1", [] (Processor& p) { p.enableMatrixRow (-1); } },
        { "enable row 24", [] (Processor& p) { p.enableMatrixRow (24); } },
        { "assign source 0", [] (Processor& p) { p.assignMatrixSource (5, 0); } },
        { "assign source 13", [] (Processor& p) { p.assignMatrixSource (5, 13); } },
        { "assign to row 24", [] (Processor& p) { p.assignMatrixSource (24, 3); } },
        { "assign to row -1", [] (Processor& p) { p.assignMatrixSource (-1, 3); } },
        { "clear row 24", [] (Processor& p) { p.clearMatrixRow (24); } },
        { "clear row -1", [] (Processor& p) { p.clearMatrixRow (-1); } },
        // Same-valued targets: the setters skip them.
        { "copy between identical LFOs", [] (Processor& p) { p.copyLfo (0, 2); }, "Copy LFO 1 to LFO 3" },
        { "swap identical Wanders", [] (Processor& p) { p.swapWanders (1, 3); }, "Swap Wander 2 / 4" },
        { "clear a cleared row", [] (Processor& p) { p.clearMatrixRow (8); }, "Clear matrix row 9" },
        { "assign the source a row already has", [] (Processor& p) { p.assignMatrixSource (0, 4); }, "Assign matrix source" },
        { "enable an enabled row", [] (Processor& p) { p.enableMatrixRow (0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        // LFOs 0 and 2 match, as do Wanders 1 and 3, which the copy and swap cases between
        // identical generators need.
        configure (processor, lfoFamily, 0, lfoSettingsA);
        configure (processor, lfoFamily, 2, lfoSettingsA);
        configure (processor, wanderFamily, 1, wanderSettingsB);
        configure (processor, wanderFamily, 3, wanderSettingsB);
        // Row 8 keeps its defaults, so clearing it changes nothing. The other rows are enabled
        // with source 4, which makes enabling row 0 or assigning it source 4 redundant.
        for (int row = 0; row < numRows; ++row)
            if (row != 8)
                setMatrixRow (processor, row, true, 4, 6, 30.0f);
        forgetHistory (processor);
        const auto before = allNormalisedValues (processor);

        GestureCounter counter;
        // The listener is attached just around the action, so neither set-up nor the later mix
        // change is counted. It must be removed before the counter goes out of scope.
        processor.addListener (&counter);
        processor.beginUndoTransaction ("Open");
        c.action (processor);
        processor.removeListener (&counter);

        EXPECT_EQ (counter.gestures, 0);
        EXPECT_EQ (counter.changes, 0);
        EXPECT_EQ (allNormalisedValues (processor), before);
        EXPECT_TRUE (undoSteps (processor).isEmpty());

        // An empty transaction leaves no description, so a real change is needed to reveal which
        // one is open. The mix value must differ from its current one for a step to be recorded.
        processor.setParameterPlainValue ("masterMix", 50.0f);
        EXPECT_EQ (undoSteps (processor), juce::StringArray (c.transactionOpenAfter));
    }
}

TEST (CopySwapActions, MatrixRowActions)
{
    {
        SCOPED_TRACE ("assign a source");
        Processor processor;
        // The row starts disabled, so the test can see that assigning a source also enables it
        // while destination and depth stay put.
        setMatrixRow (processor, 0, false, 2, 7, -35.0f);
        forgetHistory (processor);

        processor.assignMatrixSource (0, 5);
        EXPECT_EQ ((int) plainValue (processor, "mod1Source"), 5);
        EXPECT_EQ (plainValue (processor, "mod1Enabled"), 1.0f);
        EXPECT_EQ ((int) plainValue (processor, "mod1Destination"), 7);
        // Depth is compared with a tolerance because the plain value passes through the normalised
        // range and back, which can round it.
        EXPECT_NEAR (plainValue (processor, "mod1Depth"), -35.0f, 1.0e-4f);
        EXPECT_EQ (undoSteps (processor), juce::StringArray ("Assign matrix source"));

        EXPECT_TRUE (processor.undo());
        EXPECT_EQ ((int) plainValue (processor, "mod1Source"), 2);
        EXPECT_EQ (plainValue (processor, "mod1Enabled"), 0.0f);
    }

    // Two rows show that the step name follows the row: index 11 must give "Clear matrix row 12".
    for (const int row : { 0, 11 })
    {
        SCOPED_TRACE ("clear row " + juce::String (row + 1));
        Processor processor;
        setMatrixRow (processor, row, true, 9, 22, 64.0f);
        forgetHistory (processor);

        processor.clearMatrixRow (row);
        EXPECT_EQ (plainValue (processor, modId (row, "Enabled")), 0.0f);
        EXPECT_EQ (plainValue (processor, modId (row, "Source")), 0.0f);
        EXPECT_EQ (plainValue (processor, modId (row, "Destination")), 0.0f);
        EXPECT_EQ (plainValue (processor, modId (row, "Depth")), 0.0f);
        EXPECT_EQ (undoSteps (processor), juce::StringArray ("Clear matrix row " + juce::String (row + 1)));

        EXPECT_TRUE (processor.undo());
        EXPECT_EQ ((int) plainValue (processor, modId (row, "Source")), 9);
        EXPECT_NEAR (plainValue (processor, modId (row, "Depth")), 64.0f, 1.0e-4f);
    }

    {
        // As the editor does it: a source choice opens its transaction, the enable joins it.
        SCOPED_TRACE ("enable a row");
        Processor processor;
        forgetHistory (processor);

        processor.beginUndoTransaction ("Matrix source");
        processor.setParameterPlainValue ("mod24Source", 3.0f);
        // Index 23 is the row behind the "mod24" IDs. Enabling must not open a transaction, or the
        // source choice and the enable would become two steps.
        processor.enableMatrixRow (23);
        EXPECT_EQ (plainValue (processor, "mod24Enabled"), 1.0f);
        EXPECT_EQ (undoSteps (processor), juce::StringArray ("Matrix source"));

        // One undo has to revert both the enable and the source choice.
        EXPECT_TRUE (processor.undo());
        EXPECT_EQ (plainValue (processor, "mod24Enabled"), 0.0f);
        EXPECT_EQ (plainValue (processor, "mod24Source"), 0.0f);
    }
}
