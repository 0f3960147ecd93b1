/*
 * Checks how parameter setters, stage initialisation, the effect order swap and controller
 * mappings turn into undo steps, and what undo and redo bring back. A setter changes the parameter
 * and tells its listeners at once, but the change enters the undo manager later, so helpers flush
 * it before they count or clear the history. Tests compare whole parameter snapshots taken before
 * and after an action, which also catches changes to parameters that should have stayed alone. The
 * DSP reset flag stays up until lowered, so tests lower it before the call that is meant to raise
 * it.
 */
#include "BrimvaleAudioProcessor.h"
#include "ParameterSnapshot.h"
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "UndoTransactionNames.h"

#include <gtest/gtest.h>

using ProcessorTestHelpers::flushUndoRecording;
using ProcessorTestHelpers::plainValue;
using Access = BrimvaleProcessorTestAccess;

namespace
{
// Counts what the host would see of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers itself for as long as it lives and keeps a reference, so it must be destroyed
    // before the parameter. Declaring it after the processor in a test ensures that.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++valueChanges; }
    // The host is told of the start and the end of a gesture through this one callback; the flag
    // picks which counter goes up.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    juce::AudioProcessorParameter& parameter;
    int gestureBegins = 0, gestureEnds = 0, valueChanges = 0;
};

// Undoes everything while counting, then redoes everything, so the processor ends with its changes
// in place. Steps that were already undone on entry are reapplied too, so call it only when
// nothing is waiting to be redone.
int countUndoSteps (BrimvaleAudioProcessor& processor)
{
    // Without this, changes still waiting to be recorded would be missing from the count.
    flushUndoRecording (processor);
    auto& undoManager = processor.getUndoManager();
    int steps = 0;

    // Works on the undo manager directly, so the count does not depend on the processor's own undo
    // method.
    while (undoManager.canUndo())
    {
        undoManager.undo();
        ++steps;
    }

    while (undoManager.canRedo())
        undoManager.redo();

    return steps;
}

// A processor whose parameters all differ from their defaults, with an empty history.
void prepareScrambled (BrimvaleAudioProcessor& processor, juce::int64 seed)
{
    ParameterSnapshot::randomiseAwayFromDefaults (processor, seed);
    flushUndoRecording (processor);
    // Comes after the flush: cleared earlier, the history would later receive the random changes
    // as a step of their own.
    processor.getUndoManager().clearUndoHistory();
    Access::setDspResetPending (processor, false);
}

// The parameters that initialising the ring stage must reset, and no others. A parameter added to
// that stage's initialisation has to be added here, or the stage test reports it as an unexpected
// change.
const juce::StringArray ringStageIds { ParameterIds::ringFrequency, ParameterIds::ringFine, ParameterIds::ringPhase,
                                       ParameterIds::ringStereoPhase, ParameterIds::ringFeedback, ParameterIds::ringShape,
                                       ParameterIds::ringDrive, ParameterIds::ringSpread, ParameterIds::ringWidth,
                                       ParameterIds::ringMix, ParameterIds::ringWave };

// The same for the amplitude stage, which has depth and bias where the ring stage has fine tuning
// and feedback.
const juce::StringArray amplitudeStageIds { ParameterIds::amFrequency, ParameterIds::amDepth, ParameterIds::amPhase,
                                            ParameterIds::amStereoPhase, ParameterIds::amBias, ParameterIds::amShape,
                                            ParameterIds::amDrive, ParameterIds::amSpread, ParameterIds::amWidth,
                                            ParameterIds::amMix, ParameterIds::amWave };
} // namespace

