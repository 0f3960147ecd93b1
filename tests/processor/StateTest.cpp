/*
 * Checks what a processor writes as its saved state and what it takes back. The editing tests save
 * a source processor, unwrap the block to XML, change something in it, wrap it again and restore
 * it into a second processor, so the source's live values cannot leak into the result. The
 * rejection test builds bad blocks by hand and compares parameters, tree, mapping, undo history
 * and DSP reset flag with their values before the call. Parameter changes reach the undo history
 * late, so a test flushes them before it inspects or relies on that history.
 */
#include "BrimvaleAudioProcessor.h"
#include "ParameterSnapshot.h"
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

using ProcessorTestHelpers::flushUndoRecording;
using ProcessorTestHelpers::plainValue;
using Access = BrimvaleProcessorTestAccess;

namespace
{
// Sits in slot 3 of a processor set up by prepareLivedIn; the round-trip and malformed-block tests
// expect exactly this value there afterwards.
const MidiCcMapping learnedMapping { 74, 1, 0, false, true }; // controller 74, channel 1 -> ringFrequency

juce::MemoryBlock saveState (BrimvaleAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Gives null when the block lacks the framework's header or its text does not parse, so callers
// pass blocks that a processor has just saved.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Wraps text in the framework's layout without parsing it, so text that is not valid XML can be
// wrapped too. The layout is four magic bytes, a four-byte length, the text and a zero byte that
// the length leaves out: "just some words" has 15 bytes and gives a 24-byte block.
juce::MemoryBlock blockOfText (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeInt stores the low byte first, which is why the constant reads backwards: 56 43 32 21
    // in memory.
    out.writeInt (0x21324356); // "VC2!"
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    // The stream may grow the block ahead of what is written. Flushing trims it to the real size
    // before it is returned, so spare bytes do not count as data.
    out.flush();
    return block;
}

void restore (BrimvaleAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Looks at direct children only and gives null if none has the ID. The root still owns the
// element, so the pointer must not outlive it.
juce::XmlElement* findParam (juce::XmlElement& root, const juce::String& id)
{
    return root.getChildByAttribute ("id", id);
}

// A processor with a non-default everything, a mapping and an undo step of its own.
void prepareLivedIn (BrimvaleAudioProcessor& processor)
{
    ParameterSnapshot::randomiseAwayFromDefaults (processor, 99);
    processor.setMidiCcMapping (3, learnedMapping);
    // Opened after the other setup, so that "Before" is the newest step and its name can show
    // whether the history survived.
    processor.beginUndoTransaction ("Before");
    processor.setParameterPlainValue (ParameterIds::ringMix, 12.0f);
    // Records the ringMix change now, while "Before" is the current step.
    flushUndoRecording (processor);
    // Cleared last, so that a flag seen later was raised by the restore under test and not by this
    // setup.
    Access::setDspResetPending (processor, false);
}
} // namespace

// The target starts with its own mapping, parameter change and undo step, so the test shows that a
// restore replaces existing state. The final comparison also requires the attributes in the same
// order.
TEST (State, RoundTripRestoresEveryParameterAndMappingAndClearsHistory)
{
    BrimvaleAudioProcessor source;
    prepareLivedIn (source);
    const auto saved = saveState (source);

    BrimvaleAudioProcessor target;
    target.setMidiCcMapping (7, { 1, 0, 9, false, true }); // replaced, not merged
    target.beginUndoTransaction ("Old");
    target.setParameterPlainValue (ParameterIds::amMix, 3.0f);
    flushUndoRecording (target);
    // Proves there is a history to clear; without it the canUndo check after the restore could
    // pass for nothing.
    ASSERT_TRUE (target.getUndoManager().canUndo());

    restore (target, saved);

    const auto changed = ParameterSnapshot::differences (ParameterSnapshot::take (source), ParameterSnapshot::take (target));
    EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
    EXPECT_EQ (target.getMidiCcMapping (3), learnedMapping);
    EXPECT_EQ (target.getMidiCcMapping (7), MidiCcMapping {});
    EXPECT_TRUE (Access::dspResetPending (target));

    // Writes out anything the restore left waiting, which could otherwise turn up as an undo step
    // after the check.
    flushUndoRecording (target);
    EXPECT_FALSE (target.getUndoManager().canUndo());
    EXPECT_FALSE (target.undo());

    // The restored state saves back to the same document.
    EXPECT_TRUE (xmlOf (saveState (target))->isEquivalentTo (xmlOf (saved).get(), false));
}

TEST (State, SavedBlockIsTheFrameworkWrapperAroundOneLineOfXml)
{
    BrimvaleAudioProcessor processor;
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("brimStateVersion"));

    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    // The header and the final zero byte take nine bytes, so a longer block makes the fixed
    // offsets below valid.
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // Rebuilds the length low byte first: 2C 01 00 00 gives 44 + 256 = 300. The top byte is
    // widened to unsigned before its shift because a value of 128 or more would reach the sign bit
    // of an int.
    const juce::uint32 length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getStringAttribute ("brimStateVersion"), "2");
    // An exact count, so a change that adds or drops a child of the saved document must update it.
    EXPECT_EQ (xml->getNumChildElements(), 195);
    // Values are stored in plain units, not as the normalised 0 to 1 value that the host sees.
    EXPECT_FLOAT_EQ ((float) findParam (*xml, ParameterIds::ringFrequency)->getDoubleAttribute ("value"), 440.0f);
    EXPECT_EQ (findParam (*xml, ParameterIds::limiterMode)->getIntAttribute ("value"), 1);

