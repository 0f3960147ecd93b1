/*
 * Declares the object that ties parameters, modulation and both audio stages together. Parameter
 * values reach the audio thread through cached atomic pointers, and modulation results go back to
 * the editor through arrays of atomics, so neither direction needs a lock. Plain members such as
 * the transport state and generator states are worked on by the audio block and are not meant for
 * other threads. prepareToPlay has to run before processBlock, which then calls the private block
 * steps in a fixed order.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "MidiCcMapping.h"
#include "ParameterIds.h"
#include "dsp/AmplitudeModulationStage.h"
#include "dsp/DestinationRange.h"
#include "dsp/LfoState.h"
#include "dsp/OutputLimiter.h"
#include "dsp/RingModulationStage.h"
#include "dsp/WanderState.h"

#include <array>
#include <atomic>
#include <vector>

// The plug-in's processing object: parameters, the audio path, state, MIDI learn, presets
// and the undoable editing actions. The DSP itself lives in the plain classes it owns.
class BrimvaleAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numDestinations = ParameterIds::numDestinations;
    // The twelve sources are four LFOs, four Wanders, mod wheel, velocity, aftertouch and input
    // envelope, in that order.
    static constexpr int numSources = 12;
    static constexpr int numGenerators = ParameterIds::numGenerators;
    static constexpr int numMatrixRows = ParameterIds::numMatrixRows;
    static constexpr int numMidiCcSlots = 24;
    static constexpr int scopeSize = 128;
    // Modulation is recomputed once per this many samples: 3000 times a second at 48000 Hz. A
    // smaller value follows modulation more closely but runs the matrix more often. The last
    // sub-block of a block may be shorter.
    static constexpr int subBlockSize = 16;
    static constexpr int currentStateVersion = 2;

    BrimvaleAudioProcessor();
    ~BrimvaleAudioProcessor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override;
    // Reports the limiter's look-ahead as latency and sizes the dry copy, so both depend on this
    // call.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    // Still runs the limiter, so switching bypass does not shift the audio in time.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // Channel counts are limited to one or two, with input equal to output; the processing code
    // relies on at most two channels.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Parameter layout, choice lists and ID builders
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::StringArray getEffectWaveformNames();
    static juce::StringArray getLfoWaveformNames();
    static juce::StringArray getLfoDivisionNames();
    static std::vector<int> getLfoDivisionDisplayOrder();
    static juce::StringArray getWanderDivisionNames();
    static juce::StringArray getModulationSourceNames();
    static juce::StringArray getModulationDestinationNames();
    static juce::StringArray getLimiterModeNames();
    static juce::String makeLfoParameterId (int index, const juce::String& suffix);
    static juce::String makeWanderParameterId (int index, const juce::String& suffix);
    static juce::String makeMatrixParameterId (int row, const juce::String& suffix);
    static juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre, float interval);

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    //==============================================================================
    // Published values for the editor (message thread)
    float getModulationSourceValue (int sourceIndex) const;
    float getModulatedDestinationValue (int destinationIndex) const;
    bool isDestinationModulated (int destinationIndex) const;
    void copyScopeSamples (bool ringStage, float* destination) const;

    //==============================================================================
    // Undo transactions, parameter setters and initialise
    void beginUndoTransaction (const juce::String& name);
    void setParameterNormalisedValue (const juce::String& parameterId, float normalisedValue);
    void setParameterPlainValue (const juce::String& parameterId, float plainValue);
    bool undo();
    bool redo();
    void initialiseAllParameters();
    void initialiseEffectStage (bool ringStage);
    void swapEffectOrder();

    //==============================================================================
    // MIDI learn and controller mapping
    static juce::StringArray getMidiLearnableParameterIds();
    int getMidiLearnTargetIndex (const juce::String& parameterId) const;
    int getMidiCcForParameter (const juce::String& parameterId) const;
    juce::String getMidiLearnTargetParameterId() const;
    int beginMidiLearn (const juce::String& parameterId);
    void cancelMidiLearn();
    bool completeMidiLearn (juce::String& parameterId, int& ccNumber, int& channel);
    int unlearnMidiForParameter (const juce::String& parameterId);
    void setMidiCcMapping (int slotIndex, MidiCcMapping mapping);
    MidiCcMapping getMidiCcMapping (int slotIndex) const;
    void reloadMidiCcMappingsFromState();
    int getMidiCcMappingRevision() const noexcept { return midiCcMappingRevision.load(); }

    //==============================================================================
    // Preset files
    bool savePresetFile (const juce::File& file);
    bool loadPresetFile (const juce::File& file);
    bool loadPresetData (const void* data, int sizeInBytes);
    static juce::File getPresetFolder();
    /** The preset folder under a given documents root; getPresetFolder uses the user's Documents folder. */
    static juce::File getPresetFolderIn (const juce::File& documentsRoot);

    //==============================================================================
    // Randomise actions
    void randomiseEffectParameters();
    void randomiseAll();
    void randomiseLfos();
    void randomiseLfoTiming (bool includeSyncMode);
    void randomiseWanderTiming (bool includeSyncMode);
    void randomiseLfo (int lfoIndex);
    void randomiseWander (int wanderIndex);
    void randomiseMatrixAssignments();
    void randomiseMatrixContiguous();
    void scrambleMatrixRoutes();

    //==============================================================================
    // Copy, swap and matrix-row actions
    void copyLfo (int fromIndex, int toIndex);
    void copyWander (int fromIndex, int toIndex);
    void swapLfos (int firstIndex, int secondIndex);
    void swapWanders (int firstIndex, int secondIndex);
    void enableMatrixRow (int rowIndex);
    void assignMatrixSource (int rowIndex, int sourceNumber);
    void clearMatrixRow (int rowIndex);

