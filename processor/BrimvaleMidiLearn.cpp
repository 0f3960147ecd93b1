#include "BrimvaleAudioProcessor.h"
#include "UndoTransactionNames.h"

#include <cmath>

// MIDI learn and controller mapping. The state tree's "MidiCcMappings" child is the lasting
// record (it travels with the host project and takes part in undo); each slot is mirrored in
// one packed atomic word, which is all the audio thread ever reads.

namespace
{
const juce::Identifier mappingsType { "MidiCcMappings" };
const juce::Identifier slotType { "MidiCcSlot" };
const juce::Identifier indexProperty { "index" };
const juce::Identifier ccProperty { "cc" };
const juce::Identifier channelProperty { "channel" };
const juce::Identifier invertProperty { "invert" };
const juce::Identifier pickupProperty { "pickup" };
const juce::Identifier targetIdProperty { "targetId" };

constexpr int pitchBendController = 128;

// Readers find a slot by its "index" property, never by position; the first match wins.
juce::ValueTree findSlotChild (const juce::ValueTree& mappings, int slotIndex)
{
    for (const auto& child : mappings)
        if ((int) child.getProperty (indexProperty, -1) == slotIndex)
            return child;

    return {};
}
} // namespace

juce::StringArray BrimvaleAudioProcessor::getMidiLearnableParameterIds()
{
    juce::StringArray ids;

    for (const auto* id : ParameterIds::modulationDestinationIds)
        ids.add (id);

    ids.add (ParameterIds::ringWave);
    ids.add (ParameterIds::amWave);
    return ids;
}

//==============================================================================
int BrimvaleAudioProcessor::getMidiLearnTargetIndex (const juce::String& parameterId) const
{
    for (size_t i = 0; i < midiLearnableParameters.size(); ++i)
        if (midiLearnableParameters[i]->getParameterID() == parameterId)
            return (int) i;

    return -1;
}

int BrimvaleAudioProcessor::getMidiCcForParameter (const juce::String& parameterId) const
{
    const int target = getMidiLearnTargetIndex (parameterId);

    if (target < 0)
        return -1;

    for (const auto& slot : midiCcSlots)
    {
        const auto word = slot.load();

        if (MidiCcSlotWord::targetField (word) == target + 1 && MidiCcSlotWord::controllerField (word) != 0)
            return MidiCcSlotWord::controllerField (word) - 1;
    }

    return -1;
}

juce::String BrimvaleAudioProcessor::getMidiLearnTargetParameterId() const
{
    if (midiLearnSlot.load() >= 0 && midiLearnTargetIndex >= 0 && midiLearnTargetIndex < (int) midiLearnableParameters.size())
        return midiLearnableParameters[(size_t) midiLearnTargetIndex]->getParameterID();

    return {};
}

MidiCcMapping BrimvaleAudioProcessor::getMidiCcMapping (int slotIndex) const
{
    if (! juce::isPositiveAndBelow (slotIndex, numMidiCcSlots))
        return {};

    return MidiCcSlotWord::unpack (midiCcSlots[(size_t) slotIndex].load());
}

//==============================================================================
int BrimvaleAudioProcessor::beginMidiLearn (const juce::String& parameterId)
{
    const int target = getMidiLearnTargetIndex (parameterId);

    if (target < 0)
        return -1;

    // A parameter keeps its slot when it is learned again; otherwise the first slot without a target.
    int chosenSlot = -1;
    int firstFreeSlot = -1;

    for (int i = 0; i < numMidiCcSlots; ++i)
    {
        const int targetField = MidiCcSlotWord::targetField (midiCcSlots[(size_t) i].load());

        if (targetField == target + 1)
        {
            chosenSlot = i;
            break;
        }

        if (targetField == 0 && firstFreeSlot < 0)
            firstFreeSlot = i;
    }

    if (chosenSlot < 0)
        chosenSlot = firstFreeSlot;

    if (chosenSlot < 0)
        return -1;

    // Asking again for the learn that is already armed toggles it off.
    if (chosenSlot == midiLearnSlot.load() && target == midiLearnTargetIndex)
    {
        cancelMidiLearn();
        return -2;
    }

    // The audio thread acts on midiLearnSlot, so it is stored last.
    midiLearnEvent.store (-1);
    midiLearnTargetIndex = target;
    midiLearnSlot.store (chosenSlot);
    return chosenSlot;
}

void BrimvaleAudioProcessor::cancelMidiLearn()
{
    midiLearnTargetIndex = -1;
    midiLearnSlot.store (-1);
    midiLearnEvent.store (-1);
}

