#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestHelpers.h"
#include "TestPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <random>
#include <thread>

// The audio thread and the message thread meet in the processor: while a host plays audio with
// MIDI and a moving transport, the editor runs actions, undo, MIDI learn and preset loads, and the
// host saves and restores the state. Whatever the interleaving, the audio stays finite and, in the
// limiting modes, under the ceiling. Under ThreadSanitizer this suite also proves that the two
// threads share nothing but atomics (the suite name puts it in the sanitizer build's run).

namespace
{
namespace id = ParameterIds;
using P = BrimvaleAudioProcessor;

constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 512;
constexpr int blockSizes[] { 1, 16, 37, 64, 128, 256, 480, 512 };
constexpr auto timeBudget = std::chrono::milliseconds (2500);
constexpr int blocksUnderEdits = 60;
constexpr int maxActions = 4000;

// A host transport that the audio thread moves before each block: it plays on at its tempo and
// now and then stops, starts, jumps, changes tempo or gives no position at all.
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void advance (int numSamples, std::mt19937& random)
    {
        bool hasPosition = true;

        switch (random() % 48)
        {
            case 0: playing = ! playing; break;
            case 1: ppq += 2.75; break;
            case 2: bpm = 40.0 + (double) (random() % 300); break;
            case 3: hasPosition = false; break;
            default: break;
        }

        if (! hasPosition)
        {
            position = {};
            return;
        }

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        position = info;

        if (playing)
            ppq += numSamples / sampleRate * bpm / 60.0;
    }

    juce::Optional<PositionInfo> position;
    double ppq = 0.0, bpm = 120.0;
    bool playing = true;
};

struct AudioThreadResults
{
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 }, blocksChecked { 0 }, blocksOverCeiling { 0 };
    std::atomic<float> largestCheckedPeak { 0.0f };
};

// The audio thread: blocks of changing size with input, performance MIDI (controllers, notes,
// pressure, pitch bend) and a moving host position, until told to stop.
void runAudioThread (P& processor, const std::atomic<unsigned>& actionSequence, const std::atomic<bool>& stop,
                     AudioThreadResults& results)
{
    std::mt19937 random (0x41554449); // "AUDI"
    MovingPlayHead playHead;
    processor.setPlayHead (&playHead);

    juce::AudioBuffer<float> buffer (2, maxBlockSize);
    juce::MidiBuffer midi;
    const auto* limiterMode = processor.getValueTreeState().getRawParameterValue (id::limiterMode);
    int64_t samplesDone = 0;

    for (int blockIndex = 0; ! stop.load(); ++blockIndex)
    {
        const int numSamples = blockSizes[random() % std::size (blockSizes)];
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);

        // Loud now and then, so the limiter has work to do.
        const float amplitude = random() % 4 == 0 ? 2.5f : 0.7f;
        ProcessorTestHelpers::fillSine (block, 220.0 + (double) (blockIndex % 7) * 50.0, sampleRate, amplitude, samplesDone);

        midi.clear();
        TestPatches::addPerformanceMidi (midi, blockIndex, numSamples);
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + (int) (random() % 2), 20 + (int) (random() % 3), (int) (random() % 128)), 0);

        playHead.advance (numSamples, random);

        // Seqlock: the message thread makes the sequence odd for the length of every action, so an
        // unchanged even sequence around the block means no parameter moved: the mode read here
        // is the one the block used.
        const auto sequenceBefore = actionSequence.load();
        const int mode = (int) limiterMode->load();
        processor.processBlock (block, midi);
        const auto sequenceAfter = actionSequence.load();

        float peak = 0.0f;
        bool finite = true;

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto y = block.getSample (channel, i);
                finite = finite && std::isfinite (y);
                peak = std::max (peak, std::abs (y));
            }
        }

        if (! finite)
            ++results.nonFiniteBlocks;

        const bool modeKnown = sequenceBefore == sequenceAfter && (sequenceBefore & 1u) == 0;

        if (modeKnown && (mode == (int) LimiterMode::transparent || mode == (int) LimiterMode::punch))
        {
            ++results.blocksChecked;
            results.largestCheckedPeak.store (std::max (results.largestCheckedPeak.load(), peak));

            if (! (peak <= OutputLimiter::ceiling))
                ++results.blocksOverCeiling;
        }

        samplesDone += numSamples;
        ++results.blocks;
    }

    processor.setPlayHead (nullptr);
}

