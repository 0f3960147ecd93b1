#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "UndoTransactionNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Processor = BrimvaleAudioProcessor;
using Access = BrimvaleProcessorTestAccess;

constexpr int numSlots = Processor::numMidiCcSlots;
constexpr int ringFrequencyIndex = 0;
constexpr int ringMixIndex = 9;

juce::MidiMessage controller (int channel, int number, int value) { return juce::MidiMessage::controllerEvent (channel, number, value); }
juce::MidiMessage pitchBend (int channel, int value) { return juce::MidiMessage::pitchWheel (channel, value); }

// Every field inside its range and nothing above bit 24: the audio thread can trust the word.
bool isValidSlotWord (uint64_t word)
{
    return (word >> 25) == 0 && MidiCcSlotWord::controllerField (word) <= 129 && MidiCcSlotWord::channelField (word) <= 16
        && MidiCcSlotWord::targetField (word) <= (int) Processor::getMidiLearnableParameterIds().size();
}

// Counts how often the host would hear about a parameter change.
struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};

class MidiLearnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (44100.0, blockSize);
        processor.getUndoManager().clearUndoHistory();
    }

    /** One host block carrying the given messages, all at sample 0. */
    void runBlock (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;

        for (const auto& message : messages)
            midi.addEvent (message, 0);

        processor.processBlock (buffer, midi);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeState().getParameter (id); }
    float normalised (const juce::String& id) { return parameter (id).getValue(); }

    juce::ValueTree mappingsTree() { return processor.getValueTreeState().state.getChildWithName ("MidiCcMappings"); }

    /** Replaces the mappings child with the given XML, as a restored host state would hold it, and reloads. */
    void restoreMappings (const juce::String& xml)
    {
        auto& state = processor.getValueTreeState().state;
        state.removeChild (mappingsTree(), nullptr);

        if (xml.isNotEmpty())
            state.appendChild (juce::ValueTree::fromXml (xml), nullptr);

        processor.reloadMidiCcMappingsFromState();
    }

    void expectIdle()
    {
        EXPECT_EQ (Access::midiLearnSlot (processor), -1);
        EXPECT_EQ (Access::midiLearnTargetIndex (processor), -1);
        EXPECT_EQ (Access::midiLearnEvent (processor), -1);
        EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
    }

    static constexpr int blockSize = 32;
    Processor processor;
};

void expectMapping (const MidiCcMapping& actual, const MidiCcMapping& expected)
{
    EXPECT_EQ (actual.ccNumber, expected.ccNumber);
    EXPECT_EQ (actual.channel, expected.channel);
    EXPECT_EQ (actual.targetIndex, expected.targetIndex);
    EXPECT_EQ (actual.invert, expected.invert);
    EXPECT_EQ (actual.pickup, expected.pickup);
}
} // namespace

TEST (MidiCcEncoding, SlotAndEventWordsMatchTheirDocumentedLayout)
{
    EXPECT_EQ (MidiCcSlotWord::pack ({}), MidiCcSlotWord::empty);
    EXPECT_EQ (MidiCcSlotWord::empty, 0x1000000u);
    EXPECT_EQ (MidiCcSlotWord::pack ({ 74, 1, 0, false, true }), 0x100214Bu);

    const MidiCcMapping pitchBendInverted { 128, 16, 23, true, false };
    expectMapping (MidiCcSlotWord::unpack (MidiCcSlotWord::pack (pitchBendInverted)), pitchBendInverted);

    // Out-of-range fields are clamped so they cannot spill into the neighbouring ones.
    const auto clamped = MidiCcSlotWord::pack ({ 500, 40, 5000, false, false });
    EXPECT_TRUE ((clamped >> 25) == 0);
    expectMapping (MidiCcSlotWord::unpack (clamped), { 128, 16, 1022, false, false });

    const int event = MidiLearnEventWord::encode (3, 1, 74);
    EXPECT_EQ (event, 24907);
    EXPECT_EQ (MidiLearnEventWord::slotOf (event), 3);
    EXPECT_EQ (MidiLearnEventWord::channelOf (event), 1);
    EXPECT_EQ (MidiLearnEventWord::ccNumberOf (event), 74);
    EXPECT_EQ (MidiLearnEventWord::ccNumberOf (MidiLearnEventWord::encode (23, 16, 128)), 128);
}

