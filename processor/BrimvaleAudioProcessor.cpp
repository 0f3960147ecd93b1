/*
 * Sets up the processor and answers the host's questions about its buses, tail and programs. The
 * constructor gives the shared atomics a defined value before another thread can read them, and
 * prepareToPlay later sizes buffers and restarts everything that depends on sample rate or
 * playback position. releaseResources clears the audio history but keeps the prepared settings.
 */
#include "BrimvaleAudioProcessor.h"

BrimvaleAudioProcessor::BrimvaleAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    // The pointers come first because the loop over destinations below reads the parameters they
    // cache.
    cacheParameterPointers();

    for (const auto& id : getMidiLearnableParameterIds())
        if (auto* parameter = apvts.getParameter (id))
            midiLearnableParameters.push_back (parameter);

    // Elements of a std::atomic array have no dependable starting value of their own, so each slot
    // is marked empty explicitly.
    for (auto& slot : midiCcSlots)
        slot.store (MidiCcSlotWord::empty);

    // Until audio runs, a destination shows its unmodulated parameter value; one without a
    // parameter shows 0.
    for (size_t d = 0; d < (size_t) numDestinations; ++d)
        modulatedDestinationValues[d].store (destinationParameters[d] != nullptr ? destinationParameters[d]->getValue() : 0.0f);

    for (auto& value : modulationSourceValues)
        value.store (0.0f);

    for (int ring = 0; ring < 2; ++ring)
    {
        scopeWritePositions[ring].store (0, std::memory_order_relaxed);

        for (auto& point : scopeBuffers[ring])
            point.store (0.0f, std::memory_order_relaxed);
    }
}

BrimvaleAudioProcessor::~BrimvaleAudioProcessor() = default;

const juce::String BrimvaleAudioProcessor::getName() const { return "Brimvale"; }
double BrimvaleAudioProcessor::getTailLengthSeconds() const { return 0.1; }
bool BrimvaleAudioProcessor::acceptsMidi() const { return true; }
bool BrimvaleAudioProcessor::producesMidi() const { return false; }
bool BrimvaleAudioProcessor::isMidiEffect() const { return false; }
bool BrimvaleAudioProcessor::hasEditor() const { return true; }

// createEditor is defined with the editor (editor/BrimvaleAudioProcessorEditor.cpp), so the
// processor's sources include nothing of it.

// One unnamed program: presets are the system's own files.
int BrimvaleAudioProcessor::getNumPrograms() { return 1; }
int BrimvaleAudioProcessor::getCurrentProgram() { return 0; }
void BrimvaleAudioProcessor::setCurrentProgram (int) {}
const juce::String BrimvaleAudioProcessor::getProgramName (int) { return {}; }
void BrimvaleAudioProcessor::changeProgramName (int, const juce::String&) {}

// Mono to mono and stereo to stereo are accepted. Mono to stereo is refused because input and
// output must match.
bool BrimvaleAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

// Besides preparing the stages, this discards generator phases, the input envelope and the scope
// traces, so playback begins from a known state. Tempo, the held MIDI values and the random
// sequence carry on.
void BrimvaleAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    ringStage.prepare (sampleRate);
    amStage.prepare (sampleRate);
    outputLimiter.prepare (sampleRate, getTotalNumOutputChannels());

    // The host is told about the look-ahead only when it changes.
    if (outputLimiter.getLookAheadSamples() != getLatencySamples())
        setLatencySamples (outputLimiter.getLookAheadSamples());

    // Sizing the dry copy here spares processBlock an allocation for blocks up to the announced
    // size. At least one channel and one sample are kept even if the host reports zero.
    dryBuffer.setSize (juce::jmax (1, getTotalNumInputChannels()), juce::jmax (1, maximumExpectedSamplesPerBlock),
                       false, false, true);

    for (auto& state : lfoStates)
        state = LfoState {};

    for (auto& state : wanderStates)
        state = WanderState {};

    hostIsPlaying = hostWasPlaying = false;
    hostPpqValid = false;
    hostPpqPosition = 0.0;
    // NaN marks that no block has predicted a position yet, so the first playing block is not
    // compared with a stale one.
    expectedPpqPosition = std::numeric_limits<double>::quiet_NaN();
    inputEnvelopeLevel = 0.0f;

    for (int ring = 0; ring < 2; ++ring)
    {
        scopeWritePositions[ring].store (0, std::memory_order_relaxed);

        for (auto& point : scopeBuffers[ring])
            point.store (0.0f, std::memory_order_relaxed);
    }
}

void BrimvaleAudioProcessor::releaseResources()
{
    ringStage.reset();
    amStage.reset();
    outputLimiter.reset();
}

// The host wrapper calls this to create an instance and takes ownership of the returned object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrimvaleAudioProcessor();
}