    // Saving leaves the live tree alone; a restore marks it.
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("brimStateVersion"));
    restore (processor, block);
    EXPECT_EQ ((int) processor.getValueTreeState().state.getProperty ("brimStateVersion"), 2);
}

// A version below 2 sets the limiter to mode 1 whatever was stored, while 2 or above keeps the
// stored mode. The version is read leniently: "  +2beta" counts as 2, "-7" lies below 2, and a
// number too large for an int still counts as new enough.
TEST (State, OlderStatesMigrateTheLimiterToTransparentWithoutAnUndoStep)
{
    struct Case
    {
        const char* version; // nullptr: attribute missing
        int storedMode;
        int expectedMode;
    };

    const Case cases[] = {
        { nullptr, 0, 1 },
        { "2", 0, 0 },
        { "abc", 0, 1 },    // no leading digits: version 0
        { "1", 3, 1 },
        { "  +2beta", 0, 0 },
        { "-7", 5, 1 },
        { "3", 4, 4 },
        { "99999999999999", 0, 0 },
    };

    BrimvaleAudioProcessor source;
    // A value away from the default of 100, to show that the migration leaves other parameters as
    // saved.
    source.setParameterPlainValue (ParameterIds::ringMix, 50.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version != nullptr ? c.version : "(missing)");
        auto xml = xmlOf (saveState (source));
        // Saving writes the current version, so it is removed first; the nullptr case then really
        // has no attribute.
        xml->removeAttribute ("brimStateVersion");

        if (c.version != nullptr)
            xml->setAttribute ("brimStateVersion", c.version);

        findParam (*xml, ParameterIds::limiterMode)->setAttribute ("value", c.storedMode);

        BrimvaleAudioProcessor target;
        restore (target, blockOf (*xml));
        EXPECT_EQ (plainValue (target, ParameterIds::limiterMode), (float) c.expectedMode);
        EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::ringMix), 50.0f);
        // The live tree carries the current version after the restore, even when the block said 3
        // or had none.
        EXPECT_EQ ((int) target.getValueTreeState().state.getProperty ("brimStateVersion"), 2);
        EXPECT_FALSE (target.undo());
        // Saves again to check that the migrated mode reached the tree that is written out, not
        // just the parameter.
        EXPECT_EQ (xmlOf (saveState (target))->getChildByAttribute ("id", ParameterIds::limiterMode)->getIntAttribute ("value"),
                   c.expectedMode);
    }
}

// A root tag in another letter case is accepted, but it must not become the type of the live tree,
// or the next save would carry the altered tag.
TEST (State, RootTagLetterCaseIsIgnoredAndTheLiveTreeKeepsTheStateType)
{
    BrimvaleAudioProcessor source;
    source.setParameterPlainValue (ParameterIds::amDepth, 25.0f);
    auto xml = xmlOf (saveState (source));
    xml->setTagName ("parameters");

    BrimvaleAudioProcessor target;
    restore (target, blockOf (*xml));
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::amDepth), 25.0f);
    EXPECT_TRUE (target.getValueTreeState().state.hasType ("PARAMETERS"));
    EXPECT_EQ (xmlOf (saveState (target))->getTagName(), "PARAMETERS");
}

