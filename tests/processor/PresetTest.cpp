/*
 * Checks how presets are written, read and refused, and where the preset folder comes from. A
 * preset is the processor's state without its MIDI controller mappings: saving leaves them out,
 * and loading keeps those of the receiving processor. The tests move state from one processor to
 * another through a file or a memory block and compare parameter snapshots, the state tree, the
 * undo history and the pending DSP reset. The fixture gives each test its own temporary root.
 * Recorded edits must be flushed before the undo history is read.
 */
#include "BrimvaleAudioProcessor.h"
#include "ParameterSnapshot.h"
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using ProcessorTestHelpers::flushUndoRecording;
using ProcessorTestHelpers::plainValue;
using Access = BrimvaleProcessorTestAccess;

namespace
{
// The two mappings differ in each of their five fields, so neither can pass for the other or for
// an empty slot in a comparison.
const MidiCcMapping currentMapping { 74, 1, 0, false, true }; // controller 74 -> ringFrequency
const MidiCcMapping otherMapping { 20, 2, 5, true, false };   // controller 20 -> ringShape

// Reverses copyXmlToBinary, the wrapper that JUCE puts around XML state. The result is null when
// the bytes do not carry that wrapper, so callers check it before use.
std::unique_ptr<juce::XmlElement> xmlOfFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

// Counts the direct children only and ignores letter case, because one test plants a container in
// lower case that must be counted as well.
int countMappingContainers (const juce::ValueTree& state)
{
    int count = 0;

    for (const auto& child : state)
        count += child.getType().toString().equalsIgnoreCase ("MidiCcMappings") ? 1 : 0;

    return count;
}

// Every preset test works below its own temporary documents root, never in the user's folders.
class PresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ctest runs tests in parallel processes, so the name must be unique across processes too.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("BrimvalePresetTest-" + juce::Uuid().toString());
        ASSERT_TRUE (root.createDirectory());
    }

    // gtest also runs this after a failed test, so the temporary tree is removed then too.
    void TearDown() override { root.deleteRecursively(); }

    juce::File root;
};
} // namespace

TEST_F (PresetTest, SavedPresetCarriesTheSoundButNotTheMappings)
{
    BrimvaleAudioProcessor source;
    ParameterSnapshot::randomiseAwayFromDefaults (source, 11);
    source.setMidiCcMapping (3, currentMapping);
    // A plain property on the state tree, not a parameter. It shows that a preset also carries
    // such properties.
    source.getValueTreeState().state.setProperty ("uiWidth", 1100, nullptr);
    source.getValueTreeState().state.appendChild (juce::ValueTree ("midiccmappings"), nullptr); // from an odd host state

    const auto file = root.getChildFile ("Bright.bvpreset");
    ASSERT_TRUE (source.savePresetFile (file));

    const auto xml = xmlOfFile (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getIntAttribute ("brimStateVersion"), 2);
    EXPECT_EQ (xml->getIntAttribute ("uiWidth"), 1100);
    EXPECT_EQ (xml->getNumChildElements(), 195); // the parameters only: no mapping container in any spelling

    // Saving is not editing: the mapping stays in force and in the state.
    EXPECT_EQ (source.getMidiCcMapping (3), currentMapping);
    // Two containers remain: the one that belongs to the mapping in slot 3 and the lower-case one
    // planted above. Saving must strip a copy, not the live tree.
    EXPECT_EQ (countMappingContainers (source.getValueTreeState().state), 2);

    BrimvaleAudioProcessor target;
    ASSERT_TRUE (target.loadPresetFile (file));
    // Each snapshot difference is one entry in the returned list, so an empty list means that the
    // sound arrived complete.
    const auto changed = ParameterSnapshot::differences (ParameterSnapshot::take (source), ParameterSnapshot::take (target));
    EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
    // The source had a mapping in slot 3, so an empty slot in the target shows that nothing
    // travelled with the preset.
    EXPECT_EQ (target.getMidiCcMapping (3), MidiCcMapping {});
}

