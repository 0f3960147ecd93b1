/*
 * Decodes one byte string into a series of host-like actions on a BrimvaleAudioProcessor and
 * aborts when a check on the result fails. A Session takes the header from a shared Reader while
 * it is constructed, then run turns the remaining bytes into commands. Parameter, play head and
 * learn commands only set up state for later blocks; runBlock pushes audio through and checks what
 * comes out. Since the handlers all draw from the same Reader, consuming one byte more or less in
 * any of them shifts the meaning of everything after it. The running sample count samplesDone
 * links the blocks: it sets the sine phase, dates the last unsafe input and ends the run.
 */
#include "FuzzSupport.h"
#include "ProcessBlockFuzzInput.h"

#include <cmath>

// The audio path under fuzzer-chosen parameters, block sizes, channel layouts, host positions,
// MIDI bytes, MIDI learn and sample values, NaN and infinity included. What must always hold:
//   - every mode but "Limiter Off" keeps the ceiling, whatever the input;
//   - otherwise (and when bypassed) an output sample is finite whenever the input samples that
//     reach it (the look-ahead back) were finite and not so huge that the gain stages overflow;
//   - the published source and destination values and the scope points stay in range.

namespace
{
using namespace ProcessBlockFuzzInput;
using FuzzSupport::Reader;

// Needed besides the sample budget, because commands other than processBlock, and blocks of zero
// samples, never use up any samples.
constexpr int maxCommandsPerInput = 256;
// Tested before a command, not within it, so the last block may overshoot: starting at 32767
// samples, a block of 4096 ends at 36863.
constexpr int64_t maxSamplesPerInput = 1 << 15;

// Beyond this an input may legitimately overflow to infinity on its way through drive,
// feedback, width and output gain; below it nothing in the chain can.
constexpr float largestSafeInput = 1.0e6f;

// Returns whatever position the session last stored; an empty optional stands for a host that
// reports no position.
struct ControlledPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

class Session
{
public:
    // The layout has to be accepted before prepareToPlay, and the latency is read after it. The
    // prepared size, 0 to 4096, does not limit later blocks, which choose their own size, so
    // blocks larger than the prepared size occur too.
    Session (Reader& inputIn) : input (inputIn)
    {
        numChannels = (input.byte() & 1) + 1;
        sampleRate = sampleRates[input.byte() % numSampleRates];
        const int preparedBlockSize = input.uint16() % (maxBlockSize + 1);

        const auto channelSet = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channelSet);
        layout.outputBuses.add (channelSet);
        BRIMVALE_FUZZ_CHECK (processor.setBusesLayout (layout));

        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, preparedBlockSize);
        lookAhead = processor.getLatencySamples();
        // Points at the processor's own atomic, so it stays valid as long as the processor member
        // and shows every later mode change.
        limiterMode = processor.getValueTreeState().getRawParameterValue (ParameterIds::limiterMode);
        buffer.setSize (numChannels, maxBlockSize);
    }

    ~Session() { processor.releaseResources(); }

    void run()
    {
        for (int command = 0; command < maxCommandsPerInput && ! input.exhausted() && samplesDone < maxSamplesPerInput; ++command)
        {
            switch (input.byte() % numCommands)
            {
                case setParameter:    setParameterValue (parameterId (input.uint16()), (float) input.byte() / 255.0f); break;
                case setParameterRaw: setParameterValue (parameterId (input.uint16()), input.raw<float>()); break;
                case movePlayHead:    readPlayHead(); break;
                case midiLearn:       runMidiLearnOperation(); break;
                case processBlock:    runBlock(); break;
                default:              break;
            }
        }
    }