TEST_F (MidiLearnTest, LearnedControllerAnswersOnlyItsChannel)
{
    // An existing mapping on the same controller must not see the message that is captured.
    processor.setMidiCcMapping (4, { 74, 1, ringMixIndex, false, false });
    const float ringMixBefore = normalised ("ringMix");

    EXPECT_EQ (processor.beginMidiLearn ("ringFrequency"), 0);
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "ringFrequency");

    runBlock ({ controller (1, 74, 100) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 0.5f);
    EXPECT_FLOAT_EQ (normalised ("ringMix"), ringMixBefore);
    EXPECT_EQ (Access::midiLearnEvent (processor), MidiLearnEventWord::encode (0, 1, 74));
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty()); // captured, not armed

    juce::String id;
    int cc = -1, channel = -1;
    ASSERT_TRUE (processor.completeMidiLearn (id, cc, channel));
    EXPECT_EQ (id, "ringFrequency");
    EXPECT_EQ (cc, 74);
    EXPECT_EQ (channel, 1);
    EXPECT_EQ (Access::midiCcSlotWord (processor, 0), 0x100214Bu);
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), 74);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), UndoTransactionNames::midiLearn ("ringFrequency"));
    expectIdle();
    EXPECT_FALSE (processor.completeMidiLearn (id, cc, channel));

    // The slot child carries its properties in the documented order.
    const auto slot = mappingsTree().getChild (1);
    ASSERT_EQ (slot.getNumProperties(), 6);
    const char* order[] = { "index", "cc", "channel", "invert", "pickup", "targetId" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (slot.getPropertyName (i).toString(), order[i]);
    EXPECT_EQ (slot["targetId"].toString(), "ringFrequency");

    runBlock ({ controller (2, 74, 64) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 0.5f);

    // One controller drives every slot mapped to it.
    runBlock ({ controller (1, 74, 64) });
    EXPECT_NEAR (normalised ("ringFrequency"), 64.0f / 127.0f, 1.0e-5f);
    EXPECT_NEAR (normalised ("ringMix"), 64.0f / 127.0f, 1.0e-3f);
}

TEST_F (MidiLearnTest, PitchBendIsLearnedAsController128AndUsesFourteenBits)
{
    EXPECT_EQ (processor.beginMidiLearn ("ringFrequency"), 0);
    runBlock ({ pitchBend (3, 12000) });

    juce::String id;
    int cc = -1, channel = -1;
    ASSERT_TRUE (processor.completeMidiLearn (id, cc, channel));
    EXPECT_EQ (cc, 128);
    EXPECT_EQ (channel, 3);
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), 128);

    // A controller numbered 0 on the same channel is not the pitch-bend wheel.
    runBlock ({ controller (3, 0, 127) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 0.5f);

    // The centre (LSB 0, MSB 64) is within one 14-bit step of 0.5, so it catches at once.
    runBlock ({ pitchBend (3, 8192) });
    EXPECT_NEAR (normalised ("ringFrequency"), 8192.0f / 16383.0f, 5.0e-6f);
    EXPECT_GT (normalised ("ringFrequency"), 0.50001f);

    runBlock ({ pitchBend (3, 16383) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 1.0f);
    runBlock ({ pitchBend (3, 0) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 0.0f);
}

TEST_F (MidiLearnTest, ArmingCancellingAndTogglingFollowTheLearnStates)
{
    juce::String id;
    int cc = -1, channel = -1;

    // Cancel: the next controller is not captured and applies nowhere.
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), 0);
    processor.cancelMidiLearn();
    expectIdle();
    runBlock ({ controller (1, 20, 5) });
    EXPECT_FALSE (processor.completeMidiLearn (id, cc, channel));

    // The same learn asked for twice toggles it off.
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), 0);
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), -2);
    expectIdle();

    // Arming another parameter replaces the earlier learn; re-arming from Captured drops the event.
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), 0);
    EXPECT_EQ (processor.beginMidiLearn ("amWave"), 0);
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "amWave");
    runBlock ({ controller (5, 21, 5) });
    EXPECT_EQ (processor.beginMidiLearn ("amWave"), 0);
    EXPECT_EQ (Access::midiLearnEvent (processor), -1);

    // Exactly one message per arm is captured: the second one of the block is the first one seen after.
    runBlock ({ controller (6, 22, 5), controller (7, 23, 5) });
    ASSERT_TRUE (processor.completeMidiLearn (id, cc, channel));
    EXPECT_EQ (id, "amWave");
    EXPECT_EQ (cc, 22);
    EXPECT_EQ (channel, 6);

    // A capture whose target was cancelled meanwhile is discarded by completion.
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), 1);
    runBlock ({ controller (1, 30, 5) });
    EXPECT_GE (Access::midiLearnEvent (processor), 0);
    processor.cancelMidiLearn();
    EXPECT_FALSE (processor.completeMidiLearn (id, cc, channel));
    EXPECT_EQ (processor.getMidiCcForParameter ("amDepth"), -1);

    // A reload ends an armed learn.
    EXPECT_EQ (processor.beginMidiLearn ("amDepth"), 1);
    processor.reloadMidiCcMappingsFromState();
    expectIdle();

    // Parameters that exist but are not learnable are refused everywhere.
    EXPECT_EQ (processor.beginMidiLearn (ParameterIds::effectOrder), -1);
    EXPECT_EQ (processor.beginMidiLearn (Processor::makeLfoParameterId (0, "Rate")), -1);
    EXPECT_EQ (processor.beginMidiLearn (ParameterIds::limiterMode), -1);
    EXPECT_EQ (processor.beginMidiLearn ("RINGFREQUENCY"), -1);
    EXPECT_EQ (processor.unlearnMidiForParameter (ParameterIds::limiterMode), 0);
    EXPECT_EQ (processor.getMidiCcForParameter (ParameterIds::limiterMode), -1);
    expectIdle();
}