bool BrimvaleAudioProcessor::completeMidiLearn (juce::String& parameterId, int& ccNumber, int& channel)
{
    const int event = midiLearnEvent.exchange (-1);

    if (event < 0)
        return false;

    if (! juce::isPositiveAndBelow (midiLearnTargetIndex, (int) midiLearnableParameters.size()))
        return false;

    const int slot = MidiLearnEventWord::slotOf (event);
    const int capturedChannel = MidiLearnEventWord::channelOf (event);
    const int capturedCc = MidiLearnEventWord::ccNumberOf (event);

    // A new mapping keeps the flags of the slot it lands in.
    bool invert = false;
    bool pickup = true;

    if (juce::isPositiveAndBelow (slot, numMidiCcSlots))
    {
        const auto word = midiCcSlots[(size_t) slot].load();
        invert = MidiCcSlotWord::invertField (word);
        pickup = MidiCcSlotWord::pickupField (word);
    }

    const int target = midiLearnTargetIndex;
    const auto id = midiLearnableParameters[(size_t) target]->getParameterID();
    midiLearnTargetIndex = -1;

    beginUndoTransaction (UndoTransactionNames::midiLearn (id));
    setMidiCcMapping (slot, { capturedCc, capturedChannel, target, invert, pickup });

    parameterId = id;
    ccNumber = capturedCc;
    channel = capturedChannel;
    return true;
}

int BrimvaleAudioProcessor::unlearnMidiForParameter (const juce::String& parameterId)
{
    const int target = getMidiLearnTargetIndex (parameterId);

    if (target < 0)
        return 0;

    const auto isMappedToTarget = [target] (uint64_t word)
    {
        return MidiCcSlotWord::targetField (word) == target + 1 && MidiCcSlotWord::controllerField (word) != 0;
    };

    int cleared = 0;

    for (const auto& slot : midiCcSlots)
        if (isMappedToTarget (slot.load()))
            ++cleared;

    if (cleared == 0)
        return 0;

    cancelMidiLearn();
    beginUndoTransaction (UndoTransactionNames::midiUnlearn (parameterId));

    for (int i = 0; i < numMidiCcSlots; ++i)
        if (isMappedToTarget (midiCcSlots[(size_t) i].load()))
            setMidiCcMapping (i, {});

    return cleared;
}

//==============================================================================
void BrimvaleAudioProcessor::setMidiCcMapping (int slotIndex, MidiCcMapping mapping)
{
    if (! juce::isPositiveAndBelow (slotIndex, numMidiCcSlots))
        return;

    mapping.ccNumber = juce::jlimit (-1, pitchBendController, mapping.ccNumber);
    mapping.channel = juce::jlimit (0, 16, mapping.channel);

    if (! juce::isPositiveAndBelow (mapping.targetIndex, (int) midiLearnableParameters.size()))
        mapping.targetIndex = -1;

    auto mappings = apvts.state.getChildWithName (mappingsType);

    if (! mappings.isValid())
    {
        mappings = juce::ValueTree (mappingsType);
        apvts.state.appendChild (mappings, &undoManager);
    }

    auto slotChild = findSlotChild (mappings, slotIndex);

    if (mapping.ccNumber < 0 || mapping.targetIndex < 0)
    {
        if (slotChild.isValid())
            mappings.removeChild (slotChild, &undoManager);

        mapping = {};
    }
    else
    {
        if (! slotChild.isValid())
        {
            slotChild = juce::ValueTree (slotType);
            slotChild.setProperty (indexProperty, slotIndex, nullptr);
            mappings.appendChild (slotChild, &undoManager);
        }

        // The framework records nothing for a property that already holds the value.
        slotChild.setProperty (ccProperty, mapping.ccNumber, &undoManager);
        slotChild.setProperty (channelProperty, mapping.channel, &undoManager);
        slotChild.setProperty (invertProperty, mapping.invert, &undoManager);
        slotChild.setProperty (pickupProperty, mapping.pickup, &undoManager);
        slotChild.setProperty (targetIdProperty, midiLearnableParameters[(size_t) mapping.targetIndex]->getParameterID(), &undoManager);
    }

    midiCcSlots[(size_t) slotIndex].store (MidiCcSlotWord::pack (mapping));
    midiCcMappingRevision.fetch_add (1);
}