TEST_F (PresetTest, LoadingKeepsTheCurrentMappingsAndDropsTheBlocksOwn)
{
    // A full state block (with mappings) loaded as a preset.
    BrimvaleAudioProcessor source;
    ParameterSnapshot::randomiseAwayFromDefaults (source, 12);
    source.setMidiCcMapping (5, otherMapping);
    juce::MemoryBlock fullState;
    source.getStateInformation (fullState);

    // The block has a mapping in slot 5, the target has one in slot 3 or none. Using different
    // slots separates "kept" from "taken over": slot 5 must end up empty both times.
    for (const bool targetHasMappings : { true, false })
    {
        SCOPED_TRACE (targetHasMappings ? "target has mappings" : "target has none");
        BrimvaleAudioProcessor target;

        if (targetHasMappings)
            target.setMidiCcMapping (3, currentMapping);

        // Puts a real edit into the undo history before loading. Without it the canUndo check
        // further down would pass even if loading left the history alone.
        target.beginUndoTransaction ("Edit");
        target.setParameterPlainValue (ParameterIds::amMix, 10.0f);
        flushUndoRecording (target);
        // Read after the mapping was set, so that a later difference comes from loading and not
        // from the setup.
        const int revisionBefore = target.getMidiCcMappingRevision();

        ASSERT_TRUE (target.loadPresetData (fullState.getData(), (int) fullState.getSize()));

        EXPECT_TRUE (ParameterSnapshot::differences (ParameterSnapshot::take (source), ParameterSnapshot::take (target)).isEmpty());
        EXPECT_EQ (target.getMidiCcMapping (5), MidiCcMapping {});
        EXPECT_EQ (target.getMidiCcMapping (3), targetHasMappings ? currentMapping : MidiCcMapping {});
        // With no mapping of its own the target must end with no container at all, not even an
        // empty one or the block's.
        EXPECT_EQ (countMappingContainers (target.getValueTreeState().state), targetHasMappings ? 1 : 0);
        EXPECT_NE (target.getMidiCcMappingRevision(), revisionBefore); // the audio thread picks up again
        EXPECT_TRUE (Access::dspResetPending (target));

        // Flushed first, so parameter changes made by the load itself would show up as an undoable
        // step if they were recorded.
        flushUndoRecording (target);
        EXPECT_FALSE (target.getUndoManager().canUndo());

        // The kept mapping is part of the state again, so it travels with the next save.
        juce::MemoryBlock resaved;
        target.getStateInformation (resaved);
        BrimvaleAudioProcessor reloaded;
        reloaded.setStateInformation (resaved.getData(), (int) resaved.getSize());
        EXPECT_EQ (reloaded.getMidiCcMapping (3), targetHasMappings ? currentMapping : MidiCcMapping {});
    }
}

TEST_F (PresetTest, RootTagLetterCaseIsAccepted)
{
    BrimvaleAudioProcessor source;
    source.setParameterPlainValue (ParameterIds::ringFeedback, 40.0f);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    xml->setTagName ("parameters");
    // Wraps the renamed XML again and replaces the block's contents, so the file differs from a
    // normal preset only in its root tag.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    const auto file = root.getChildFile ("lower.bvpreset");
    ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));

    BrimvaleAudioProcessor target;
    EXPECT_TRUE (target.loadPresetFile (file));
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::ringFeedback), 40.0f);
}