TEST_F (MidiLearnTest, RelearnKeepsTheSlotAndItsFlags)
{
    restoreMappings (R"(<MidiCcMappings><MidiCcSlot index="5" cc="10" channel="0" invert="1" pickup="0" targetId="ringMix"/></MidiCcMappings>)");

    EXPECT_EQ (processor.beginMidiLearn ("ringMix"), 5);
    runBlock ({ controller (2, 20, 0) });

    juce::String id;
    int cc = -1, channel = -1;
    ASSERT_TRUE (processor.completeMidiLearn (id, cc, channel));
    expectMapping (processor.getMidiCcMapping (5), { 20, 2, ringMixIndex, true, false });
    EXPECT_EQ (mappingsTree().getNumChildren(), 1);
}

TEST_F (MidiLearnTest, FullMapRefusesANewParameterButNotAMappedOne)
{
    for (int slot = 0; slot < numSlots; ++slot)
        processor.setMidiCcMapping (slot, { slot, 1, ringFrequencyIndex, false, true });

    EXPECT_EQ (processor.beginMidiLearn ("ringFrequency"), 0);
    EXPECT_EQ (processor.beginMidiLearn ("amMix"), -1);
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "ringFrequency"); // the earlier learn stays armed

    // A slot counts as taken by its target alone, even when a restored state left it without a controller.
    restoreMappings (R"(<MidiCcMappings><MidiCcSlot index="0" targetId="ringFrequency"/></MidiCcMappings>)");
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), -1);
    EXPECT_EQ (processor.beginMidiLearn ("amMix"), 1);
    EXPECT_EQ (processor.beginMidiLearn ("ringFrequency"), 0);
}