private:
    //==============================================================================
    void cacheParameterPointers();

    // Audio block steps
    void processMidiMessages (juce::MidiBuffer& midiMessages);
    // Runs once per block, before any sub-block, and leaves its findings in the host members and
    // transportRetrigger.
    void updatePlayheadState (int numSamples);
    // Receives controller and pitch-bend messages; processMidiMessages filters out the rest to
    // avoid copying long messages.
    void handleMidiCcMessage (const juce::MidiMessage& message);
    // Expects the dry copy rather than the working buffer, and advances state, so calling it twice
    // for the same samples would run the generators too fast.
    void updateModulationSources (const juce::AudioBuffer<float>& dry, int startSample, int numSamples);
    // The single-generator counterpart of the bank call in updateModulationSources. It changes the
    // same lfoStates, so using both for the same samples would advance that LFO twice.
    float advanceLfo (int lfoIndex, int waveform, float rateHz, float phaseDegrees, bool sync, int division,
                      bool unipolar, bool retrigger, float fadeSeconds, float offset, int numSamples,
                      double ppqAtSubBlockStart, bool ppqValid, bool playing);
    float advanceWander (int wanderIndex, float rateHz, float feel, float smooth, float range, bool unipolar,
                         bool retrigger, float offset, int numSamples);
    // Uses the last valid host tempo, so it still gives a rate when the host reports none.
    float getLfoSyncRateHz (int division) const;
    float getWanderSyncRateHz (int division) const;
    // The caller clears both arrays first; this step runs after the sources are updated and before
    // the destinations are resolved.
    void applyModulationMatrix (float normalised[numDestinations], bool touched[numDestinations]);
    // Writes values in the parameters' own units; processBlock turns percentages into fractions
    // and decibels into gain afterwards.
    void resolveDestinationValues (const float normalised[numDestinations], const bool touched[numDestinations],
                                   float plain[numDestinations]);
    // Called straight after each stage, with true for the ring stage, so each trace shows that
    // stage's output for the sub-block.
    void pushScopeSamples (bool ringStage, const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    // Randomise helpers: each takes exactly one draw from actionRandom.
    void setRandomPlainValue (const juce::String& parameterId, float low, float high);
    void setRandomNormalisedValue (const juce::String& parameterId, float low, float high);
    void shuffleIndices (std::vector<int>& values);
    void shuffleIndices (std::vector<float>& values);

    //==============================================================================
    // Members in declaration order; the audio thread owns those it alone touches.
    juce::UndoManager undoManager { 50000, 64 };
    // Must stay declared after undoManager: the constructor passes it that object's address, and
    // members are built in declaration order and destroyed in reverse.
    juce::AudioProcessorValueTreeState apvts;

    // Non-owning pointers to parameters held by apvts. An ID without a parameter is skipped, so
    // positions here can differ from positions in the ID list.
    std::vector<juce::RangedAudioParameter*> midiLearnableParameters;
    // Each slot packs its mapping into one 64-bit word, so a reader gets a complete mapping rather
    // than half of an old one and half of a new one.
    std::array<std::atomic<uint64_t>, numMidiCcSlots> midiCcSlots;
    std::array<MidiCcSlotState, numMidiCcSlots> midiCcSlotStates {};
    std::atomic<int> midiCcMappingRevision { 0 };
    int midiCcAppliedRevision = 0;
    std::atomic<int> midiLearnSlot { -1 };
    std::atomic<int> midiLearnEvent { -1 };
    int midiLearnTargetIndex = -1;

    // The two stages run in the order chosen by effectOrderValue. Each keeps its own oscillator
    // phase between sub-blocks, so neither may be processed twice for the same samples.
    RingModulationStage ringStage;
    AmplitudeModulationStage amStage;
    // Runs last, over whole blocks, and in bypass too; its look-ahead is the plug-in's reported
    // latency.
    OutputLimiter outputLimiter;
    // Null until cacheParameterPointers has run. processBlock reads it without a check, as it does
    // the order and waveform pointers below.
    std::atomic<float>* limiterModeValue = nullptr;
    // Holds the unprocessed input of the current block for the envelope follower and the master
    // mix. It grows when a block exceeds the prepared size.
    juce::AudioBuffer<float> dryBuffer;

    // Entries may be null, and the constructor checks for that. The index is the destination
    // number used throughout: 0 to 9 ring stage, 10 to 19 amplitude stage, 20 mix and 21 gain.
    std::array<juce::RangedAudioParameter*, numDestinations> destinationParameters {};
    std::array<std::atomic<float>*, numDestinations> destinationValues {};
    std::array<DestinationRange, numDestinations> destinationRanges {}; // audio thread only
    // Indexed by generator, then by the slot constants in ParameterIds. Caching these pointers
    // saves looking parameters up by text ID in each sub-block.
    std::atomic<float>* lfoParameterValues[numGenerators][ParameterIds::numGeneratorSlots] {};
    std::atomic<float>* wanderParameterValues[numGenerators][ParameterIds::numGeneratorSlots] {};
    std::atomic<float>* matrixParameterValues[numMatrixRows][ParameterIds::numMatrixSlots] {};
    // Zero runs the ring stage first; other values run the amplitude stage first.
    std::atomic<float>* effectOrderValue = nullptr;
    std::atomic<float>* ringWaveValue = nullptr;
    std::atomic<float>* amWaveValue = nullptr;

    // Seeded with the unmodulated parameter values, on the normalised 0 to 1 scale, so the editor
    // has something sensible to show before audio starts.
    std::array<std::atomic<float>, numDestinations> modulatedDestinationValues;
    // Indices 0 to 3 hold the LFOs, 4 to 7 the Wanders and 8 to 11 mod wheel, velocity, aftertouch
    // and input envelope.
    std::array<std::atomic<float>, numSources + 1> modulationSourceValues;

    // Phases and other running state must persist between sub-blocks; prepareToPlay replaces them
    // with fresh ones.
    std::array<LfoState, numGenerators> lfoStates {};
    std::array<WanderState, numGenerators> wanderStates {};
    // The fixed seed gives a new instance the same sequence each time. It is separate from
    // actionRandom because juce::Random is not synchronised, and so that editing actions do not
    // disturb the modulation sequence.
    juce::Random modulationRandom { 0x42564C49 }; // "BVLI"
    juce::Random actionRandom { 0x42564C45 };     // "BVLE"

    // Atomic elements let the editor copy a trace while audio is being written. The copy can mix
    // older and newer points, which a display tolerates.
    std::atomic<float> scopeBuffers[2][scopeSize];
    std::atomic<int> scopeWritePositions[2];

    // Stands in until prepareToPlay supplies the real rate, and keeps divisions by it valid.
    double currentSampleRate = 44100.0;
    // The last usable host tempo, limited to 20 to 400. The default of 120 applies until the host
    // reports one.
    double hostBpm = 120.0;
    bool hostIsPlaying = false;
    // The previous block's play state; together with hostIsPlaying it reveals the moment playback
    // starts.
    bool hostWasPlaying = false;
    // Position in quarter notes at the start of the block. Its value may be stale whenever
    // hostPpqValid is false, so check that first.
    double hostPpqPosition = 0.0;
    bool hostPpqValid = false;
    // Where the next playing block should begin if nothing jumps. NaN means no prediction, and a
    // comparison is then skipped.
    double expectedPpqPosition = std::numeric_limits<double>::quiet_NaN();
    // True from the playhead update until the end of the first sub-block, so one transport event
    // restarts the generators once.
    bool transportRetrigger = false;
    // Held between blocks on a scale of 0 to 1, as are velocity and aftertouch, since MIDI sends
    // changes rather than a steady stream.
    float modWheelValue = 0.0f;
    float velocityValue = 0.0f;
    float aftertouchValue = 0.0f;
    // Carries the follower's level from one sub-block to the next; prepareToPlay returns it to
    // zero.
    float inputEnvelopeLevel = 0.0f;

    // Atomic because the audio thread consumes it with an exchange at the start of a block, which
    // performs the reset there rather than on the requesting thread.
    std::atomic<bool> dspResetPending { false };
    bool compoundActionInProgress = false;

    // Tests drive the processor as a host would and inspect what the editor could see.
    friend struct BrimvaleProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimvaleAudioProcessor)
};