// Each bad file is offered to a processor with a distinct sound, a mapping and an undo step, and
// the refusal must leave all of these as they were. The cases cover wrong content, wrong size and
// paths that are not readable regular files.
TEST_F (PresetTest, BadFilesAreRefusedAndChangeNothing)
{
    BrimvaleAudioProcessor reference;
    reference.setParameterPlainValue (ParameterIds::ringMix, 5.0f);
    juce::MemoryBlock good;
    reference.getStateInformation (good);

    // Takes the size explicitly because some of the data is binary and may contain zero bytes.
    const auto write = [this] (const char* name, const void* data, size_t size)
    {
        const auto file = root.getChildFile (name);
        file.replaceWithData (data, size);
        return file;
    };

    const juce::String foreign = "<PRESET><PARAM id=\"ringMix\" value=\"5\"/></PRESET>";
    juce::MemoryBlock foreignBlock;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (foreign), foreignBlock);

    // A valid block followed by padding: only its size is wrong.
    juce::MemoryBlock oversized (good);
    // Grows the copy to 17 MiB and fills the added space with zeros. The original block stays
    // intact at the front.
    oversized.setSize (17 * 1024 * 1024, true);

    struct Case
    {
        const char* what;
        juce::File file;
    };

    // Two entries name paths that are only created below the table ("empty" and "folder"), and
    // "missing" must stay uncreated. "truncated" keeps the first third of a good block, and "raw
    // XML" has the same text as "foreign root" but without the binary wrapper.
    std::vector<Case> cases {
        { "missing", root.getChildFile ("missing.bvpreset") },
        { "empty", root.getChildFile ("empty.bvpreset") },
        { "truncated", write ("truncated.bvpreset", good.getData(), good.getSize() / 3) },
        { "text", write ("text.bvpreset", "ringMix = 5\n", 12) },
        { "foreign root", write ("foreign.bvpreset", foreignBlock.getData(), foreignBlock.getSize()) },
        { "raw XML", write ("raw.bvpreset", foreign.toRawUTF8(), foreign.getNumBytesAsUTF8()) },
        { "directory", root.getChildFile ("folder.bvpreset") },
        { "very large", write ("large.bvpreset", oversized.getData(), oversized.getSize()) },
    };

    ASSERT_TRUE (root.getChildFile ("empty.bvpreset").create());
    ASSERT_TRUE (root.getChildFile ("folder.bvpreset").createDirectory());

   #if JUCE_LINUX || JUCE_MAC
    // A pipe reports size 0 and would block a reader forever.
    const auto pipe = root.getChildFile ("pipe.bvpreset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ "pipe", pipe });

    // Permissions do not stop root, so the unreadable case exists only for other users.
    if (geteuid() != 0)
    {
        const auto locked = write ("locked.bvpreset", good.getData(), good.getSize());
        // The mode is removed only after the contents are written. TearDown can still delete the
        // file, since deleting depends on the folder's permissions, not the file's.
        ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
        cases.push_back ({ "unreadable", locked });
    }
   #endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrimvaleAudioProcessor processor;
        // Moves the parameters away from their defaults, so a load that reset them instead of
        // leaving them alone would be noticed.
        ParameterSnapshot::randomiseAwayFromDefaults (processor, 21);
        processor.setMidiCcMapping (3, currentMapping);
        processor.beginUndoTransaction ("Before");
        processor.setParameterPlainValue (ParameterIds::amDepth, 33.0f);
        flushUndoRecording (processor);
        // Cleared by hand, because the setup may have requested a reset. If the flag is set
        // afterwards, the refused load did it.
        Access::setDspResetPending (processor, false);
        const auto before = ParameterSnapshot::take (processor);
        const auto treeBefore = processor.getValueTreeState().state.createCopy();

        EXPECT_FALSE (processor.loadPresetFile (c.file));

        EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
        // Goes further than the parameter snapshot: properties and child trees such as the
        // mappings must match as well.
        EXPECT_TRUE (processor.getValueTreeState().state.isEquivalentTo (treeBefore));
        EXPECT_EQ (processor.getMidiCcMapping (3), currentMapping);
        // The edit made in the setup must still be the latest step, so a refused load neither
        // clears the history nor adds to it.
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Before");
        EXPECT_FALSE (Access::dspResetPending (processor));
    }

    BrimvaleAudioProcessor processor;
    // Covers the two empty inputs apart: no data with a size, and good data with size 0.
    EXPECT_FALSE (processor.loadPresetData (nullptr, 100));
    EXPECT_FALSE (processor.loadPresetData (good.getData(), 0));
    EXPECT_FALSE (Access::dspResetPending (processor));
}