TEST_F (MidiLearnTest, UnlearnClearsEverySlotOfTheParameterInOneStep)
{
    processor.setMidiCcMapping (3, { 11, 1, ringFrequencyIndex, false, true });
    processor.setMidiCcMapping (8, { 12, 0, ringFrequencyIndex, false, true });
    processor.setMidiCcMapping (9, { 13, 0, ringMixIndex, false, true });
    processor.getUndoManager().clearUndoHistory();

    // Nothing mapped: no transaction (a later change still joins the one that was open),
    // and an armed learn stays armed.
    processor.beginUndoTransaction ("Earlier edit");
    parameter ("amDepth").setValueNotifyingHost (0.25f);
    ProcessorTestHelpers::flushUndoRecording (processor);
    EXPECT_EQ (processor.beginMidiLearn ("amMix"), 0);
    EXPECT_EQ (processor.unlearnMidiForParameter ("amMix"), 0);
    parameter ("amDepth").setValueNotifyingHost (0.75f);
    ProcessorTestHelpers::flushUndoRecording (processor);
    EXPECT_EQ (processor.getUndoManager().getUndoDescriptions(), juce::StringArray ("Earlier edit"));
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "amMix");

    EXPECT_EQ (processor.unlearnMidiForParameter ("ringFrequency"), 2);
    expectIdle();
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), -1);
    EXPECT_EQ (Access::midiCcSlotWord (processor, 3), MidiCcSlotWord::empty);
    EXPECT_EQ (Access::midiCcSlotWord (processor, 8), MidiCcSlotWord::empty);
    EXPECT_EQ (processor.getMidiCcForParameter ("ringMix"), 13);
    EXPECT_EQ (mappingsTree().getNumChildren(), 1);
    EXPECT_EQ (processor.getUndoManager().getUndoDescriptions(),
               juce::StringArray (UndoTransactionNames::midiUnlearn ("ringFrequency"), "Earlier edit"));
}

TEST_F (MidiLearnTest, EachLearnAndUnlearnIsOneUndoStep)
{
    juce::String id;
    int cc = -1, channel = -1;
    processor.beginMidiLearn ("ringFrequency");
    runBlock ({ controller (1, 74, 100) });
    ASSERT_TRUE (processor.completeMidiLearn (id, cc, channel));
    ASSERT_EQ (processor.getUndoManager().getUndoDescriptions().size(), 1);

    // Undoing the first learn removes the container it created as well.
    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (Access::midiCcSlotWord (processor, 0), MidiCcSlotWord::empty);
    EXPECT_FALSE (mappingsTree().isValid());
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    ASSERT_TRUE (processor.redo());
    EXPECT_EQ (Access::midiCcSlotWord (processor, 0), 0x100214Bu);

    // Pick the controller up once, then unlearn and undo: the mapping returns and must be caught anew.
    runBlock ({ controller (1, 74, 64) });
    EXPECT_NEAR (normalised ("ringFrequency"), 64.0f / 127.0f, 1.0e-5f);
    ProcessorTestHelpers::flushUndoRecording (processor); // the controller's parameter change is a step of its own
    const int stepsBefore = processor.getUndoManager().getUndoDescriptions().size();
    ASSERT_EQ (processor.unlearnMidiForParameter ("ringFrequency"), 1);
    EXPECT_EQ (processor.getUndoManager().getUndoDescriptions().size(), stepsBefore + 1);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), UndoTransactionNames::midiUnlearn ("ringFrequency"));
    EXPECT_EQ (mappingsTree().getNumChildren(), 0); // the container stays once created

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (Access::midiCcSlotWord (processor, 0), 0x100214Bu);
    EXPECT_EQ (mappingsTree().getNumChildren(), 1);
    runBlock ({ controller (1, 74, 120) });
    EXPECT_NEAR (normalised ("ringFrequency"), 64.0f / 127.0f, 1.0e-5f);
    runBlock ({ controller (1, 74, 30) });
    EXPECT_NEAR (normalised ("ringFrequency"), 30.0f / 127.0f, 1.0e-5f);
}

