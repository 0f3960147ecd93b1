/*
 * Tests the actions that randomise effects, LFOs, Wanders and the modulation matrix. The actions
 * of a processor share one random sequence with a fixed starting seed, so results can be pinned as
 * exact values and as numbers of draws. Most tests set up a processor, run an action and read the
 * parameters back in plain units, often as snapshots keyed by ID. Others check limits over many
 * runs, which parameters an action may touch, and that one undo reverts it. Setup edits must be
 * flushed and cleared before the undo history is inspected.
 */
#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace
{
using Processor = BrimvaleAudioProcessor;
using Access = BrimvaleProcessorTestAccess;
using ProcessorTestHelpers::flushUndoRecording;
using ProcessorTestHelpers::plainValue;
using ProcessorTestHelpers::setPlain;
using Snapshot = std::map<juce::String, float>;
using Step = std::function<void (Processor&)>;

constexpr int numRows = Processor::numMatrixRows;

// The generator's documented step, written out independently of juce::Random.
juce::int64 seedAfterDraws (int draws)
{
    uint64_t seed = 0x42564C45;

    // One pass per draw, so 0 draws returns the starting seed. The arithmetic is unsigned: the
    // product may wrap at 64 bits without changing the low 48 bits, which are the ones the mask
    // keeps. Signed overflow would be undefined.
    for (int i = 0; i < draws; ++i)
        seed = (seed * 0x5DEECE66DULL + 11) & ((uint64_t (1) << 48) - 1);

    return (juce::int64) seed;
}

// Stores plain values rather than normalised ones, so a failure message reads in the units of the
// parameter. Being an ordered map, two snapshots can be compared directly with ==.
Snapshot takeSnapshot (Processor& processor)
{
    Snapshot snapshot;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            snapshot[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

    return snapshot;
}

juce::String modId (int row, const char* suffix) { return Processor::makeMatrixParameterId (row, suffix); }

// The row is zero-based, so row 0 writes the "mod1" parameters. Source 0 and destination 0 are the
// "Off" entries of their lists.
void setMatrixRow (Processor& processor, int row, bool enabled, int source, int destination, float depth)
{
    setPlain (processor, modId (row, "Enabled"), enabled ? 1.0f : 0.0f);
    setPlain (processor, modId (row, "Source"), (float) source);
    setPlain (processor, modId (row, "Destination"), (float) destination);
    setPlain (processor, modId (row, "Depth"), depth);
}

// Choice parameters report their index as a float, and the cast turns it back into the list index.
int rowChoice (Processor& processor, int row, const char* suffix) { return (int) plainValue (processor, modId (row, suffix)); }
bool rowEnabled (Processor& processor, int row) { return plainValue (processor, modId (row, "Enabled")) > 0.5f; }

// Brings the whole matrix to disabled rows with no source, no destination and zero depth, the
// state that counts as empty in the tests below.
void resetMatrix (Processor& processor)
{
    for (int row = 0; row < numRows; ++row)
        setMatrixRow (processor, row, false, 0, 0, 0.0f);
}

/** Setup changes are recorded now and forgotten, so only the action's own steps remain. */
void forgetHistory (Processor& processor)
{
    // The order matters: changes still waiting to be recorded would otherwise enter the history
    // after it was cleared and look like a step of the action.
    flushUndoRecording (processor);
    processor.getUndoManager().clearUndoHistory();
}

void noSetup (Processor&) {}

void twoActiveRows (Processor& processor)
{
    // A row is active when it is enabled and has both a source and a destination. Rows 0 and 5
    // leave a gap, so an action cannot pass by treating the first rows as the active ones.
    setMatrixRow (processor, 0, true, 1, 1, 50.0f);
    setMatrixRow (processor, 5, true, 6, 12, -30.0f);
}

// An ID split into family, 1-based number and suffix: "lfo3Rate" is { "lfo", 3, "Rate" }.
struct ParsedId
{
    juce::String family, suffix;
    // Stays 0 for an ID without digits, which cannot be mistaken for a generator or row because
    // those count from 1.
    int number = 0;
};

// Splits at the first run of digits: in "mod24Depth" the digits start at 3 and end before 5,
// giving "mod", "Depth" and 24. An ID without digits, such as "amMix", comes back whole as the
// family, which is why the effect checks pass the family to isEffectParameter.
ParsedId parseId (const juce::String& id)
{
    const int firstDigit = id.indexOfAnyOf ("0123456789");

    if (firstDigit < 0)
        return { id, {}, 0 };

    int end = firstDigit;
    // The length test comes first, so the loop ends at the end of an ID that finishes in digits.
    while (end < id.length() && juce::CharacterFunctions::isDigit (id[end]))
        ++end;

    return { id.substring (0, firstDigit), id.substring (end), id.substring (firstDigit, end).getIntValue() };
}

// A generator's timing control in use: Rate when free running, Division when synced.
bool isTimingControlInUse (const ParsedId& parsed, const Snapshot& after)
{
    // Reads Sync from the snapshot taken after the action, because the "with mode" actions may
    // switch it in the same run. at() throws when there is no such ID, so callers must check that
    // the family is "lfo" or "wander" first; their && order does that.
    const bool synced = after.at (parsed.family + juce::String (parsed.number) + "Sync") > 0.5f;
    return (parsed.suffix == "Rate" && ! synced) || (parsed.suffix == "Division" && synced);
}

// Undo writes values back through the parameters' ranges, so compare within a rounding error.
::testing::AssertionResult matches (const Snapshot& actual, const Snapshot& expected)
{
    // The tolerance is relative above 1 and absolute below it: 440 may differ by 0.0044, while
    // 0.05 may differ by 0.00001. IDs are taken from the expected side, and at() throws if the
    // other snapshot lacks one.
    for (const auto& [id, value] : expected)
    {
        const float other = actual.at (id);
        if (std::abs (other - value) > 1.0e-5f * std::max (1.0f, std::abs (value)))
            return ::testing::AssertionFailure() << id << " is " << other << ", expected " << value;
    }

    return ::testing::AssertionSuccess();
}

// These 22 IDs match the 22 draws that the effect action takes. The master controls are left out,
// since that action must not move them.
bool isEffectParameter (const juce::String& id)
{
    static const juce::StringArray ids { "ringFrequency", "ringFine", "ringPhase", "ringStereoPhase", "ringFeedback",
                                         "ringShape", "ringDrive", "ringSpread", "ringWidth", "ringMix", "ringWave",
                                         "amFrequency", "amDepth", "amPhase", "amStereoPhase", "amBias", "amShape",
                                         "amDrive", "amSpread", "amWidth", "amMix", "amWave" };
    return ids.contains (id);
}

bool isLfoShapeOrTiming (const ParsedId& parsed, const Snapshot& after)
{
    // The family is tested first so that isTimingControlInUse is only reached for IDs that have a
    // Sync parameter beside them.
    return parsed.family == "lfo"
        && (juce::StringArray { "Wave", "Phase", "Fade", "Offset", "Retrigger" }.contains (parsed.suffix)
            || isTimingControlInUse (parsed, after));
}
} // namespace

//==============================================================================
TEST (RandomiseActions, SameActionsOnNewProcessorsGiveSameValues)
{
    Processor first, second;
    first.randomiseEffectParameters();
    second.randomiseEffectParameters();
    const auto firstRun = takeSnapshot (first);
    EXPECT_EQ (firstRun, takeSnapshot (second));

    // The sequence runs on: a second run in the same processor gives a different patch.
    first.randomiseEffectParameters();
    int differing = 0;
    for (const auto& [id, value] : takeSnapshot (first))
        if (value != firstRun.at (id))
            ++differing;
    // The action redraws 22 parameters. The margin of two allows for values that repeat by chance,
    // which is likeliest for the waveforms with their 11 entries.
    EXPECT_GE (differing, 20);
}

// Values worked out by hand from the seed and the documented draw order; a change in the
// number, order or kind of draws, or in a value formula, moves at least one of them.
TEST (RandomiseActions, FirstActionOnNewProcessorGivesPinnedValues)
{
    struct Case
    {
        const char* name;
        Step setup, action;
        // Only the listed IDs are compared. Some entries are parameters that must keep their
        // value, such as lfo1Division = 4 while LFO 1 is switched to free running.
        std::vector<std::pair<juce::String, float>> expected;
    };

    const Case cases[] = {
        { "effect parameters", noSetup, [] (Processor& p) { p.randomiseEffectParameters(); },
          { { "ringFine", 0.4f }, { "ringPhase", 349.1f }, { "ringFeedback", 26.0f }, { "ringDrive", 2.6f },
            { "ringWave", 4.0f }, { "amBias", 25.6f }, { "amMix", 60.2f }, { "amWave", 8.0f } } },
        // Every LFO starts synced, so the second draw of each is its Division.
        { "LFOs", noSetup, [] (Processor& p) { p.randomiseLfos(); },
          { { "lfo1Wave", 4.0f }, { "lfo1Division", 8.0f }, { "lfo1Phase", 349.0f }, { "lfo1Offset", 23.4f },
            { "lfo1Retrigger", 1.0f }, { "lfo2Wave", 6.0f }, { "lfo2Division", 13.0f }, { "lfo2Retrigger", 0.0f },
            { "lfo4Wave", 2.0f }, { "lfo4Division", 12.0f }, { "lfo1Sync", 1.0f }, { "lfo1Unipolar", 1.0f } } },
        { "LFO timing with mode", noSetup, [] (Processor& p) { p.randomiseLfoTiming (true); },
          { { "lfo1Sync", 0.0f }, { "lfo1Division", 4.0f }, { "lfo2Sync", 1.0f }, { "lfo2Division", 4.0f },
            { "lfo3Sync", 0.0f }, { "lfo4Sync", 1.0f }, { "lfo4Division", 13.0f } } },
        // Empty matrix: 23 shuffle draws pick rows 1, 2, 5, 13, 7, 23, then four draws per row.
        { "matrix assignments, empty matrix", noSetup, [] (Processor& p) { p.randomiseMatrixAssignments(); },
          { { "mod1Source", 3.0f }, { "mod1Destination", 12.0f }, { "mod1Depth", -54.3f }, { "mod1Enabled", 1.0f },
            { "mod2Source", 7.0f }, { "mod2Destination", 9.0f }, { "mod2Depth", 73.5f },
            { "mod23Source", 5.0f }, { "mod23Destination", 3.0f }, { "mod23Depth", 45.9f }, { "mod23Enabled", 1.0f },
            { "mod3Enabled", 0.0f }, { "mod24Enabled", 0.0f } } },
        { "matrix contiguous", noSetup, [] (Processor& p) { p.randomiseMatrixContiguous(); },
          { { "mod1Source", 5.0f }, { "mod1Destination", 22.0f }, { "mod1Depth", -35.2f }, { "mod2Source", 3.0f },
            { "mod2Destination", 20.0f }, { "mod2Depth", 80.2f }, { "mod18Enabled", 1.0f }, { "mod19Enabled", 0.0f } } },
        { "scramble, four active rows",
          [] (Processor& p)
          {
              // Row 1 is "mod2", so the four rows appear below as mod2, mod4, mod9 and mod20.
              // Sources, destinations and depths are shuffled separately: sources 1, 2, 3, 4
              // become 1, 4, 2, 3, destinations 5, 6, 7, 8 become 8, 5, 7, 6, and depths 10, 20,
              // 30, 40 become 20, 10, 30, 40.
              setMatrixRow (p, 1, true, 1, 5, 10.0f);
              setMatrixRow (p, 3, true, 2, 6, 20.0f);
              setMatrixRow (p, 8, true, 3, 7, 30.0f);
              setMatrixRow (p, 19, true, 4, 8, 40.0f);
          },
          [] (Processor& p) { p.scrambleMatrixRoutes(); },
          { { "mod2Source", 1.0f }, { "mod2Destination", 8.0f }, { "mod2Depth", 20.0f },
            { "mod4Source", 4.0f }, { "mod4Destination", 5.0f }, { "mod4Depth", 10.0f },
            { "mod9Source", 2.0f }, { "mod9Destination", 7.0f }, { "mod9Depth", 30.0f },
            { "mod20Source", 3.0f }, { "mod20Destination", 6.0f }, { "mod20Depth", 40.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        c.setup (processor);
        // Runs on a new processor for each case, since the expected values hold only for an action
        // that starts from the initial seed.
        c.action (processor);

        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (plainValue (processor, id), value, 1.0e-3f) << id;
    }

    // The rates are set on their normalised scale.
    Processor processor;
    // With this seed LFO 1 and LFO 3 come out free running, as lfo1Sync and lfo3Sync show above,
    // so their Rates are the controls that get drawn. The tolerance leaves room for the rate
    // snapping to its 0.001 step.
    processor.randomiseLfoTiming (true);
    EXPECT_NEAR (processor.getValueTreeState().getParameter ("lfo1Rate")->getValue(), 0.5022f, 2.0e-3f);
    EXPECT_NEAR (processor.getValueTreeState().getParameter ("lfo3Rate")->getValue(), 0.3705f, 2.0e-3f);
}

// Compares the generator's state instead of any parameter. An extra or missing draw is caught even
// when the values it leads to look plausible, and it would shift the result of the actions that
// follow.
TEST (RandomiseActions, EachActionTakesItsDocumentedNumberOfDraws)
{
    struct Case
    {
        const char* name;
        Step setup, action;
        int draws;
    };

    // One active row leaves scrambling with nothing to exchange, so it must take no draws at all.
    const auto oneActiveRow = [] (Processor& p) { setMatrixRow (p, 4, true, 2, 3, 40.0f); };
    const auto threeActiveRows = [] (Processor& p)
    {
        twoActiveRows (p);
        setMatrixRow (p, 20, true, 9, 22, 10.0f);
    };
    // A row with a source but no destination is not active and takes no draws.
    const auto twoActiveRowsAndAnInactiveOne = [] (Processor& p)
    {
        twoActiveRows (p);
        setMatrixRow (p, 10, true, 3, 0, 10.0f);
    };

    // The counts add up from the parts. An LFO takes 6 draws (wave, timing, phase, fade, offset,
    // retrigger), so four take 24. Choosing rows in an empty matrix takes 23, one less than its 24
    // rows, and each routed row takes 4. Scrambling n active rows shuffles three lists at n - 1
    // draws each: 3 for two rows, 6 for three.
    const Case cases[] = {
        { "effect parameters", noSetup, [] (Processor& p) { p.randomiseEffectParameters(); }, 22 },
        { "everything, empty matrix", noSetup, [] (Processor& p) { p.randomiseAll(); }, 22 + 1 + 24 + 23 + 6 * 4 },
        { "everything, two active rows", twoActiveRows, [] (Processor& p) { p.randomiseAll(); }, 22 + 1 + 24 + 2 * 4 },
        { "LFOs", noSetup, [] (Processor& p) { p.randomiseLfos(); }, 24 },
        { "LFO timing", noSetup, [] (Processor& p) { p.randomiseLfoTiming (false); }, 4 },
        { "LFO timing + mode", noSetup, [] (Processor& p) { p.randomiseLfoTiming (true); }, 8 },
        { "Wander timing", noSetup, [] (Processor& p) { p.randomiseWanderTiming (false); }, 4 },
        { "Wander timing + mode", noSetup, [] (Processor& p) { p.randomiseWanderTiming (true); }, 8 },
        { "all LFOs", noSetup, [] (Processor& p) { p.randomiseLfo (-1); }, 8 },
        { "one LFO", noSetup, [] (Processor& p) { p.randomiseLfo (2); }, 2 },
        { "LFO index above range", noSetup, [] (Processor& p) { p.randomiseLfo (9); }, 2 },
        { "all Wanders", noSetup, [] (Processor& p) { p.randomiseWander (-3); }, 4 },
        { "one Wander", noSetup, [] (Processor& p) { p.randomiseWander (0); }, 1 },
        { "assignments, empty matrix", noSetup, [] (Processor& p) { p.randomiseMatrixAssignments(); }, 23 + 6 * 4 },
        { "assignments, two active rows", twoActiveRowsAndAnInactiveOne, [] (Processor& p) { p.randomiseMatrixAssignments(); }, 8 },
        // The first draw of a new processor gives a block of 18 rows.
        { "contiguous", noSetup, [] (Processor& p) { p.randomiseMatrixContiguous(); }, 1 + 18 * 4 },
        { "scramble, one active row", oneActiveRow, [] (Processor& p) { p.scrambleMatrixRoutes(); }, 0 },
        { "scramble, two active rows", twoActiveRowsAndAnInactiveOne, [] (Processor& p) { p.scrambleMatrixRoutes(); }, 3 },
        { "scramble, three active rows", threeActiveRows, [] (Processor& p) { p.scrambleMatrixRoutes(); }, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        c.setup (processor);
        c.action (processor);
        // Setup only writes parameters and takes no draws, so the seed reflects the action alone.
        EXPECT_EQ (Access::actionRandomSeed (processor), seedAfterDraws (c.draws));
    }
}

// Gives each action a rule for the parameters it may change and reports a change outside that rule
// by ID. Indices passed to the actions count from 0 while parsed numbers count from 1, so
// randomiseLfo (1) may only touch number 2.
TEST (RandomiseActions, EachActionChangesOnlyItsOwnParameters)
{
    using MayChange = std::function<bool (const ParsedId&, const Snapshot& after)>;

    struct Case
    {
        const char* name;
        Step action;
        MayChange mayChange;
    };

    // Covers just one of Rate and Division per Wander, whichever its Sync setting puts in use. A
    // change to the idle one is a failure.
    const auto wanderTiming = [] (const ParsedId& id, const Snapshot& after)
    { return id.family == "wander" && isTimingControlInUse (id, after); };
    const auto lfoWaveOrTiming = [] (const ParsedId& id, const Snapshot& after)
    { return id.family == "lfo" && (id.suffix == "Wave" || isTimingControlInUse (id, after)); };
    const auto matrix = [] (const ParsedId& id, const Snapshot&) { return id.family == "mod"; };

    const Case cases[] = {
        { "effect parameters", [] (Processor& p) { p.randomiseEffectParameters(); },
          [] (const ParsedId& id, const Snapshot&) { return isEffectParameter (id.family); } },
        { "everything", [] (Processor& p) { p.randomiseAll(); },
          [] (const ParsedId& id, const Snapshot& after)
          { return isEffectParameter (id.family) || id.family == "effectOrder" || id.family == "mod" || isLfoShapeOrTiming (id, after); } },
        { "LFOs", [] (Processor& p) { p.randomiseLfos(); }, isLfoShapeOrTiming },
        { "LFO timing", [] (Processor& p) { p.randomiseLfoTiming (false); },
          [] (const ParsedId& id, const Snapshot& after) { return id.family == "lfo" && isTimingControlInUse (id, after); } },
        { "LFO timing + mode", [] (Processor& p) { p.randomiseLfoTiming (true); },
          [] (const ParsedId& id, const Snapshot& after)
          { return id.family == "lfo" && (id.suffix == "Sync" || isTimingControlInUse (id, after)); } },
        { "Wander timing", [] (Processor& p) { p.randomiseWanderTiming (false); }, wanderTiming },
        { "Wander timing + mode", [] (Processor& p) { p.randomiseWanderTiming (true); },
          [] (const ParsedId& id, const Snapshot& after)
          { return id.family == "wander" && (id.suffix == "Sync" || isTimingControlInUse (id, after)); } },
        { "all LFOs", [] (Processor& p) { p.randomiseLfo (-1); }, lfoWaveOrTiming },
        { "LFO 2", [] (Processor& p) { p.randomiseLfo (1); },
          [=] (const ParsedId& id, const Snapshot& after) { return id.number == 2 && lfoWaveOrTiming (id, after); } },
        { "LFO index above range acts on LFO 4", [] (Processor& p) { p.randomiseLfo (7); },
          [=] (const ParsedId& id, const Snapshot& after) { return id.number == 4 && lfoWaveOrTiming (id, after); } },
        { "all Wanders", [] (Processor& p) { p.randomiseWander (-1); }, wanderTiming },
        { "Wander 3", [] (Processor& p) { p.randomiseWander (2); },
          [=] (const ParsedId& id, const Snapshot& after) { return id.number == 3 && wanderTiming (id, after); } },
        { "matrix assignments", [] (Processor& p) { p.randomiseMatrixAssignments(); }, matrix },
        { "matrix contiguous", [] (Processor& p) { p.randomiseMatrixContiguous(); }, matrix },
        { "scramble never enables or disables a row", [] (Processor& p) { p.scrambleMatrixRoutes(); },
          [] (const ParsedId& id, const Snapshot&) { return id.family == "mod" && id.suffix != "Enabled"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;

        // Mixed sync states, so each generator's timing rule is exercised both ways.
        setPlain (processor, "lfo1Sync", 0.0f);
        // The LFOs start synced, so switching off 1 and 3 leaves 2 and 4 synced.
        setPlain (processor, "lfo3Sync", 0.0f);
        setPlain (processor, "wander2Sync", 1.0f);
        setPlain (processor, "wander4Sync", 1.0f);
        // Three active rows: row 0 routes source 1 to destination 5 at depth 20, and row 2 routes
        // 3 to 7 at 60. They give scrambling something to exchange.
        for (int row = 0; row < 3; ++row)
            setMatrixRow (processor, row, true, row + 1, row + 5, 20.0f * (float) (row + 1));

        // Guards against an empty pass: an action that did nothing would satisfy the rule below
        // without testing it.
        bool anyChanged = false;

        for (int run = 0; run < 6; ++run)
        {
            // Taken again for each run, so a change is judged against the state just before it and
            // with the sync settings of that run.
            const auto before = takeSnapshot (processor);
            c.action (processor);
            const auto after = takeSnapshot (processor);

            for (const auto& [id, value] : after)
            {
                // Exact comparison is right here, because a parameter that was not written reads
                // back the identical float.
                if (value == before.at (id))
                    continue;

                anyChanged = true;
                EXPECT_TRUE (c.mayChange (parseId (id), after)) << id << " changed in run " << run;
            }
        }

        EXPECT_TRUE (anyChanged);
    }
}

TEST (RandomiseActions, EffectAndLfoValuesStayWithinTheirCaps)
{
    Processor processor;
    auto& state = processor.getValueTreeState();
    // Both values are set before the loop and compared again after it, to show that 200 effect
    // runs leave the master controls alone.
    setPlain (processor, "masterMix", 37.0f);
    setPlain (processor, "masterOutput", -6.0f);
    // Track the extremes over the 200 runs, so that the test can also tell whether the ranges are
    // really used.
    float lowestFeedback = 0.0f, highestFeedback = 0.0f, highestDrive = 0.0f;

    for (int run = 0; run < 200; ++run)
    {
        processor.randomiseEffectParameters();
        const auto value = [&] (const char* id) { return plainValue (processor, id); };

        for (const char* drive : { "ringDrive", "amDrive" })
        {
            EXPECT_LE (value (drive), 3.0f + 1.0e-4f);
            highestDrive = std::max (highestDrive, value (drive));
        }

        EXPECT_LE (std::abs (value ("ringFeedback")), 72.0f + 1.0e-4f);
        EXPECT_LE (std::abs (value ("amBias")), 85.0f + 1.0e-4f);
        EXPECT_GE (value ("amDepth"), 10.0f - 1.0e-4f);
        for (const char* atLeastTwenty : { "ringWidth", "amWidth", "ringMix", "amMix" })
            EXPECT_GE (value (atLeastTwenty), 20.0f - 1.0e-4f) << atLeastTwenty;

        // Frequencies are drawn on the skewed scale; the bottom of the AM span snaps to 0.05 Hz.
        for (const auto& [id, low, high] : { std::tuple ("ringFrequency", 0.18f, 0.95f), std::tuple ("amFrequency", 0.1f, 0.88f) })
        {
            // The limits are given on the normalised scale and converted to Hz by the parameter
            // itself. For ringFrequency, 0.18 corresponds to about 1.69 Hz and 0.95 to about 15
            // kHz.
            auto* parameter = state.getParameter (id);
            const float hz = value (id);
            EXPECT_GE (hz, parameter->convertFrom0to1 (low) - 1.0e-3f) << id;
            EXPECT_LE (hz, parameter->convertFrom0to1 (high) + 1.0e-3f) << id;
        }

        lowestFeedback = std::min (lowestFeedback, value ("ringFeedback"));
        highestFeedback = std::max (highestFeedback, value ("ringFeedback"));
    }

    // The caps are reached, not just respected.
    EXPECT_LT (lowestFeedback, -65.0f);
    EXPECT_GT (highestFeedback, 65.0f);
    // A new processor starts from a fixed seed, so the extremes are the same each time the test
    // runs and the thresholds do not depend on luck.
    EXPECT_GT (highestDrive, 2.8f);
    EXPECT_FLOAT_EQ (plainValue (processor, "masterMix"), 37.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "masterOutput"), -6.0f);

    for (int run = 0; run < 100; ++run)
    {
        processor.randomiseLfos();

        for (int n = 0; n < Processor::numGenerators; ++n)
        {
            const auto id = [n] (const char* suffix) { return Processor::makeLfoParameterId (n, suffix); };
            // The Fade cap applies to the normalised value: 0.65 in a range of 0 to 10 with skew
            // 0.30103 is about 2.39. The Offset cap below is in plain units.
            EXPECT_LE (state.getParameter (id ("Fade"))->getValue(), 0.65f + 1.0e-4f);
            EXPECT_LE (std::abs (plainValue (processor, id ("Offset"))), 65.0f + 1.0e-4f);
        }
    }
}

TEST (RandomiseActions, MatrixAssignmentsOnEmptyMatrixRouteSixRows)
{
    Processor processor;

    for (int run = 0; run < 20; ++run)
    {
        // Needed on each run. The six rows routed by the previous run would otherwise be active,
        // and the action would redraw those instead of choosing rows in an empty matrix.
        resetMatrix (processor);
        processor.randomiseMatrixAssignments();
        int routed = 0;

        for (int row = 0; row < numRows; ++row)
        {
            const int source = rowChoice (processor, row, "Source");
            const int destination = rowChoice (processor, row, "Destination");
            // Depth is drawn with either sign, so its size is what must lie between 12 and 95.
            const float depth = std::abs (plainValue (processor, modId (row, "Depth")));

            // Rows that were not chosen must still be completely empty, not just disabled.
            if (! rowEnabled (processor, row))
            {
                EXPECT_EQ (source, 0);
                EXPECT_EQ (destination, 0);
                EXPECT_EQ (depth, 0.0f);
                continue;
            }

            ++routed;
            // With no performance source in the matrix, the pool is sources 1 to 8.
            EXPECT_TRUE (source >= 1 && source <= 8) << source;
            EXPECT_TRUE (destination >= 1 && destination <= 22) << destination;
            EXPECT_TRUE (depth >= 12.0f - 1.0e-4f && depth <= 95.0f + 1.0e-4f) << depth;
        }

        EXPECT_EQ (routed, 6);
    }
}

// Randomising must not route a performance controller the patch does not already use.
TEST (RandomiseActions, MatrixSourcePoolHoldsOnlyPerformanceSourcesInUse)
{
    // Indices into the modulation source list, whose entry 0 is "Off".
    constexpr int velocity = 10, aftertouch = 11;
    const auto setUp = [] (Processor& p)
    {
        resetMatrix (p);
        setMatrixRow (p, 0, true, 1, 1, 50.0f);
        setMatrixRow (p, 1, false, velocity, 5, 25.0f); // disabled: not active
        setMatrixRow (p, 2, true, aftertouch, 7, -40.0f);
    };

    const auto sourcesInUse = [] (Processor& p)
    {
        // Collects the sources of enabled rows only; a set is enough because the test asks whether
        // a source appears, not how often.
        std::set<int> sources;
        for (int row = 0; row < numRows; ++row)
            if (rowEnabled (p, row))
                sources.insert (rowChoice (p, row, "Source"));
        return sources;
    };

    Processor processor;
    bool aftertouchDrawn = false;

    for (int run = 0; run < 60; ++run)
    {
        // Restores the starting matrix, because a run may replace aftertouch in row 2 and so
        // remove it from the pool for the next one.
        setUp (processor);
        processor.randomiseMatrixAssignments();
        const auto sources = sourcesInUse (processor);
        for (const int source : sources)
            EXPECT_TRUE ((source >= 1 && source <= 8) || source == aftertouch) << source;
        // Gathered over 60 runs, since a single run has only two rows to draw and may well miss
        // it.
        aftertouchDrawn |= sources.count (aftertouch) > 0;

        // Only the active rows are rerouted; the disabled one keeps its settings.
        EXPECT_FALSE (rowEnabled (processor, 1));
        // Row 1 holds velocity but is disabled, so it must neither be rerouted nor add velocity to
        // the pool. The source check above would fail on a 10.
        EXPECT_EQ (rowChoice (processor, 1, "Source"), velocity);
        EXPECT_EQ (rowChoice (processor, 1, "Destination"), 5);
        EXPECT_FLOAT_EQ (plainValue (processor, modId (1, "Depth")), 25.0f);
        for (int row = 3; row < numRows; ++row)
            EXPECT_FALSE (rowEnabled (processor, row));
    }

    EXPECT_TRUE (aftertouchDrawn);

    // The contiguous fill counts every row's source, enabled or not.
    bool velocityDrawn = false;

    // The same starting matrix now allows velocity as well, because row 1 counts here despite
    // being disabled. Sources 9 and 12 are in none of the rows and must stay out.
    for (int run = 0; run < 30; ++run)
    {
        setUp (processor);
        processor.randomiseMatrixContiguous();
        const auto sources = sourcesInUse (processor);
        velocityDrawn |= sources.count (velocity) > 0;
        for (const int excluded : { 9, 12 })
            EXPECT_EQ (sources.count (excluded), 0u);
    }

    EXPECT_TRUE (velocityDrawn);
}

TEST (RandomiseActions, MatrixContiguousFillsOneBlockFromTheFirstRow)
{
    Processor processor;
    // Fills the last row beforehand, so a block that ends earlier has something to clear.
    setMatrixRow (processor, 23, true, 4, 4, 80.0f);
    // Each starts at the opposite end of the range, so the first run replaces both.
    int smallestCount = numRows, largestCount = 0;

    for (int run = 0; run < 200; ++run)
    {
        processor.randomiseMatrixContiguous();

        int count = 0;
        // Counts enabled rows from the top; the bound is tested first so that a full matrix stops
        // at 24. A gap in the block would end the count early and make the check of the remaining
        // rows fail.
        while (count < numRows && rowEnabled (processor, count))
            ++count;

        ASSERT_GE (count, 1);
        smallestCount = std::min (smallestCount, count);
        largestCount = std::max (largestCount, count);

        for (int row = 0; row < count; ++row)
        {
            const float depth = std::abs (plainValue (processor, modId (row, "Depth")));
            EXPECT_TRUE (rowChoice (processor, row, "Source") >= 1 && rowChoice (processor, row, "Source") <= 8);
            EXPECT_TRUE (rowChoice (processor, row, "Destination") >= 1 && rowChoice (processor, row, "Destination") <= 22);
            EXPECT_TRUE (depth >= 12.0f - 1.0e-4f && depth <= 95.0f + 1.0e-4f) << depth;
        }

        // Rows below the block must be emptied, including those that an earlier, longer block had
        // filled.
        for (int row = count; row < numRows; ++row)
        {
            EXPECT_FALSE (rowEnabled (processor, row));
            EXPECT_EQ (rowChoice (processor, row, "Source"), 0);
            EXPECT_EQ (rowChoice (processor, row, "Destination"), 0);
            EXPECT_EQ (plainValue (processor, modId (row, "Depth")), 0.0f);
        }
    }

    // Over 200 runs the block length should come close to both ends, 1 and 24 rows.
    EXPECT_LE (smallestCount, 3);
    EXPECT_GE (largestCount, 22);
}

TEST (RandomiseActions, ScrambleOnlyChangesHowTheActiveRoutesArePaired)
{
    Processor processor;
    const int activeRows[] = { 0, 3, 4, 10, 17 };
    const int rowSources[] = { 1, 2, 6, 9, 3 };
    // Depths are compared in the parameter's 0.1 steps: writing one back may round differently.
    const auto depthSteps = [&processor] (int row) { return std::lround (10.0f * plainValue (processor, modId (row, "Depth"))); };
    // Multisets compare contents regardless of order but keep count of duplicates, so a value that
    // is lost and replaced by a copy of another is noticed.
    std::multiset<int> sources, destinations;
    std::multiset<long> depths;

    for (int k = 0; k < 5; ++k)
    {
        const int row = activeRows[k];
        // Gives each row its own destination and depth: k = 3 writes destination 11 and depth -50
        // + 61.5 = 11.5, which is stored as 115 steps.
        setMatrixRow (processor, row, true, rowSources[k], 3 * k + 2, -50.0f + 20.5f * (float) k);
        sources.insert (rowSources[k]);
        destinations.insert (3 * k + 2);
        depths.insert (depthSteps (row));
    }

    setMatrixRow (processor, 6, false, 2, 9, 15.0f); // disabled: left alone
    bool pairingChanged = false;

    for (int run = 0; run < 20; ++run)
    {
        processor.scrambleMatrixRoutes();
        std::multiset<int> newSources, newDestinations;
        std::multiset<long> newDepths;

        for (int k = 0; k < 5; ++k)
        {
            const int row = activeRows[k];
            EXPECT_TRUE (rowEnabled (processor, row));
            newSources.insert (rowChoice (processor, row, "Source"));
            newDestinations.insert (rowChoice (processor, row, "Destination"));
            newDepths.insert (depthSteps (row));
            // Set once a destination sits in a different row than at the start. One shuffle may
            // leave them in place, so the result is collected over 20 runs.
            pairingChanged |= rowChoice (processor, row, "Destination") != 3 * k + 2;
        }

        EXPECT_EQ (newSources, sources);
        EXPECT_EQ (newDestinations, destinations);
        EXPECT_EQ (newDepths, depths);
        // The disabled row has a source and a destination, so it would enter the exchange if
        // scrambling looked at those alone.
        EXPECT_FALSE (rowEnabled (processor, 6));
        EXPECT_EQ (rowChoice (processor, 6, "Destination"), 9);
    }

    EXPECT_TRUE (pairingChanged);

    // A single active row has nothing to pair with.
    Processor single;
    setMatrixRow (single, 2, true, 3, 4, 60.0f);
    const auto before = takeSnapshot (single);
    single.scrambleMatrixRoutes();
    // Exact equality is possible because nothing should be written at all; a value written back
    // might round differently.
    EXPECT_EQ (takeSnapshot (single), before);
}

TEST (RandomiseActions, OneUndoStepRevertsEachAction)
{
    struct Case
    {
        const char* name;
        Step setup, action;
        const char* transaction;
        // True when the action joins a compound action that is already under way instead of
        // starting its own undo step.
        bool honoursCompoundFlag;
    };

    const Case cases[] = {
        { "effect parameters", noSetup, [] (Processor& p) { p.randomiseEffectParameters(); }, "Randomise effect parameters", true },
        { "everything", twoActiveRows, [] (Processor& p) { p.randomiseAll(); }, "Randomise effects + order + LFOs + matrix", false },
        { "everything, empty matrix", noSetup, [] (Processor& p) { p.randomiseAll(); }, "Randomise effects + order + LFOs + matrix", false },
        { "LFOs", noSetup, [] (Processor& p) { p.randomiseLfos(); }, "Randomise LFOs", true },
        { "LFO timing", noSetup, [] (Processor& p) { p.randomiseLfoTiming (false); }, "Randomise LFO timing", true },
        { "LFO timing + mode", noSetup, [] (Processor& p) { p.randomiseLfoTiming (true); }, "Randomise LFO timing + mode", true },
        { "Wander timing", noSetup, [] (Processor& p) { p.randomiseWanderTiming (false); }, "Randomise Wander timing", true },
        { "Wander timing + mode", noSetup, [] (Processor& p) { p.randomiseWanderTiming (true); }, "Randomise Wander timing + mode", true },
        { "all LFOs", noSetup, [] (Processor& p) { p.randomiseLfo (-1); }, "Randomise LFO shapes + timing", false },
        { "one LFO", noSetup, [] (Processor& p) { p.randomiseLfo (2); }, "Randomise LFO 3", false },
        { "all Wanders", noSetup, [] (Processor& p) { p.randomiseWander (-1); }, "Randomise Wander timing", false },
        { "one Wander", noSetup, [] (Processor& p) { p.randomiseWander (3); }, "Randomise Wander 4", false },
        { "matrix assignments", noSetup, [] (Processor& p) { p.randomiseMatrixAssignments(); }, "Randomise matrix assignments", true },
        { "matrix contiguous", noSetup, [] (Processor& p) { p.randomiseMatrixContiguous(); }, "Randomise matrix (contiguous)", false },
        { "scramble", [] (Processor& p) { twoActiveRows (p); setMatrixRow (p, 9, true, 4, 20, 70.0f); },
          [] (Processor& p) { p.scrambleMatrixRoutes(); }, "Scramble matrix routes", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        {
            Processor processor;
            c.setup (processor);
            // Done before the snapshot, so that the one undo below can lead back exactly to this
            // state and not past the setup.
            forgetHistory (processor);
            const auto before = takeSnapshot (processor);

            c.action (processor);
            // Recording is deferred, so the action's changes must be flushed before the
            // descriptions are read.
            flushUndoRecording (processor);
            EXPECT_FALSE (Access::compoundActionInProgress (processor));
            // The expected array has a single entry, so this checks the name of the step and also
            // that there is only one. Names count from 1: randomiseLfo (2) is "Randomise LFO 3".
            EXPECT_EQ (processor.getUndoManager().getUndoDescriptions(), juce::StringArray (c.transaction));
            // Without a real change the undo check below would prove nothing, so the test stops
            // here if the snapshots are equal.
            ASSERT_NE (takeSnapshot (processor), before);

            EXPECT_TRUE (processor.undo());
            EXPECT_TRUE (matches (takeSnapshot (processor), before));
        }

        // Inside a compound action, the actions that honour the flag add to its transaction.
        {
            Processor processor;
            c.setup (processor);
            forgetHistory (processor);

            processor.beginUndoTransaction ("Compound");
            // The flag is set after the transaction is opened and covers only the action. An
            // action that honours it records into "Compound". One that ignores it opens its own
            // transaction, and "Compound", having received no changes, must not appear in the
            // list.
            Access::setCompoundActionInProgress (processor, true);
            c.action (processor);
            Access::setCompoundActionInProgress (processor, false);
            flushUndoRecording (processor);
            EXPECT_EQ (processor.getUndoManager().getUndoDescriptions(),
                       juce::StringArray (c.honoursCompoundFlag ? "Compound" : c.transaction));
        }
    }
}