// Both setters limit their input to the parameter's range, and choices snap to the nearest entry.
// A normalised 1.5 is held at 1, which is 100 in ringMix's plain units; a plain 4.4 for the
// limiter becomes mode 4.
TEST (Undo, SettersClampSnapAndIgnoreUnknownIds)
{
    struct Case
    {
        const char* id;
        // Chooses the setter: true passes the input in plain units, false as a normalised value.
        bool plain;
        float input;
        float expectedPlain;
    };

    const Case cases[] = {
        { ParameterIds::ringMix, false, 1.5f, 100.0f },
        { ParameterIds::ringMix, false, -0.2f, 0.0f },
        { ParameterIds::ringWave, true, 2.6f, 3.0f },      // nearest choice: "Square"
        { ParameterIds::ringDrive, true, 20.0f, 12.0f },   // above the range: its top
        { ParameterIds::masterOutput, true, -99.0f, -24.0f },
        { ParameterIds::limiterMode, true, 4.4f, 4.0f },
    };

    for (const auto& c : cases)
    {
        BrimvaleAudioProcessor processor;

        if (c.plain)
            processor.setParameterPlainValue (c.id, c.input);
        else
            processor.setParameterNormalisedValue (c.id, c.input);

        EXPECT_FLOAT_EQ (plainValue (processor, c.id), c.expectedPlain) << c.id << " <- " << c.input;
    }

    BrimvaleAudioProcessor processor;
    const auto before = ParameterSnapshot::take (processor);
    processor.setParameterNormalisedValue ("noSuchParameter", 0.7f);
    processor.setParameterPlainValue ("noSuchParameter", 3.0f);
    processor.setParameterPlainValue ("ringmix", 3.0f); // IDs are case-sensitive
    EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
    // An ID that is not found must not leave an empty step in the history either.
    EXPECT_EQ (countUndoSteps (processor), 0);
}