TEST_F (MidiLearnTest, PickupWaitsUntilTheControllerReachesTheParameter)
{
    auto& target = parameter ("ringFrequency");
    ChangeCounter changes;
    target.addListener (&changes);
    processor.setMidiCcMapping (0, { 7, 1, ringFrequencyIndex, false, true });
    processor.setMidiCcMapping (1, { 8, 1, ringMixIndex, false, false });

    // Below the value and more than one step away: nothing; within one step (64 -> 0.5039) catches.
    for (const int value : { 20, 40, 60 })
    {
        runBlock ({ controller (1, 7, value) });
        EXPECT_FLOAT_EQ (target.getValue(), 0.5f) << value;
    }
    runBlock ({ controller (1, 7, 64) });
    EXPECT_NEAR (target.getValue(), 0.5039f, 1.0e-4f);
    EXPECT_EQ (changes.count, 1);

    // Caught stays caught, even when the parameter is moved by other means.
    target.setValueNotifyingHost (0.2f);
    runBlock ({ controller (1, 7, 100) });
    EXPECT_NEAR (target.getValue(), 100.0f / 127.0f, 1.0e-5f);

    // A repeated value within 1e-5 of the current one notifies nobody.
    changes.count = 0;
    runBlock ({ controller (1, 7, 100) });
    EXPECT_EQ (changes.count, 0);

    // Writing any slot restarts every pickup; crossing the value (40 -> 100) catches it.
    target.setValueNotifyingHost (0.5f);
    processor.setMidiCcMapping (1, { 9, 1, ringMixIndex, false, false });
    changes.count = 0;
    runBlock ({ controller (1, 7, 40) });
    EXPECT_FLOAT_EQ (target.getValue(), 0.5f);
    runBlock ({ controller (1, 7, 100) });
    EXPECT_NEAR (target.getValue(), 0.7874f, 1.0e-4f);
    EXPECT_EQ (changes.count, 1);

    target.removeListener (&changes);
}

TEST_F (MidiLearnTest, RestoredFlagsAndChannelsShapeTheResponse)
{
    struct Case
    {
        const char* slotAttributes;
        juce::MidiMessage message;
        float expected;
    };

    const Case cases[] = {
        { R"(cc="7" channel="1" pickup="0")", controller (1, 7, 100), 100.0f / 127.0f }, // no pickup: follows at once
        { R"(cc="7" channel="1" pickup="0" invert="1")", controller (1, 7, 127), 0.0f },
        { R"(cc="7" channel="1" pickup="0" invert="1")", controller (1, 7, 0), 1.0f },
        { R"(cc="7" channel="0" pickup="0")", controller (9, 7, 100), 100.0f / 127.0f }, // channel 0 answers any
        { R"(cc="7" channel="2" pickup="0")", controller (1, 7, 100), 0.5f },
        { R"(cc="7" channel="1" pickup="0")", controller (1, 8, 100), 0.5f },
        { R"(cc="7" channel="1")", controller (1, 7, 100), 0.5f }, // pickup defaults to on
        { R"(cc="128" channel="1" pickup="0")", pitchBend (1, 0), 0.0f },
    };

    for (const auto& c : cases)
    {
        parameter ("ringFrequency").setValueNotifyingHost (0.5f);
        restoreMappings (juce::String (R"(<MidiCcMappings><MidiCcSlot index="2" targetId="ringFrequency" )") + c.slotAttributes
                         + "/></MidiCcMappings>");
        runBlock ({ c.message });
        EXPECT_NEAR (normalised ("ringFrequency"), c.expected, 1.0e-5f) << c.slotAttributes;
    }
}