// A parameter missing from the block goes to its default instead of keeping the target's value,
// and content that matches no parameter is carried through to the next save.
TEST (State, MissingParamChildrenTakeDefaultsAndUnknownContentSurvives)
{
    BrimvaleAudioProcessor source;
    ParameterSnapshot::randomiseAwayFromDefaults (source, 3);
    auto xml = xmlOf (saveState (source));

    xml->removeChildElement (findParam (*xml, ParameterIds::ringDrive), true);
    xml->removeChildElement (findParam (*xml, BrimvaleAudioProcessor::makeLfoParameterId (2, "Rate")), true);
    xml->setAttribute ("uiWidth", 1234);
    xml->setAttribute ("uiHeight", 777);
    xml->setAttribute ("uiSizeVersion", 3);
    xml->setAttribute ("somebodyElses", "kept");
    auto* ghost = xml->createNewChildElement ("PARAM");
    ghost->setAttribute ("id", "ghostParameter");
    ghost->setAttribute ("value", 0.5);
    // The note holds characters that XML must escape, so it also checks that escaping is undone on
    // reading and redone on saving.
    xml->createNewChildElement ("Extension")->createNewChildElement ("Inner")->setAttribute ("note", "a < b & \"c\"");

    BrimvaleAudioProcessor target;
    // Another seed moves the target's parameters off their defaults, so a default found afterwards
    // was set by the restore.
    ParameterSnapshot::randomiseAwayFromDefaults (target, 4);
    restore (target, blockOf (*xml));

    auto* drive = target.getValueTreeState().getParameter (ParameterIds::ringDrive);
    auto* rate = target.getValueTreeState().getParameter (BrimvaleAudioProcessor::makeLfoParameterId (2, "Rate"));
    EXPECT_FLOAT_EQ (drive->getValue(), drive->getDefaultValue());
    EXPECT_FLOAT_EQ (rate->getValue(), rate->getDefaultValue());
    // A parameter still present in the block takes its saved value, so the gaps do not discard the
    // rest.
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::amMix), plainValue (source, ParameterIds::amMix));

    const auto resaved = xmlOf (saveState (target));
    EXPECT_EQ (resaved->getIntAttribute ("uiWidth"), 1234);
    EXPECT_EQ (resaved->getIntAttribute ("uiHeight"), 777);
    EXPECT_EQ (resaved->getIntAttribute ("uiSizeVersion"), 3);
    EXPECT_EQ (resaved->getStringAttribute ("somebodyElses"), "kept");
    ASSERT_NE (findParam (*resaved, "ghostParameter"), nullptr);
    ASSERT_NE (resaved->getChildByName ("Extension"), nullptr);
    EXPECT_EQ (resaved->getChildByName ("Extension")->getChildByName ("Inner")->getStringAttribute ("note"), "a < b & \"c\"");
}