TEST_F (PresetTest, SavingOverAnExistingPresetReplacesItWithoutLeavingTemporaries)
{
    const auto file = root.getChildFile ("Same Name.bvpreset");

    BrimvaleAudioProcessor first;
    first.setParameterPlainValue (ParameterIds::ringDrive, 3.0f);
    ASSERT_TRUE (first.savePresetFile (file));

    BrimvaleAudioProcessor second;
    second.setParameterPlainValue (ParameterIds::ringDrive, 9.0f);
    // The second save goes to a path that already exists. The drive values 3 and 9 tell which of
    // the two files survived.
    ASSERT_TRUE (second.savePresetFile (file));

    BrimvaleAudioProcessor target;
    ASSERT_TRUE (target.loadPresetFile (file));
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::ringDrive), 9.0f);
    // Counted twice, first without hidden files and then with them. A leftover hidden temporary
    // file would pass the first check and fail the second.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (PresetTest, AFailedSaveReturnsFalseAndLeavesWhatWasThereIntact)
{
    BrimvaleAudioProcessor processor;

    // A folder that cannot exist because a regular file holds its parent's name.
    const auto blocker = root.getChildFile ("Brimhollowfield Audio");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    // Asks for the preset folder while the blocking file occupies one of its parent names, so the
    // returned path cannot be a real directory and the save must report failure.
    const auto folder = BrimvaleAudioProcessor::getPresetFolderIn (root);
    EXPECT_FALSE (processor.savePresetFile (folder.getChildFile ("Lost.bvpreset")));
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");

    // A directory in the preset's place cannot be replaced; it and its contents stay.
    const auto occupied = root.getChildFile ("Occupied.bvpreset");
    ASSERT_TRUE (occupied.createDirectory());
    ASSERT_TRUE (occupied.getChildFile ("keep.txt").replaceWithText ("kept"));
    EXPECT_FALSE (processor.savePresetFile (occupied));
    EXPECT_TRUE (occupied.isDirectory());
    EXPECT_EQ (occupied.getChildFile ("keep.txt").loadFileAsString(), "kept");
    // The count is not recursive: the two entries are the blocking file and the occupied
    // directory. The file inside that directory is not included.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "a temporary file was left behind";
}

// The older folder holds one preset, one file of another type and one nested preset, so that each
// rule of the first takeover can be seen: only presets, only the top level, and as copies.
TEST_F (PresetTest, PresetFolderTakesOverOlderPresetsOnlyWhenItIsFirstCreated)
{
    const auto older = root.getChildFile ("Brimvale").getChildFile ("Presets");
    ASSERT_TRUE (older.getChildFile ("Sub").createDirectory());
    ASSERT_TRUE (older.getChildFile ("a.bvpreset").replaceWithText ("preset a"));
    ASSERT_TRUE (older.getChildFile ("b.txt").replaceWithText ("not a preset"));
    ASSERT_TRUE (older.getChildFile ("Sub").getChildFile ("c.bvpreset").replaceWithText ("nested"));

    const auto folder = BrimvaleAudioProcessor::getPresetFolderIn (root);
    EXPECT_EQ (folder, root.getChildFile ("Brimhollowfield Audio").getChildFile ("Brimvale").getChildFile ("Presets"));
    ASSERT_TRUE (folder.isDirectory());

    // Searches for directories too, so a copied subfolder would raise the count above one.
    const auto copied = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (copied.size(), 1);
    EXPECT_EQ (copied[0].getFileName(), "a.bvpreset");
    EXPECT_EQ (copied[0].loadFileAsString(), "preset a");
    EXPECT_TRUE (older.getChildFile ("a.bvpreset").existsAsFile()); // copied, not moved

    // Later presets in the older folder are not taken over, and an existing folder is left as it is.
    ASSERT_TRUE (older.getChildFile ("d.bvpreset").replaceWithText ("late"));
    // Deletes the copied preset, so a second takeover would be visible in two ways: this file
    // would come back or the late one would appear.
    ASSERT_TRUE (folder.getChildFile ("a.bvpreset").deleteFile());
    EXPECT_EQ (BrimvaleAudioProcessor::getPresetFolderIn (root), folder);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