// An unchanged value must not reach the host, which could otherwise record automation for it.
// Floats just above 0.25 are about 3e-8 apart, so 0.25 + 5e-8 is a different number, and this
// checks a tolerance and not plain equality.
TEST (Undo, SetterSendsOneGesturePerChangeAndNothingForAnUnchangedValue)
{
    BrimvaleAudioProcessor processor;
    auto* parameter = processor.getValueTreeState().getParameter (ParameterIds::ringMix);
    GestureCounter counter (*parameter);

    processor.setParameterNormalisedValue (ParameterIds::ringMix, 0.25f);
    EXPECT_EQ (counter.gestureBegins, 1);
    EXPECT_EQ (counter.gestureEnds, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    // Records the first change and then drops it, so the count at the end covers just the three
    // calls below.
    flushUndoRecording (processor);
    processor.getUndoManager().clearUndoHistory();

    // Within 1e-7 of the current value, and the same plain value again: nothing at all.
    processor.setParameterNormalisedValue (ParameterIds::ringMix, 0.25f + 5.0e-8f);
    // ringMix runs from 0 to 100, so plain 25 is the normalised 0.25 it already has.
    processor.setParameterPlainValue (ParameterIds::ringMix, 25.0f);
    processor.setParameterNormalisedValue (ParameterIds::ringMix, 0.25f);
    EXPECT_EQ (counter.gestureBegins, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    EXPECT_EQ (countUndoSteps (processor), 0);
}

// Starts from scrambled parameters and an empty history, so one undo must restore the whole
// snapshot and leave nothing further to undo. Redo must then bring back exactly the state after
// the action.
TEST (Undo, EachActionIsOneNamedUndoStepThatRedoReapplies)
{
    struct Case
    {
        const char* name;
        std::function<void (BrimvaleAudioProcessor&)> action;
    };

    const Case cases[] = {
        { UndoTransactionNames::initialiseAll, [] (BrimvaleAudioProcessor& p) { p.initialiseAllParameters(); } },
        { UndoTransactionNames::initialiseRingStage, [] (BrimvaleAudioProcessor& p) { p.initialiseEffectStage (true); } },
        { UndoTransactionNames::initialiseAmplitudeStage, [] (BrimvaleAudioProcessor& p) { p.initialiseEffectStage (false); } },
        { UndoTransactionNames::swapEffectOrder, [] (BrimvaleAudioProcessor& p) { p.swapEffectOrder(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrimvaleAudioProcessor processor;
        prepareScrambled (processor, 17);
        const auto before = ParameterSnapshot::take (processor);

        c.action (processor);
        // The step's name can be checked only once the changes have been recorded in it.
        flushUndoRecording (processor);
        const auto after = ParameterSnapshot::take (processor);
        // If the action changed nothing, the undo and redo comparisons below would prove nothing.
        ASSERT_FALSE (ParameterSnapshot::differences (before, after).isEmpty());
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), c.name);

        // The action itself may have raised the flag; lowering it shows that undo raises it on its
        // own.
        Access::setDspResetPending (processor, false);
        ASSERT_TRUE (processor.undo());
        EXPECT_TRUE (Access::dspResetPending (processor));
        EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "the action took more than one step";

        Access::setDspResetPending (processor, false);
        ASSERT_TRUE (processor.redo());
        EXPECT_TRUE (Access::dspResetPending (processor));
        EXPECT_TRUE (ParameterSnapshot::differences (after, ParameterSnapshot::take (processor)).isEmpty());
        // A single redo used up the history, matching the single undo.
        EXPECT_FALSE (processor.redo());
    }
}

TEST (Undo, InitRestoresEveryDefaultAndRaisesTheResetFlagEvenWhenNothingChanges)
{
    BrimvaleAudioProcessor processor;
    prepareScrambled (processor, 5);

    processor.initialiseAllParameters();
    EXPECT_TRUE (Access::dspResetPending (processor));

    for (auto* each : processor.getParameters())
    {
        // getParameters hands out the base type; the cast picks the parameters that have a range
        // and an ID.
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each))
        {
            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getParameterID();
        }
    }

    // Already at the defaults: no undo step, but the oscillators still restart.
    BrimvaleAudioProcessor fresh;
    fresh.initialiseAllParameters();
    EXPECT_TRUE (Access::dspResetPending (fresh));
    EXPECT_EQ (countUndoSteps (fresh), 0);
}

// With the flag up, stage initialisation and the swap open no step of their own and join the
// current one. Initialising everything opens its own step even then.
TEST (Undo, InitIgnoresTheCompoundFlagWhileStageInitAndSwapHonourIt)
{
    BrimvaleAudioProcessor processor;
    prepareScrambled (processor, 9);

    // The caller opens the step that the next two actions join.
    processor.beginUndoTransaction ("Outer");
    Access::setCompoundActionInProgress (processor, true);
    processor.initialiseEffectStage (true);
    processor.swapEffectOrder();
    flushUndoRecording (processor);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Outer");
    // Two actions, one step. The count redoes what it undid, so "Outer" is applied again before
    // the next action.
    EXPECT_EQ (countUndoSteps (processor), 1);

    processor.initialiseAllParameters();
    Access::setCompoundActionInProgress (processor, false);
    flushUndoRecording (processor);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), UndoTransactionNames::initialiseAll);
}

// The expected snapshot is the old one with just this stage's IDs set to their defaults, so one
// comparison covers both halves: the stage was reset and the rest was left alone.
TEST (Undo, StageInitSetsOnlyItsOwnStageToDefaults)
{
    for (const bool ring : { true, false })
    {
        SCOPED_TRACE (ring ? "ring" : "amplitude");
        BrimvaleAudioProcessor processor;
        prepareScrambled (processor, 23);
        const auto before = ParameterSnapshot::take (processor);

        processor.initialiseEffectStage (ring);
        EXPECT_TRUE (Access::dspResetPending (processor));

        const auto& ownIds = ring ? ringStageIds : amplitudeStageIds;
        auto expected = before;

        // Snapshots hold normalised values, as getDefaultValue returns.
        for (const auto& id : ownIds)
            expected[id] = processor.getValueTreeState().getParameter (id)->getDefaultValue();

        const auto changed = ParameterSnapshot::differences (expected, ParameterSnapshot::take (processor));
        EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
    }
}