// Everything the editor and the host may do on the message thread, one kind per index.
class MessageThreadActions
{
public:
    explicit MessageThreadActions (P& processorIn) : processor (processorIn)
    {
        // Valid blocks to restore before the first save action has run.
        for (auto& block : savedStates)
            processor.getStateInformation (block);
    }

    static constexpr int numKinds = 34;

    void run (int kind)
    {
        static const auto learnable = P::getMidiLearnableParameterIds();
        const auto& learnableId = learnable[(int) (random() % (unsigned) learnable.size())];
        const int generator = (int) (random() % 4), otherGenerator = (int) (random() % 4);
        const int row = (int) (random() % P::numMatrixRows);
        const bool flag = random() % 2 == 0;

        switch (kind)
        {
            case 0:  processor.randomiseEffectParameters(); break;
            case 1:  processor.randomiseAll(); break;
            case 2:  processor.randomiseLfos(); break;
            case 3:  processor.randomiseLfoTiming (flag); break;
            case 4:  processor.randomiseWanderTiming (flag); break;
            case 5:  processor.randomiseLfo (generator); break;
            case 6:  processor.randomiseWander (generator); break;
            case 7:  processor.randomiseMatrixAssignments(); break;
            case 8:  processor.randomiseMatrixContiguous(); break;
            case 9:  processor.scrambleMatrixRoutes(); break;
            case 10: processor.copyLfo (generator, otherGenerator); break;
            case 11: processor.copyWander (generator, otherGenerator); break;
            case 12: processor.swapLfos (generator, otherGenerator); break;
            case 13: processor.swapWanders (generator, otherGenerator); break;
            case 14: processor.enableMatrixRow (row); break;
            case 15: processor.assignMatrixSource (row, (int) (random() % 13)); break;
            case 16: processor.clearMatrixRow (row); break;
            case 17: (void) processor.undo(); break;
            case 18: (void) processor.redo(); break;
            case 19: processor.initialiseAllParameters(); break;
            case 20: processor.initialiseEffectStage (flag); break;
            case 21: processor.swapEffectOrder(); break;

            case 22:
            {
                // Any parameter, the limiter mode included, to any value.
                const auto& parameters = processor.getParameters();
                auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) (random() % (unsigned) parameters.size())]);
                processor.setParameterNormalisedValue (parameter->getParameterID(), (float) (random() % 1001) / 1000.0f);
                break;
            }

            case 23: processor.setParameterPlainValue (id::modulationDestinationIds[random() % id::numDestinations],
                                                       (float) (random() % 40000) - 10000.0f); break;
            case 24: (void) processor.beginMidiLearn (learnableId); break;

            case 25:
            {
                juce::String learnedId;
                int cc = -1, channel = -1;

                if (processor.completeMidiLearn (learnedId, cc, channel))
                {
                    EXPECT_GE (processor.getMidiCcForParameter (learnedId), 0) << learnedId;
                    EXPECT_TRUE (cc >= 0 && cc <= 128 && channel >= 1 && channel <= 16);
                }

                break;
            }

            case 26: processor.cancelMidiLearn(); break;
            case 27: (void) processor.unlearnMidiForParameter (learnableId); break;

            case 28:
            {
                juce::MemoryBlock block;
                processor.getStateInformation (block);
                savedStates[(size_t) (random() % savedStates.size())] = block;
                break;
            }

            case 29:
            {
                const auto& block = savedStates[(size_t) (random() % savedStates.size())];
                processor.setStateInformation (block.getData(), (int) block.getSize());
                break;
            }

            case 30:
            {
                const auto& block = savedStates[(size_t) (random() % savedStates.size())];
                EXPECT_TRUE (processor.loadPresetData (block.getData(), (int) block.getSize()));
                break;
            }

            case 31: readLikeTheEditor(); break;
            case 32: processor.reloadMidiCcMappingsFromState(); break;
            case 33: processor.setMidiCcMapping ((int) (random() % P::numMidiCcSlots),
                                                 { 20 + (int) (random() % 3), (int) (random() % 3), (int) (random() % 24), flag, ! flag }); break;
            default: break;
        }
    }

    /** Keeps the limiter in a limiting mode between actions, so most blocks can be checked. */
    void pinLimitingMode()
    {
        const auto mode = random() % 2 == 0 ? LimiterMode::transparent : LimiterMode::punch;
        processor.setParameterPlainValue (id::limiterMode, (float) (int) mode);
    }

    std::mt19937 random { 0x4D534754 }; // "MSGT"