void BrimvaleAudioProcessor::reloadMidiCcMappingsFromState()
{
    // Host states and presets are untrusted: every value is clamped and an unknown target
    // leaves its slot empty, so no word can name a controller or parameter that does not exist.
    const auto mappings = apvts.state.getChildWithName (mappingsType);

    for (int i = 0; i < numMidiCcSlots; ++i)
    {
        MidiCcMapping mapping;

        if (mappings.isValid())
        {
            if (const auto child = findSlotChild (mappings, i); child.isValid())
            {
                mapping.ccNumber = juce::jlimit (-1, pitchBendController, (int) child.getProperty (ccProperty, -1));
                mapping.channel = juce::jlimit (0, 16, (int) child.getProperty (channelProperty, 0));
                mapping.invert = (bool) child.getProperty (invertProperty, false);
                mapping.pickup = (bool) child.getProperty (pickupProperty, true);
                mapping.targetIndex = getMidiLearnTargetIndex (child.getProperty (targetIdProperty).toString());

                if (mapping.targetIndex < 0)
                    mapping.ccNumber = -1;
            }
        }

        midiCcSlots[(size_t) i].store (MidiCcSlotWord::pack (mapping));
    }

    midiCcMappingRevision.fetch_add (1);
    cancelMidiLearn();
}

//==============================================================================
void BrimvaleAudioProcessor::handleMidiCcMessage (const juce::MidiMessage& message)
{
    // Raw bytes only: no allocation, no lock. A message that is cut short or carries a data
    // byte with the top bit set is malformed; it is neither captured nor applied, so a broken
    // controller byte can never pose as the pitch-bend controller.
    if (message.getRawDataSize() < 3)
        return;

    const auto* bytes = message.getRawData();
    const int status = bytes[0];
    const int data1 = bytes[1];
    const int data2 = bytes[2];

    if (data1 > 0x7F || data2 > 0x7F)
        return;

    const bool isPitchBend = (status & 0xF0) == 0xE0;
    const int ccNumber = isPitchBend ? pitchBendController : data1;
    const int rawValue = isPitchBend ? data2 * 128 + data1 : data2;
    const int fullScale = isPitchBend ? 16383 : 127;
    const int channel = status >= 0xF0 ? 0 : (status & 0x0F) + 1;

    // Exactly one message is captured per arm.
    const int armedSlot = midiLearnSlot.exchange (-1);

    if (armedSlot >= 0)
    {
        midiLearnEvent.store (MidiLearnEventWord::encode (armedSlot, channel, ccNumber));
        return;
    }

    // Any write of any slot restarts the pickup of every slot.
    const int revision = midiCcMappingRevision.load();

    if (revision != midiCcAppliedRevision)
    {
        for (auto& state : midiCcSlotStates)
            state = MidiCcSlotState {};

        midiCcAppliedRevision = revision;
    }

    const int numTargets = (int) midiLearnableParameters.size();
    const float oneStep = 1.0f / (float) fullScale;

    for (int i = 0; i < numMidiCcSlots; ++i)
    {
        const auto word = midiCcSlots[(size_t) i].load();
        const int target = MidiCcSlotWord::targetField (word) - 1;

        if (! juce::isPositiveAndBelow (target, numTargets))
            continue;

        auto* parameter = midiLearnableParameters[(size_t) target];
        auto& state = midiCcSlotStates[(size_t) i];

        // A word that changed before its revision bump was seen must not inherit older pickup state.
        if (word != state.lastSlotWord)
        {
            state.pickupSide = 0;
            state.pickedUp = false;
            state.lastSlotWord = word;
        }

        const int slotChannel = MidiCcSlotWord::channelField (word);

        if (MidiCcSlotWord::controllerField (word) - 1 != ccNumber || (slotChannel != 0 && slotChannel != channel))
            continue;

        float value = (float) juce::jmin (rawValue, fullScale) / (float) fullScale;

        if (MidiCcSlotWord::invertField (word))
            value = 1.0f - value;

        if (MidiCcSlotWord::pickupField (word) && ! state.pickedUp)
        {
            const float current = juce::jlimit (0.0f, 1.0f, parameter->getValue());
            const float difference = value - current;
            const int side = difference > 0.0f ? 1 : (difference < 0.0f ? -1 : 0);

            // Caught when within one controller step, or when the controller crossed the value.
            const bool caught = std::abs (difference) <= oneStep || (state.pickupSide != 0 && state.pickupSide != side);

            if (! caught)
            {
                state.pickupSide = side;
                continue;
            }

            state.pickedUp = true;
            state.pickupSide = side;
        }

        if (std::abs (parameter->getValue() - value) >= 1.0e-5f)
            parameter->setValueNotifyingHost (value);
    }
}