// Swapping twice brings the value from 0 to 1 and back to 0, yet leaves two steps, because each
// swap opens its own. Unlike initialising a stage, it does not ask for a DSP reset.
TEST (Undo, SwapEffectOrderTogglesWithoutRaisingTheResetFlag)
{
    BrimvaleAudioProcessor processor;
    EXPECT_EQ (plainValue (processor, ParameterIds::effectOrder), 0.0f);

    processor.swapEffectOrder();
    EXPECT_EQ (plainValue (processor, ParameterIds::effectOrder), 1.0f);
    processor.swapEffectOrder();
    EXPECT_EQ (plainValue (processor, ParameterIds::effectOrder), 0.0f);
    EXPECT_FALSE (Access::dspResetPending (processor));
    EXPECT_EQ (countUndoSteps (processor), 2);
}

// With an empty history both calls report false and must not raise the reset flag, since no
// parameter changed.
TEST (Undo, UndoAndRedoWithNothingToDoChangeNothing)
{
    BrimvaleAudioProcessor processor;
    EXPECT_FALSE (processor.undo());
    EXPECT_FALSE (processor.redo());
    EXPECT_FALSE (Access::dspResetPending (processor));
}

// The value-tree state records changes on a timer; without writing them out first, an undo
// right after a change would revert the step before it, and an action's changes could land
// in the next action's step.
TEST (Undo, ChangesNotYetRecordedBelongToTheStepTheyWereMadeIn)
{
    // This test never flushes by hand: opening a step and undoing must record pending changes
    // themselves. The steps are "First" with ringMix 40, the swap, and "Second" with amMix 30.
    BrimvaleAudioProcessor processor;

    processor.beginUndoTransaction ("First");
    processor.setParameterPlainValue (ParameterIds::ringMix, 40.0f);
    processor.swapEffectOrder();                                      // not recorded yet either
    processor.beginUndoTransaction ("Second");
    processor.setParameterPlainValue (ParameterIds::amMix, 30.0f);

    // Takes back "Second" alone: amMix returns to its default of 100 and the swap stays.
    ASSERT_TRUE (processor.undo());
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::amMix), 100.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::effectOrder), 1.0f);

    // Takes back the swap but not the ringMix change made just before it.
    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (plainValue (processor, ParameterIds::effectOrder), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::ringMix), 40.0f);

    ASSERT_TRUE (processor.undo());
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::ringMix), 100.0f);
    // The history held exactly three steps.
    EXPECT_FALSE (processor.undo());

    // Redo runs through the three steps in the order they were made, so amMix ends at 30 again.
    EXPECT_TRUE (processor.redo());
    EXPECT_TRUE (processor.redo());
    EXPECT_TRUE (processor.redo());
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::amMix), 30.0f);
}

// The mapping slots are a second copy of what the tree holds. Undo and redo change the tree, so
// the slots must be refreshed from it, or they would keep a mapping that was undone.
TEST (Undo, UndoAndRedoRebuildTheMappingSlotsFromTheTree)
{
    BrimvaleAudioProcessor processor;
    const MidiCcMapping mapping { 74, 1, 0, false, true };

    processor.beginUndoTransaction (UndoTransactionNames::midiLearn (ParameterIds::ringFrequency));
    processor.setMidiCcMapping (2, mapping);
    // Read after the mapping is set, so a different number later can only come from the undo. Code
    // that watches the revision can then notice the change.
    const int revision = processor.getMidiCcMappingRevision();

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (processor.getMidiCcMapping (2), MidiCcMapping {});
    EXPECT_NE (processor.getMidiCcMappingRevision(), revision);

    ASSERT_TRUE (processor.redo());
    EXPECT_EQ (processor.getMidiCcMapping (2), mapping);
}