TEST_F (MidiLearnTest, ReloadTurnsUntrustedMappingsIntoValidSlots)
{
    struct Case
    {
        const char* name;
        const char* xml; // the whole mappings child, empty for none
        int slot;
        MidiCcMapping expected;
    };

    const MidiCcMapping empty {};
    const Case cases[] = {
        { "no container", "", 0, empty },
        { "complete slot", R"(<MidiCcMappings><MidiCcSlot index="3" cc="74" channel="1" invert="0" pickup="1" targetId="amDepth"/></MidiCcMappings>)", 3, { 74, 1, 11, false, true } },
        { "controller above pitch bend", R"(<MidiCcMappings><MidiCcSlot index="1" cc="900" channel="2" targetId="ringMix"/></MidiCcMappings>)", 1, { 128, 2, ringMixIndex, false, true } },
        { "negative controller", R"(<MidiCcMappings><MidiCcSlot index="1" cc="-9" channel="2" targetId="ringMix"/></MidiCcMappings>)", 1, { -1, 2, ringMixIndex, false, true } },
        { "channel too high", R"(<MidiCcMappings><MidiCcSlot index="1" cc="3" channel="99" targetId="ringMix"/></MidiCcMappings>)", 1, { 3, 16, ringMixIndex, false, true } },
        { "channel negative", R"(<MidiCcMappings><MidiCcSlot index="1" cc="3" channel="-4" targetId="ringMix"/></MidiCcMappings>)", 1, { 3, 0, ringMixIndex, false, true } },
        { "only index, cc, target", R"(<MidiCcMappings><MidiCcSlot index="23" cc="5" targetId="amWave"/></MidiCcMappings>)", 23, { 5, 0, 23, false, true } },
        { "not learnable target", R"(<MidiCcMappings><MidiCcSlot index="4" cc="5" channel="3" invert="1" pickup="0" targetId="limiterMode"/></MidiCcMappings>)", 4, { -1, 3, -1, true, false } },
        { "target in wrong case", R"(<MidiCcMappings><MidiCcSlot index="4" cc="5" targetId="RINGMIX"/></MidiCcMappings>)", 4, empty },
        { "missing target", R"(<MidiCcMappings><MidiCcSlot index="4" cc="5"/></MidiCcMappings>)", 4, empty },
        { "slot index past the end", R"(<MidiCcMappings><MidiCcSlot index="24" cc="5" targetId="ringMix"/></MidiCcMappings>)", 23, empty },
        { "negative slot index", R"(<MidiCcMappings><MidiCcSlot index="-1" cc="5" targetId="ringMix"/></MidiCcMappings>)", 0, empty },
        { "missing slot index", R"(<MidiCcMappings><MidiCcSlot cc="5" targetId="ringMix"/></MidiCcMappings>)", 0, empty },
        { "duplicate index: first wins", R"(<MidiCcMappings><MidiCcSlot index="2" cc="10" targetId="ringMix"/><MidiCcSlot index="2" cc="11" targetId="amMix"/></MidiCcMappings>)", 2, { 10, 0, ringMixIndex, false, true } },
        { "found by index, not position", R"(<MidiCcMappings><MidiCcSlot index="6" cc="1" targetId="amMix"/><MidiCcSlot index="0" cc="2" targetId="ringMix"/></MidiCcMappings>)", 0, { 2, 0, ringMixIndex, false, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Start from a full map so that every slot the case leaves alone must come back empty.
        for (int slot = 0; slot < numSlots; ++slot)
            processor.setMidiCcMapping (slot, { 1, 1, slot, true, false });

        const int revision = processor.getMidiCcMappingRevision();
        restoreMappings (c.xml);
        EXPECT_GT (processor.getMidiCcMappingRevision(), revision);

        for (int slot = 0; slot < numSlots; ++slot)
        {
            EXPECT_TRUE (isValidSlotWord (Access::midiCcSlotWord (processor, slot)));
            const auto actual = processor.getMidiCcMapping (slot);

            if (slot == c.slot)
                expectMapping (actual, c.expected);
            else if (actual.ccNumber >= 0 || actual.targetIndex >= 0)
            {
                EXPECT_TRUE (juce::String (c.xml).contains ("index=\"" + juce::String (slot) + "\"")) << "slot " << slot;
            }
        }
    }

    // A mapping the reload accepted drives its parameter; a rejected one drives nothing.
    restoreMappings (R"(<MidiCcMappings><MidiCcSlot index="0" cc="20" pickup="0" targetId="limiterMode"/></MidiCcMappings>)");
    const float limiterBefore = normalised (ParameterIds::limiterMode);
    runBlock ({ controller (1, 20, 127) });
    EXPECT_FLOAT_EQ (normalised (ParameterIds::limiterMode), limiterBefore);
}

TEST_F (MidiLearnTest, SetMappingClampsAndKeepsTheTreeInStep)
{
    // Slot indices outside the map change nothing at all.
    const int revision = processor.getMidiCcMappingRevision();
    processor.setMidiCcMapping (-1, { 5, 1, 0, false, true });
    processor.setMidiCcMapping (numSlots, { 5, 1, 0, false, true });
    EXPECT_EQ (processor.getMidiCcMappingRevision(), revision);
    EXPECT_FALSE (mappingsTree().isValid());
    expectMapping (processor.getMidiCcMapping (numSlots), {});

    processor.setMidiCcMapping (1, { 300, 40, ringMixIndex, false, true });
    expectMapping (processor.getMidiCcMapping (1), { 128, 16, ringMixIndex, false, true });
    EXPECT_EQ ((int) mappingsTree().getChild (0)["cc"], 128);

    // A target that is not a learnable index leaves the slot empty and removes its child.
    processor.setMidiCcMapping (1, { 5, 1, 24, false, true });
    EXPECT_EQ (Access::midiCcSlotWord (processor, 1), MidiCcSlotWord::empty);
    EXPECT_EQ (mappingsTree().getNumChildren(), 0);

    // A slot mapped again after clearing gets a new child at the end.
    processor.setMidiCcMapping (4, { 6, 1, 2, false, true });
    processor.setMidiCcMapping (1, { 7, 1, 3, false, true });
    processor.setMidiCcMapping (4, {});
    processor.setMidiCcMapping (4, { 8, 1, 2, false, true });
    ASSERT_EQ (mappingsTree().getNumChildren(), 2);
    EXPECT_EQ ((int) mappingsTree().getChild (0)["index"], 1);
    EXPECT_EQ ((int) mappingsTree().getChild (1)["index"], 4);

    // The tree reloads into the same words.
    uint64_t words[numSlots];
    for (int slot = 0; slot < numSlots; ++slot)
        words[slot] = Access::midiCcSlotWord (processor, slot);
    processor.reloadMidiCcMappingsFromState();
    for (int slot = 0; slot < numSlots; ++slot)
        EXPECT_EQ (Access::midiCcSlotWord (processor, slot), words[slot]) << slot;
}

TEST_F (MidiLearnTest, MappingsSurviveAHostStateRoundTrip)
{
    processor.setMidiCcMapping (2, { 128, 3, ringMixIndex, false, true });
    restoreMappings (R"(<MidiCcMappings><MidiCcSlot index="7" cc="1" channel="0" invert="1" pickup="0" targetId="amWave"/></MidiCcMappings>)");
    processor.setMidiCcMapping (2, { 128, 3, ringMixIndex, false, true });

    juce::MemoryBlock block;
    processor.getStateInformation (block);

    Processor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    for (int slot = 0; slot < numSlots; ++slot)
        EXPECT_EQ (Access::midiCcSlotWord (restored, slot), Access::midiCcSlotWord (processor, slot)) << slot;

    expectMapping (restored.getMidiCcMapping (7), { 1, 0, 23, true, false });
}

TEST_F (MidiLearnTest, MalformedControllerMessagesAreIgnored)
{
    processor.setMidiCcMapping (0, { 128, 0, ringFrequencyIndex, false, false });

    // A data byte with its top bit set would otherwise read as controller 128, the pitch-bend slot.
    const juce::uint8 badController[] = { 0xB0, 0x80, 0x7F };
    const juce::uint8 truncated[] = { 0xB0, 0x07 };

    processor.beginMidiLearn ("amMix");
    runBlock ({ juce::MidiMessage (badController, 3), juce::MidiMessage (truncated, 2) });
    EXPECT_FLOAT_EQ (normalised ("ringFrequency"), 0.5f);
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "amMix"); // still armed: nothing captured
}

// Named for the ThreadSanitizer build, which runs every *Concurrency* suite.
class MidiLearnConcurrency : public MidiLearnTest
{
};

TEST_F (MidiLearnConcurrency, EditingWhileControllersPlayKeepsEverySlotValid)
{
    std::atomic<bool> stop { false };
    std::atomic<int> badWords { 0 }, nonFiniteBlocks { 0 }, blocks { 0 };

    // The audio side: a host feeding sine input and a stream of controllers and pitch bends.
    std::thread audio ([&]
    {
        juce::Random random (1234);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int64_t position = 0;

        while (! stop.load())
        {
            ProcessorTestHelpers::fillSine (buffer, 220.0, 44100.0, 0.5f, position);
            position += blockSize;
            midi.clear();

            for (int i = 0; i < 4; ++i)
            {
                const int channel = 1 + random.nextInt (3);
                midi.addEvent (random.nextInt (5) == 0 ? pitchBend (channel, random.nextInt (16384))
                                                       : controller (channel, random.nextInt (8), random.nextInt (128)),
                               i);
            }

            processor.processBlock (buffer, midi);

            if (! ProcessorTestHelpers::allFinite (buffer))
                ++nonFiniteBlocks;

            for (int slot = 0; slot < numSlots; ++slot)
                if (! isValidSlotWord (Access::midiCcSlotWord (processor, slot)))
                    ++badWords;

            ++blocks;
        }
    });

    // The message side: an editor arming, completing, cancelling and rewriting mappings, for a
    // while and then on until a learn has completed against the running audio thread, however
    // seldom a busy machine lets that thread run.
    const auto ids = Processor::getMidiLearnableParameterIds();
    juce::Random random (5678);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds (1500);
    const auto deadline = start + std::chrono::seconds (20);
    int completed = 0;

    for (;;)
    {
        const auto now = std::chrono::steady_clock::now();

        if (now >= deadline || (now >= end && completed > 0 && blocks.load() > 0))
            break;

        const auto& id = ids[random.nextInt (ids.size())];
        juce::String learnedId;
        int cc = -1, channel = -1;

        switch (random.nextInt (6))
        {
            case 0: processor.beginMidiLearn (id); break;
            case 1: processor.cancelMidiLearn(); break;
            case 2: completed += processor.completeMidiLearn (learnedId, cc, channel) ? 1 : 0; break;
            case 3: processor.unlearnMidiForParameter (id); break;
            default:
                processor.setMidiCcMapping (random.nextInt (numSlots + 4) - 2,
                                            { random.nextInt (140) - 5, random.nextInt (20) - 2, random.nextInt (30) - 3,
                                              random.nextBool(), random.nextBool() });
                break;
        }

        std::this_thread::yield();
    }

    stop.store (true);
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (completed, 0);
    EXPECT_EQ (badWords.load(), 0);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);

    // The words and the tree went through the same edits, so a reload reproduces every word.
    uint64_t words[numSlots];
    for (int slot = 0; slot < numSlots; ++slot)
        words[slot] = Access::midiCcSlotWord (processor, slot);
    processor.reloadMidiCcMappingsFromState();
    for (int slot = 0; slot < numSlots; ++slot)
        EXPECT_EQ (Access::midiCcSlotWord (processor, slot), words[slot]) << slot;
}