// Each text replaces the saved ringDrive, whose default is 0 and whose top is 12. Text that is not
// wholly a finite number gives the default, so "7.5dB" is not read as 7.5, while "50" is a number
// and clamps to 12.
TEST (State, UnreadableParameterValuesTakeTheDefault)
{
    // Text the framework would read as 0 or as NaN; out-of-range numbers are clamped instead.
    struct Case
    {
        const char* text;
        bool isDefault;
        float expectedPlain;
    };

    // The length of an exponent is judged without its leading zeros: "75e-000000001" is 75 times
    // 0.1, or 7.5. Nine significant digits are still read, so "1e-999999999" underflows to 0.
    const Case cases[] = {
        { "abc", true, 0.0f }, { "nan", true, 0.0f }, { "-inf", true, 0.0f }, { "", true, 0.0f },
        { "1e999", true, 0.0f }, { "7.5dB", true, 0.0f }, { "1,5", true, 0.0f },
        // exponents too long for the framework's parser, which would overflow reading them
        { "0.01e+3899955296516", true, 0.0f }, { "0.0e999999932944775", true, 0.0f }, { "5e-1234567890", true, 0.0f },
        { " 7.5 ", false, 7.5f }, { "5e-1", false, 0.5f }, { "50", false, 12.0f }, { "-3", false, 0.0f },
        { "7.5e0000000000000", false, 7.5f }, { "75e-000000001", false, 7.5f }, { "1e-999999999", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        BrimvaleAudioProcessor source;
        source.setParameterPlainValue (ParameterIds::ringDrive, 9.0f);
        auto xml = xmlOf (saveState (source));
        findParam (*xml, ParameterIds::ringDrive)->setAttribute ("value", c.text);

        BrimvaleAudioProcessor target;
        // Neither the default nor a value in the table, so an untouched target would fail the
        // comparison.
        target.setParameterPlainValue (ParameterIds::ringDrive, 3.0f);
        restore (target, blockOf (*xml));

        const float value = plainValue (target, ParameterIds::ringDrive);
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_FLOAT_EQ (value, c.isDefault ? 0.0f : c.expectedPlain);
    }
}

// A refused block must leave the processor exactly as it was, with no partial restore, no cleared
// history and no DSP reset.
TEST (State, MalformedBlocksChangeNothing)
{
    BrimvaleAudioProcessor reference;
    const auto good = saveState (reference);
    const auto goodText = xmlOf (good)->toString (juce::XmlElement::TextFormat().singleLine());

    // Copies the good block and overwrites bytes 4 to 7 with the given length, low byte first. The
    // text stays valid, so the length is the one thing wrong.
    const auto withHeader = [&good] (juce::uint32 length)
    {
        auto block = good;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    // Each would overflow the parser's stack if it reached it.
    const auto deep = "<PARAMETERS>" + juce::String::repeatedString ("<a>", 100000)
                    + juce::String::repeatedString ("</a>", 100000) + "</PARAMETERS>";
    const auto markupEntity = "<PARAMETERS>&" + juce::String::repeatedString ("<a>", 100000) + ";</PARAMETERS>";

    // Well formed and with the right root, so its size alone is the reason to refuse it: 600000
    // children of 31 bytes make about 18.6 million bytes.
    const auto huge = blockOfText ("<PARAMETERS>" + juce::String::repeatedString ("<PARAM id=\"padding\" value=\"0\"/>", 600000)
                                   + "</PARAMETERS>");

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    // Where a row names ringMix, its value is 0 or 1 while the prepared processor holds 12, so
    // applying even part of such a block would show in the snapshot.
    const std::vector<Case> cases {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", [&good] { auto b = good; static_cast<char*> (b.getData())[0] = 'X'; return b; }() },
        { "zero length", withHeader (0) },
        { "top-bit length", withHeader (0x80000000u | (juce::uint32) (good.getSize() - 9)) },
        { "truncated XML", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "invalid XML", blockOfText ("<PARAMETERS><PARAM id=\"ringMix\" value=\"1\"") },
        { "foreign root", blockOfText ("<PRESET><PARAM id=\"ringMix\" value=\"0\"/></PRESET>") },
        { "plain text", blockOfText ("just some words") },
        { "raw XML without the wrapper", [&goodText] { juce::MemoryBlock b; b.append (goodText.toRawUTF8(), goodText.getNumBytesAsUTF8()); return b; }() },
        { "DTD", blockOfText ("<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY a \"<b/>\">]><PARAMETERS>&a;</PARAMETERS>") },
        { "deeply nested", blockOfText (deep) },
        { "markup inside an entity", blockOfText (markupEntity) },
        // The framework's reader would never return from these.
        { "processing instruction then text", blockOfText ("<PARAMETERS><?p?>x</PARAMETERS>") },
        { "processing instruction in a child", blockOfText ("<PARAMETERS><PARAM id=\"ringMix\" value=\"1\">1<?xml version=\"1.0\"?> 2</PARAM></PARAMETERS>") },
        { "larger than any state", huge },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrimvaleAudioProcessor processor;
        prepareLivedIn (processor);
        const auto before = ParameterSnapshot::take (processor);
        // A ValueTree is a reference to shared data, so a plain copy would follow later changes
        // and compare equal regardless. createCopy takes a separate tree.
        const auto treeBefore = processor.getValueTreeState().state.createCopy();

        // An exact-size heap copy, so that a read past the end is a read past the allocation.
        std::vector<char> bytes ((const char*) c.block.getData(), (const char*) c.block.getData() + c.block.getSize());
        processor.setStateInformation (bytes.empty() ? nullptr : bytes.data(), (int) bytes.size());

        EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
        EXPECT_TRUE (processor.getValueTreeState().state.isEquivalentTo (treeBefore));
        EXPECT_EQ (processor.getMidiCcMapping (3), learnedMapping);
        // The step from prepareLivedIn is still the newest, so the history was neither cleared nor
        // added to.
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Before");
        EXPECT_FALSE (Access::dspResetPending (processor));
    }

    BrimvaleAudioProcessor processor;
    // A null pointer with a positive size and a good block with a negative size must both be
    // ignored.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (good.getData(), -5);
    EXPECT_FALSE (Access::dspResetPending (processor));
}

// Unlike a zero or top-bit length, one that is merely too large is accepted and cut down to the
// bytes at hand.
TEST (State, ALengthLargerThanTheDataReadsOnlyWhatIsPresent)
{
    BrimvaleAudioProcessor source;
    source.setParameterPlainValue (ParameterIds::masterOutput, -6.0f);
    auto block = saveState (source);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // This byte holds bits 16 to 23, so the declared length becomes at least 0x7f0000, over eight
    // million.
    bytes[6] = 0x7f; // declared length now far beyond the block

    std::vector<char> exact ((const char*) block.getData(), (const char*) block.getData() + block.getSize());
    BrimvaleAudioProcessor target;
    target.setStateInformation (exact.data(), (int) exact.size());
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::masterOutput), -6.0f);
    // Shows that the block was restored and not just ignored.
    EXPECT_TRUE (Access::dspResetPending (target));
}