private:
    // Wraps the index so that any value selects a parameter. One that is not a
    // RangedAudioParameter yields an empty ID, which is still passed on to the processor.
    juce::String parameterId (uint16_t index) const
    {
        const auto& parameters = processor.getParameters();
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) (index % (uint16_t) parameters.size())]);
        return parameter != nullptr ? parameter->getParameterID() : juce::String();
    }

    void setParameterValue (const juce::String& id, float normalised) { processor.setParameterNormalisedValue (id, normalised); }

    void readPlayHead()
    {
        // All 13 operand bytes are consumed before any flag is tested, so the command has the same
        // length whichever flags are set.
        const auto flags = input.byte();
        const auto tempo = input.raw<float>();
        const auto ppq = input.raw<double>();

        if ((flags & hasPosition) == 0)
        {
            playHead.position = {};
            return;
        }

        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying ((flags & isPlaying) != 0);

        if ((flags & hasTempo) != 0)
            info.setBpm ((double) tempo);

        // A jump does not touch currentPpq here; only advancePlayHead does, and only while
        // playing. A jump made while stopped is therefore forgotten by the next command that
        // continues from currentPpq.
        if ((flags & hasPpq) != 0)
            info.setPpqPosition ((flags & jumpToPpq) != 0 ? ppq : currentPpq);

        playHead.position = info;
    }

    // A host moves the position on by the block it just asked for.
    void advancePlayHead (int numSamples)
    {
        if (! playHead.position.hasValue() || ! playHead.position->getIsPlaying())
            return;

        const auto ppq = playHead.position->getPpqPosition();

        if (! ppq.hasValue())
            return;

        const double bpm = playHead.position->getBpm().orFallback (120.0);
        // In quarter notes: 480 samples at 48000 Hz and 120 bpm add 0.01 s * 120 / 60 = 0.02. A
        // NaN tempo makes currentPpq NaN, and it stays so until a jump is followed by a block
        // while playing.
        currentPpq = *ppq + numSamples / sampleRate * bpm / 60.0;
        playHead.position->setPpqPosition (currentPpq);
    }

    void runMidiLearnOperation()
    {
        static const auto learnable = BrimvaleAudioProcessor::getMidiLearnableParameterIds();
        const auto operation = input.byte() % numLearnOperations;
        // Read for every operation, even those that ignore the ID, so the operand count does not
        // depend on which one was chosen.
        const auto& id = learnable[input.byte() % learnable.size()];

        switch (operation)
        {
            case beginLearn: (void) processor.beginMidiLearn (id); break;
            case cancelLearn: processor.cancelMidiLearn(); break;
            case unlearn: (void) processor.unlearnMidiForParameter (id); break;

            case completeLearn:
            {
                juce::String learnedId;
                // -2 lies outside both accepted ranges, so a completion that reports success
                // without filling these in fails the check.
                int cc = -2, channel = -2;

                if (processor.completeMidiLearn (learnedId, cc, channel))
                {
                    BRIMVALE_FUZZ_CHECK (cc >= 0 && cc <= 128 && channel >= 0 && channel <= 16);
                    BRIMVALE_FUZZ_CHECK (processor.getMidiCcForParameter (learnedId) >= 0);
                }

                break;
            }

            case setMapping:
            {
                MidiCcMapping mapping;
                // Gives -2 to 25: byte 0 becomes -2 and byte 27 becomes 25. The controller below
                // has no modulo and spans -2 to 253.
                const int slot = (int) input.byte() % 28 - 2;
                mapping.ccNumber = (int) input.byte() - 2;
                mapping.channel = (int) input.byte() % 20 - 2;
                mapping.targetIndex = (int) input.byte() % 28 - 2;
                const auto flagBits = input.byte();
                mapping.invert = (flagBits & 1) != 0;
                mapping.pickup = (flagBits & 2) != 0;
                processor.setMidiCcMapping (slot, mapping);
                break;
            }

            default: break;
        }

        FuzzSupport::checkStateIsSane (processor);
    }

    // For example, signal 0x8D has kind 1 (sine), amplitude index 3 (1.0) and the bypass bit,
    // which runBlock handles.
    void fillSignal (int numSamples, uint8_t signal)
    {
        buffer.clear();

        switch ((SignalKind) (signal & 3))
        {
            case silence:
                break;

            case sine:
            case sineWithSpecialValues:
            {
                const auto amplitude = sineAmplitudes[(signal >> 2) & 7];

                for (int channel = 0; channel < numChannels; ++channel)
                    for (int i = 0; i < numSamples; ++i)
                        buffer.setSample (channel, i, amplitude * std::sin (0.05f * (float) (samplesDone + i) + (float) channel));

                // An empty block would mean a modulo by zero, so its count and special values are
                // not read at all and the next byte goes to readMidi.
                if ((signal & 3) == sineWithSpecialValues && numSamples > 0)
                {
                    const int count = input.byte() % 4 + 1;

                    for (int n = 0; n < count; ++n)
                    {
                        const int position = input.uint16() % numSamples;
                        const int channel = input.byte() % numChannels;
                        buffer.setSample (channel, position, specialValue (input.byte()));
                    }
                }

                break;
            }

            case rawSamples:
                for (int channel = 0; channel < numChannels; ++channel)
                    for (int i = 0; i < numSamples; ++i)
                        buffer.setSample (channel, i, input.raw<float>());
                break;
        }
    }

    void readMidi (int numSamples)
    {
        midi.clear();
        const int numEvents = input.byte() % 8;

        for (int n = 0; n < numEvents; ++n)
        {
            uint8_t bytes[16] {};
            const int length = input.byte() % 12 + 1;

            for (int b = 0; b < length; ++b)
                bytes[b] = input.byte();

            // The lower bound of 1 avoids a modulo by zero in an empty block, where events land at
            // position 0.
            midi.addEvent (bytes, length, input.uint16() % juce::jmax (1, numSamples));
        }
    }

    void runBlock()
    {
        const int numSamples = input.uint16() % (maxBlockSize + 1);
        const auto signal = input.byte();
        const bool bypassed = (signal & bypassedBit) != 0;

        fillSignal (numSamples, signal);
        readMidi (numSamples);

        // This scan must come before processing, which overwrites the same memory. The negated
        // comparison also catches NaN, for which every ordered comparison is false.
        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < numChannels; ++channel)
                if (! (std::abs (buffer.getSample (channel, i)) <= largestSafeInput))
                    lastUnsafeInput = samplesDone + i;

        // Parameters change only between blocks here, so this is the mode the block uses.
        const int mode = (int) limiterMode->load();
        // Refers to the session buffer's channels without copying, with the length cut to this
        // block.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, numSamples);

        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);

        const bool bounded = ! bypassed && mode != (int) LimiterMode::off;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto y = block.getSample (channel, i);

                // NaN fails this comparison too, so the bounded case also rules out non-finite
                // output. In the other case, with a look-ahead of 64 and the last unsafe input at
                // sample 1000, outputs up to 1064 are exempt and 1065 is the first one checked.
                if (bounded)
                    BRIMVALE_FUZZ_CHECK (std::abs (y) <= OutputLimiter::ceiling);
                else if (samplesDone + i - lookAhead > lastUnsafeInput)
                    BRIMVALE_FUZZ_CHECK (std::isfinite (y));
            }
        }

        checkPublishedValues();
        // Must follow the checks above, which use samplesDone as the position of the block's first
        // sample.
        samplesDone += numSamples;
        advancePlayHead (numSamples);
    }

    // Runs after every block, bypassed and empty ones included. Both bounds are written so that a
    // NaN fails them.
    void checkPublishedValues()
    {
        for (int source = 0; source < BrimvaleAudioProcessor::numSources; ++source)
        {
            const auto value = processor.getModulationSourceValue (source);
            BRIMVALE_FUZZ_CHECK (value >= -1.0f && value <= 1.0f);
        }

        for (int destination = 0; destination < BrimvaleAudioProcessor::numDestinations; ++destination)
        {
            const auto value = processor.getModulatedDestinationValue (destination);
            BRIMVALE_FUZZ_CHECK (value >= 0.0f && value <= 1.0f);
        }

        for (bool ringStage : { true, false })
        {
            float scope[BrimvaleAudioProcessor::scopeSize];
            processor.copyScopeSamples (ringStage, scope);

            for (float point : scope)
                BRIMVALE_FUZZ_CHECK (point >= -1.5f && point <= 1.5f);
        }
    }

    Reader& input;
    BrimvaleAudioProcessor processor;
    ControlledPlayHead playHead;
    std::atomic<float>* limiterMode = nullptr;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int numChannels = 2;
    double sampleRate = 44100.0;
    int lookAhead = 0;
    double currentPpq = 0.0;
    int64_t samplesDone = 0;
    // Below any position minus look-ahead, so every sample is checked until an unsafe input
    // appears.
    int64_t lastUnsafeInput = std::numeric_limits<int32_t>::min();
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A fresh processor per input: the layout, rate and every state start from the same place,
    // so a crash reproduces from its input alone.
    Reader input (data, size);
    // Keeps a reference to the reader, which therefore has to be declared first and outlive it.
    Session session (input);
    session.run();
    return 0;
}