private:
    // The editor's timer reads the published values; they must always be in range.
    void readLikeTheEditor()
    {
        for (int source = 0; source < P::numSources; ++source)
        {
            const auto value = processor.getModulationSourceValue (source);
            EXPECT_TRUE (value >= -1.0f && value <= 1.0f) << "source " << source << ": " << value;
        }

        for (int destination = 0; destination < P::numDestinations; ++destination)
        {
            const auto value = processor.getModulatedDestinationValue (destination);
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "destination " << destination << ": " << value;
            (void) processor.isDestinationModulated (destination);
        }

        float scope[P::scopeSize];

        for (bool ringStage : { true, false })
        {
            processor.copyScopeSamples (ringStage, scope);

            for (float point : scope)
                EXPECT_TRUE (point >= -1.5f && point <= 1.5f) << point;
        }

        for (int slot = 0; slot < P::numMidiCcSlots; ++slot)
            (void) processor.getMidiCcMapping (slot);

        (void) processor.getMidiLearnTargetParameterId();
        (void) processor.getMidiCcMappingRevision();
    }

    P& processor;
    std::array<juce::MemoryBlock, 4> savedStates;
};
} // namespace

TEST (ProcessorConcurrency, AudioStaysFiniteAndLimitedWhileTheMessageThreadEditsEverything)
{
    P processor;
    TestPatches::applyHeavyPatch (processor);
    processor.prepareToPlay (sampleRate, maxBlockSize);

    MessageThreadActions actions (processor);
    std::atomic<unsigned> actionSequence { 0 };
    std::atomic<bool> stop { false };
    AudioThreadResults results;
    std::thread audioThread ([&] { runAudioThread (processor, actionSequence, stop, results); });

    // Every kind of action once, in a seeded order, then a seeded random sequence until the time is
    // up and the audio thread has played a good stretch of blocks under the edits, however seldom
    // a busy machine lets it run.
    std::vector<int> sequence (MessageThreadActions::numKinds);
    std::iota (sequence.begin(), sequence.end(), 0);
    std::shuffle (sequence.begin(), sequence.end(), actions.random);

    while ((int) sequence.size() < maxActions)
        sequence.push_back ((int) (actions.random() % MessageThreadActions::numKinds));

    const auto start = std::chrono::steady_clock::now();
    int actionsRun = 0;

    for (int kind : sequence)
    {
        if (actionsRun >= MessageThreadActions::numKinds && std::chrono::steady_clock::now() - start > timeBudget
            && results.blocks.load() > blocksUnderEdits)
            break;

        ++actionSequence;
        actions.run (kind);
        actions.pinLimitingMode();
        ++actionSequence;
        ++actionsRun;

        // A pause now and then leaves the audio thread stretches of blocks that no action overlaps.
        if (actions.random() % 3 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Give the audio thread a last stretch with the final state before stopping it.
    const int blocksAtEnd = results.blocks.load();

    while (results.blocks.load() < blocksAtEnd + 50)
        std::this_thread::yield();

    stop.store (true);
    audioThread.join();

    EXPECT_GE (actionsRun, MessageThreadActions::numKinds);
    EXPECT_GT (results.blocks.load(), 100);
    EXPECT_EQ (results.nonFiniteBlocks.load(), 0);
    EXPECT_EQ (results.blocksOverCeiling.load(), 0) << "largest checked peak " << results.largestCheckedPeak.load();
    EXPECT_GT (results.blocksChecked.load(), 20);
}
