/*
 * Each test sets parameters on a processor, pushes blocks through processBlock and compares the
 * result with one worked out apart from it: a formula, a second processor, or the stages and
 * generators run by hand. Results are read as output audio, as scope points and as published
 * modulation values, while Access reaches inner state such as flags, smoothers and the dry buffer.
 * Most expected numbers rest on one rule: a block is cut into sub-blocks of 16 samples counted
 * from its own start, with a shorter last one. The processor carries oscillator phase, tempo,
 * transport and MIDI values from block to block, so where a test feeds several blocks their order
 * and sizes are part of the expectation.
 */
#include "ProcessorTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// processBlock driven as a host drives it: prepare, real buffers and MIDI, a play head, and
// parameters set between blocks. "Limiter Off" delays by exactly the reported latency and
// changes nothing else, so with it the output before the limiter is read L samples later.
namespace
{
using ProcessorTestHelpers::maxDifference;
using P = BrimvaleAudioProcessor;
using Access = BrimvaleProcessorTestAccess;
using ProcessorTestHelpers::FakePlayHead;
using ProcessorTestHelpers::plainValue;
using ProcessorTestHelpers::setPlain;
namespace id = ParameterIds;

// The hand-worked numbers below hold at this rate only: 480 samples are 10 ms, 375 samples are
// 1/128 s, and the latency of 72 samples is 1.5 ms.
constexpr double sampleRate = 48000.0;
// Plain value of the limiter mode parameter; 1 and 2 are the limiting modes used in the last test.
constexpr float limiterOff = 0.0f;

// Callers set parameters after this returns, so processBlock is the first to see them, not
// prepareToPlay. Tests that need another bus layout can't use it, because the layout has to be set
// before prepareToPlay.
std::unique_ptr<P> makeProcessor (int maximumBlockSize = 512)
{
    auto p = std::make_unique<P>();
    p->prepareToPlay (sampleRate, maximumBlockSize);
    return p;
}

/** Feeds input through the processor in blocks; perBlock may add MIDI or move parameters first. */
juce::AudioBuffer<float> runBlocks (P& p, const juce::AudioBuffer<float>& input, int blockSize,
                                    const std::function<void (int, juce::MidiBuffer&)>& perBlock = {})
{
    // The buffer starts with undefined contents; the loop below covers the whole length, so each
    // sample gets written once.
    juce::AudioBuffer<float> output (input.getNumChannels(), input.getNumSamples());

    for (int start = 0, index = 0; start < input.getNumSamples(); start += blockSize, ++index)
    {
        // The last block is cut to what is left: 48000 samples in blocks of 37 end with one of 11.
        const int count = juce::jmin (blockSize, input.getNumSamples() - start);
        // processBlock works in place, so each block gets its own copy and the caller's input
        // stays intact for later comparison.
        juce::AudioBuffer<float> block (input.getNumChannels(), count);

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, start, count);

        juce::MidiBuffer midi;

        // Calling an empty std::function would throw, hence the check. The callback runs before
        // processBlock, so whatever it sets or adds applies to the block with that index.
        if (perBlock)
            perBlock (index, midi);

        p.processBlock (block, midi);

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, count);
    }

    return output;
}

// The channels differ in frequency and level, so swapped or summed channels show up in a
// comparison. Without dc both channels start at exactly 0; a dc offset shifts both by the same
// amount.
juce::AudioBuffer<float> stereoSines (int numSamples, float dc = 0.0f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = (double) i / sampleRate;
        buffer.setSample (0, i, dc + 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t));
        buffer.setSample (1, i, dc + 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 1700.0 * t));
    }

    return buffer;
}

/** First sample index at which the two streams differ on any channel, or the length when they never do. */
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Time is the outer loop, so the earliest index on either channel wins rather than the first
    // one found in channel 0. The comparison is exact, and b must have at least the channels and
    // samples of a.
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return i;

    return a.getNumSamples();
}

// Source and destination are one higher than the indices used for published values: source 9 is
// published source 8, and destination 22 is published destination 21. The row counts from 0 and
// the depth is a percentage with a sign.
void setMatrixRow (P& p, int row, int source, int destination, float depth)
{
    setPlain (p, P::makeMatrixParameterId (row, "Enabled"), 1.0f);
    setPlain (p, P::makeMatrixParameterId (row, "Source"), (float) source);
    setPlain (p, P::makeMatrixParameterId (row, "Destination"), (float) destination);
    setPlain (p, P::makeMatrixParameterId (row, "Depth"), depth);
}

// LFO 1 as a free-running unipolar rising saw: its published value is the phase accumulated
// since its last restart, read at the start of the block's last sub-block.
void useLfo1AsClock (P& p, bool sync, float rateHz = 1.0f)
{
    setPlain (p, P::makeLfoParameterId (0, "Wave"), 2.0f); // Saw Up
    setPlain (p, P::makeLfoParameterId (0, "Sync"), sync ? 1.0f : 0.0f);
    // The rate counts with sync off; with sync on, the speed comes from the tempo and the division
    // instead.
    setPlain (p, P::makeLfoParameterId (0, "Rate"), rateHz);
    setPlain (p, P::makeLfoParameterId (0, "Division"), 4.0f); // 1/4: one cycle per beat
}

// The caller keeps the MIDI buffer, so a test can look at it after the block. Zero samples are
// allowed.
void processSilence (P& p, int numSamples, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> block (2, numSamples);
    // A new JUCE buffer isn't zeroed, so without this the block would carry undefined samples
    // instead of silence.
    block.clear();
    p.processBlock (block, midi);
}

void processSilence (P& p, int numSamples)
{
    juce::MidiBuffer midi;
    processSilence (p, numSamples, midi);
}
} // namespace

//==============================================================================
TEST (AudioBlock, SubBlocksOfSixteenShowInTheScopePositionsAndPoints)
{
    // A scope point is taken every max(1, n / 4) samples of an n-sample sub-block, so the points
    // a block leaves behind spell out how it was split.
    struct Case
    {
        int numSamples;
        // Expected sample index within the block of each scope point, oldest first.
        std::vector<int> pointOffsets;
    };

    // In the 40-sample case the first two sub-blocks step by 16 / 4 = 4, and the last one holds 8
    // samples and steps by 2, which gives 32, 34, 36 and 38. A sub-block of 7 has 7 / 4 = 1, so
    // each of its samples becomes a point.
    const Case cases[] = {
        { 0, {} },
        { 7, { 0, 1, 2, 3, 4, 5, 6 } },                              // one short sub-block: every sample
        { 16, { 0, 4, 8, 12 } },
        { 23, { 0, 4, 8, 12, 16, 17, 18, 19, 20, 21, 22 } },         // 16 + 7
        { 40, { 0, 4, 8, 12, 16, 20, 24, 28, 32, 34, 36, 38 } },     // 16 + 16 + 8
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.numSamples);
        auto p = makeProcessor();
        setPlain (*p, id::ringMix, 0.0f); // both stages pass the input through unchanged
        setPlain (*p, id::amMix, 0.0f);

        // A ramp makes each point name its own offset: 0.17 can only be sample 16. Both channels
        // are equal, so their average is the same value, and the highest, 0.40, stays well inside
        // the scope's clamp of 1.5. Starting at 0.01 keeps sample 0 apart from silence.
        juce::AudioBuffer<float> block (2, c.numSamples);
        for (int i = 0; i < c.numSamples; ++i)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, i, (float) (i + 1) * 0.01f);

        juce::MidiBuffer midi;
        p->processBlock (block, midi);

        const int numPoints = (int) c.pointOffsets.size();

        for (bool ringStage : { true, false })
        {
            // Index 0 is the ring stage's scope and 1 the amplitude stage's. The processor is new,
            // so the position equals the number of points written.
            EXPECT_EQ (Access::scopeWritePosition (*p, ringStage ? 0 : 1), numPoints);

            float points[128];
            p->copyScopeSamples (ringStage, points);

            // The copy holds 128 points with the newest at the end, so the points of this block
            // fill the tail: the four points of a 16-sample block sit at 124 to 127.
            for (int k = 0; k < numPoints; ++k)
                EXPECT_FLOAT_EQ (points[128 - numPoints + k], (float) (c.pointOffsets[(size_t) k] + 1) * 0.01f) << k;
        }
    }
}

// An empty block still reads MIDI and the play head, but with no sub-block to run it publishes no
// source and writes no scope point. The 16-sample block that follows shows that the mod wheel
// value was kept and not lost.
TEST (AudioBlock, ZeroSampleBlockHandlesMidiAndThePlayHeadOnly)
{
    auto p = makeProcessor();
    FakePlayHead playHead;
    p->setPlayHead (&playHead);
    // A new processor counts as stopped, so a first position that is playing is a transport start
    // and raises the retrigger flag.
    playHead.set (true, 8.0, 120.0);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    processSilence (*p, 0, midi);

    EXPECT_FLOAT_EQ (Access::modWheelValue (*p), 1.0f);
    EXPECT_TRUE (Access::transportRetrigger (*p)) << "no sub-block ran to use up the transport start";
    EXPECT_EQ (p->getModulationSourceValue (8), 0.0f) << "sources are published by sub-blocks only";
    EXPECT_EQ (Access::scopeWritePosition (*p, 0), 0);

    processSilence (*p, 16);
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (8), 1.0f);
    // The processor keeps a plain pointer, and playHead is destroyed before p because it was
    // declared later, so it is detached first.
    p->setPlayHead (nullptr);
}

//==============================================================================
TEST (AudioBlock, MasterMixCrossfadesToTheInputAndOutputGainScalesBeforeTheLimiter)
{
    const auto input = stereoSines (2048);

    // The stages' own output, taken with the master section neutral.
    auto neutral = makeProcessor();
    setPlain (*neutral, id::limiterMode, limiterOff);
    const auto processed = runBlocks (*neutral, input, 256);
    const int latency = neutral->getLatencySamples();
    // The loops below shift by this number; pinning it means a changed look-ahead is reported here
    // and not as a mass of sample differences.
    ASSERT_EQ (latency, 72);
    ASSERT_GT (maxDifference (processed, input), 0.1f) << "the stages must change the signal";

    struct Case
    {
        float mixPercent;
        float outputDb;
        // The output level as a factor, 10 to the power of outputDb / 20: 12 dB gives 3.981 and
        // -24 dB gives 0.0631.
        float expectedGain;
    };

    // At 0 % the stages must drop out completely, at 100 % the input must, and 50 % needs both.
    // The two rows at 0 dB check the mix without the gain.
    const Case cases[] = { { 0.0f, -24.0f, 0.0630957f }, { 50.0f, 12.0f, 3.9810717f }, { 100.0f, -24.0f, 0.0630957f },
                           { 0.0f, 0.0f, 1.0f }, { 50.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mixPercent) + " % at " + juce::String (c.outputDb) + " dB");
        auto p = makeProcessor();
        setPlain (*p, id::limiterMode, limiterOff);
        setPlain (*p, id::masterMix, c.mixPercent);
        setPlain (*p, id::masterOutput, c.outputDb);
        const auto output = runBlocks (*p, input, 256);

        const float mix = c.mixPercent * 0.01f;

        for (int channel = 0; channel < 2; ++channel)
        {
            // The limiter's delay line starts empty, so the first 72 samples must be exactly 0.
            for (int i = 0; i < latency; ++i)
                ASSERT_EQ (output.getSample (channel, i), 0.0f);

            for (int i = 0; i + latency < input.getNumSamples(); ++i)
            {
                const float dry = input.getSample (channel, i);
                const float wet = processed.getSample (channel, i + latency);
                // With a dry sample of 0.2, a wet one of 0.6 and a mix of 0.5 the sum is 0.4, and
                // 12 dB turns that into about 1.592. The check starts at i = 0, so mix and gain
                // must be at their set values from the very first sample, without a glide.
                const float expected = (dry + (wet - dry) * mix) * c.expectedGain;
                // Rounding errors grow with the gain, so the tolerance does too: about 8.0e-6 at
                // 12 dB. For a gain below 1 it stays at 2.0e-6.
                ASSERT_NEAR (output.getSample (channel, i + latency), expected, 2.0e-6f * juce::jmax (1.0f, c.expectedGain))
                    << "channel " << channel << " sample " << i;
            }
        }
    }
}

//==============================================================================
namespace
{
// The 22 destination values in destination order, as the stages take them after scaling.
struct ReferenceChain
{
    // Indices 0 to 9 go to the ring stage and 10 to 19 to the amplitude stage; 20 is the master
    // mix in percent and 21 the output in dB.
    std::array<float, 22> plain {};
    // Waveforms are not modulation destinations, so they are kept outside the array.
    int ringWave = 0, amWave = 0;
    bool ringFirst = true;
    // Points are appended and never wrapped, so the vectors hold the complete history. A second
    // call of process would add to them, which is why each comparison uses a new ReferenceChain.
    std::vector<float> ringScope, amScope;

    static void pushPoints (std::vector<float>& points, const juce::AudioBuffer<float>& buffer, int start, int count)
    {
        // The lower limit of 1 keeps the loop moving when a sub-block has fewer than 4 samples and
        // count / 4 is 0.
        for (int j = 0; j < count; j += juce::jmax (1, count / 4))
            points.push_back (juce::jlimit (-1.5f, 1.5f, (buffer.getSample (0, start + j) + buffer.getSample (1, start + j)) / 2.0f));
    }

    // Rebuilds the signal path in front of the limiter from the two stage classes, so the result
    // has no latency and lines up with the processor's output read later by that many samples.
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int blockSize)
    {
        RingModulationStage ring;
        AmplitudeModulationStage am;
        ring.prepare (sampleRate);
        am.prepare (sampleRate);

        // The stages change this copy in place, while input stays as the dry signal for the final
        // mix.
        juce::AudioBuffer<float> out (input);
        const auto& v = plain;

        for (int blockStart = 0; blockStart < input.getNumSamples(); blockStart += blockSize)
        {
            // Sub-blocks must not reach across a block's end, or the stages would get other start
            // and count values than inside the processor.
            const int blockEnd = juce::jmin (input.getNumSamples(), blockStart + blockSize);

            for (int start = blockStart; start < blockEnd; start += 16)
            {
                const int count = juce::jmin (16, blockEnd - start);
                const auto runRing = [&]
                {
                    // The four amounts at 4, 5, 8 and 9 are percentages and are scaled to
                    // fractions, so a setting of 40 arrives as 0.4. The other values pass in their
                    // own units.
                    ring.process (out, start, count, v[0], v[1], ringWave, v[2], v[3], v[4] * 0.01f, v[5] * 0.01f, v[6], v[7],
                                  v[8] * 0.01f, v[9] * 0.01f);
                    // The points are taken right after the stage has run and before the other one
                    // changes the buffer, so they show the signal between the stages when this one
                    // is first.
                    pushPoints (ringScope, out, start, count);
                };
                const auto runAm = [&]
                {
                    // Here the percentages are 11, 14, 15, 18 and 19. This stage takes its first
                    // percentage ahead of the waveform, so the argument order isn't the same as
                    // for the ring stage.
                    am.process (out, start, count, v[10], v[11] * 0.01f, amWave, v[12], v[13], v[14] * 0.01f, v[15] * 0.01f,
                                v[16], v[17], v[18] * 0.01f, v[19] * 0.01f);
                    pushPoints (amScope, out, start, count);
                };

                // The order is applied within each sub-block, with both stages sharing one buffer;
                // whichever runs second works on the other's output.
                if (ringFirst) { runRing(); runAm(); }
                else           { runAm(); runRing(); }
            }
        }

        const float mix = v[20] * 0.01f;
        const float gain = std::pow (10.0f, v[21] / 20.0f);

        // Mix and gain have no memory and stay fixed during the run, so applying them once at the
        // end gives the same as doing it per sub-block.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
                out.setSample (channel, i, (input.getSample (channel, i) + (out.getSample (channel, i) - input.getSample (channel, i)) * mix) * gain);

        return out;
    }
};
} // namespace

// Runs the same patch in both stage orders and compares the audio and the scopes with
// ReferenceChain, which gets the same block size so that its sub-blocks fall in the same places.
TEST (AudioBlock, StagesGetTheirArgumentsAndRunInTheChosenOrder)
{
    // Every destination off its default and distinct from the others, so a swapped or unscaled
    // argument shows in the output.
    const std::array<float, 22> settings { 523.251f, 30.0f, 45.0f, -60.0f, 40.0f, 30.0f, 3.0f, 20.0f, 150.0f, 80.0f,
                                           37.0f, 70.0f, 90.0f, 30.0f, 20.0f, 40.0f, 2.0f, 10.0f, 60.0f, 75.0f,
                                           90.0f, -3.0f };
    const auto input = stereoSines (2048);
    juce::AudioBuffer<float> outputs[2];

    for (int order : { 0, 1 })
    {
        SCOPED_TRACE (order == 0 ? "Ring > AM" : "AM > Ring");
        auto p = makeProcessor();
        setPlain (*p, id::limiterMode, limiterOff);
        setPlain (*p, id::ringWave, 1.0f); // Triangle
        setPlain (*p, id::amWave, 4.0f);   // Saw Down
        setPlain (*p, id::effectOrder, (float) order);

        ReferenceChain reference;
        reference.ringWave = 1;
        reference.amWave = 4;
        reference.ringFirst = order == 0;

        for (size_t d = 0; d < settings.size(); ++d)
        {
            setPlain (*p, ParameterIds::modulationDestinationIds[d], settings[d]);
            // The value is read back rather than taken from settings, so rounding in the
            // parameter's normalised range reaches both sides alike.
            reference.plain[d] = plainValue (*p, ParameterIds::modulationDestinationIds[d]);
        }

        outputs[order] = runBlocks (*p, input, 256);
        const auto expected = reference.process (input, 256);
        const int latency = p->getLatencySamples();

        float worst = 0.0f;
        // Output before the latency is the empty delay line, and the last 72 expected samples
        // never leave the limiter; both are left out.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i + latency < input.getNumSamples(); ++i)
                worst = juce::jmax (worst, std::abs (outputs[order].getSample (channel, i + latency) - expected.getSample (channel, i)));
        EXPECT_LT (worst, 1.0e-5f);

        // The ring scope shows the ring stage's output: in "AM > Ring" that is both stages' output,
        // and the amplitude scope shows what enters the ring stage.
        for (bool ringStage : { true, false })
        {
            const auto& points = ringStage ? reference.ringScope : reference.amScope;
            // 2048 samples are 128 sub-blocks of 16 with 4 points each, so 512 points. The scope
            // copy is compared with the last 128 of them, which cover the final 512 samples.
            ASSERT_EQ (points.size(), 512u);
            float scope[128];
            p->copyScopeSamples (ringStage, scope);

            // No latency shift here: the scopes are filled before the limiter's delay.
            for (int k = 0; k < 128; ++k)
                ASSERT_NEAR (scope[k], points[points.size() - 128 + (size_t) k], 1.0e-5f) << (ringStage ? "ring " : "am ") << k;
        }
    }

    EXPECT_GT (maxDifference (outputs[0], outputs[1]), 0.05f) << "the order must matter for this patch";
}

//==============================================================================
namespace
{
// A play head that gives no position but holds the block until the test's other thread runs.
struct GatePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        // processBlock asks for the position before it runs its sub-blocks, so waiting here holds
        // the block at its start until the gate opens.
        while (! open.load())
            std::this_thread::yield();

        // An empty result means no position, so the gate brings neither a tempo nor a transport
        // start into the block.
        return {};
    }

    // Shared by the audio thread and the changing thread, hence atomic. It starts closed, so it
    // must be opened before a block that nothing else would release.
    std::atomic<bool> open { false };
};
} // namespace

// Two processors get the same three blocks, and one of them has a parameter changed from another
// thread during the long block. The first output sample that differs tells when the change took
// effect.
TEST (AudioBlockConcurrency, WaveformsChangeAtBlockBoundariesOtherParametersAtSubBlockBoundaries)
{
    struct Case
    {
        const char* parameterId;
        float from, to;
        // True when the change has to be heard within the running block, false when it has to wait
        // for the next one.
        bool readPerSubBlock;
    };

    const Case cases[] = { { id::ringWave, 0.0f, 3.0f, false }, { id::ringMix, 100.0f, 50.0f, true } };

    // 1 << 19 is 524288 samples or 32768 sub-blocks, enough work for the other thread to act while
    // the block is still running. The three lengths are multiples of 16, which keeps the sub-block
    // grid in line with warmUp.
    constexpr int warmUp = 512, longBlock = 1 << 19, tail = 512;
    // The DC keeps the input away from zero, so a change of the mix shows on its very first sample.
    const auto input = stereoSines (warmUp + longBlock + tail, 0.3f);
    const auto blockSizeAt = [] (int index) { return index == 0 ? warmUp : index == 1 ? longBlock : tail; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);

        // The amplitude stage is mixed out and the limiter is off, so a difference in the output
        // comes from the ring stage alone, delayed by a fixed amount.
        const auto configure = [&c] (P& p)
        {
            setPlain (p, id::limiterMode, limiterOff);
            setPlain (p, id::amMix, 0.0f);
            setPlain (p, c.parameterId, c.from);
        };

        // This one never sees the change. It must get the same three block sizes, since sub-blocks
        // and waveform reads are tied to block starts.
        auto reference = makeProcessor (longBlock);
        configure (*reference);
        juce::AudioBuffer<float> expected (2, input.getNumSamples());
        {
            int start = 0;
            for (int index = 0; index < 3; ++index)
            {
                juce::AudioBuffer<float> block (2, blockSizeAt (index));
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, input, channel, start, block.getNumSamples());
                juce::MidiBuffer midi;
                reference->processBlock (block, midi);
                for (int channel = 0; channel < 2; ++channel)
                    expected.copyFrom (channel, start, block, channel, 0, block.getNumSamples());
                start += block.getNumSamples();
            }
        }

        auto p = makeProcessor (longBlock);
        configure (*p);
        GatePlayHead gate;
        p->setPlayHead (&gate);
        // The gate has to be open for the warm-up block, because no other thread exists yet to
        // open it.
        gate.open = true;

        juce::AudioBuffer<float> actual (2, input.getNumSamples());
        int start = 0;
        // Gives the changing thread a way out of its spin if the long block ends before it has
        // seen the scope position move.
        std::atomic<bool> longBlockDone { false };
        std::thread changer;

        for (int index = 0; index < 3; ++index)
        {
            if (index == 1)
            {
                // The change is made while the long block walks its sub-blocks: the scope position
                // moves only inside the sub-block loop.
                gate.open = false;
                // The thread starts before processBlock, and the block then waits in getPosition
                // until the thread opens the gate. A slow thread start therefore can't make it
                // miss the block.
                changer = std::thread ([&]
                {
                    gate.open = true;
                    // The wait works only if the position is 0 as the long block begins. The
                    // warm-up writes 512 / 16 x 4 = 128 points, as many as the scope copy holds;
                    // another warm-up length could end the wait at once.
                    while (Access::scopeWritePosition (*p, 0) == 0 && ! longBlockDone.load())
                        ; // spin: a yield could let the whole block pass
                    setPlain (*p, c.parameterId, c.to);
                });
            }

            juce::AudioBuffer<float> block (2, blockSizeAt (index));
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, start, block.getNumSamples());
            juce::MidiBuffer midi;
            p->processBlock (block, midi);
            for (int channel = 0; channel < 2; ++channel)
                actual.copyFrom (channel, start, block, channel, 0, block.getNumSamples());
            start += block.getNumSamples();

            if (index == 1)
            {
                // Set before the join, or a thread still spinning would never finish and the join
                // would hang.
                longBlockDone = true;
                changer.join();
            }
        }

        p->setPlayHead (nullptr);

        // Output sample i carries processed sample i - latency.
        const int changedAt = firstDifference (actual, expected) - p->getLatencySamples();

        if (c.readPerSubBlock)
        {
            EXPECT_GT (changedAt, warmUp) << "the change came after the long block's first sub-block";
            EXPECT_LT (changedAt, warmUp + longBlock) << "the change must be heard inside the block it was made in";
            // The warm-up is a multiple of 16, so a change at sample 4608 passes with (4608 - 512)
            // % 16 = 0, while one at 4610 would mean the value moved inside a sub-block.
            EXPECT_EQ ((changedAt - warmUp) % 16, 0) << "and only from a sub-block boundary on";
        }
        else
        {
            // The long block ends at 512 + 524288 = 524800, so a difference from 524800 to 524815
            // passes.
            EXPECT_GE (changedAt, warmUp + longBlock) << "the long block must keep the waveform it started with";
            EXPECT_LT (changedAt, warmUp + longBlock + 16) << "and the next block must use the new one";
        }
    }
}

//==============================================================================
TEST (AudioBlock, StateReloadedFlagRestartsBothOscillatorsAndKeepsTheRamps)
{
    // With both stages on S&H, the first levels after a restart are those of cycle 0 of each
    // stage's random sequence, held for the whole first cycle.
    constexpr float ringLevel[2] { -0.502324f, 0.243483f };
    constexpr float amLevel[2] { -0.465399f, -0.871230f };

    const auto configure = [] (P& p)
    {
        setPlain (p, id::limiterMode, limiterOff);
        setPlain (p, id::ringWave, 9.0f);
        setPlain (p, id::amWave, 9.0f);
        // One cycle lasts 48 samples at 1000 Hz and 160 at 300 Hz, so the first 40 samples stay
        // within cycle 0 of both oscillators.
        setPlain (p, id::ringFrequency, 1000.0f);
        setPlain (p, id::amFrequency, 300.0f);
        setPlain (p, id::ringFeedback, 50.0f); // the feedback memory must be cleared too
    };

    // With a constant input of 1, the output is made up of the two carrier levels and the feedback
    // alone, so it can be worked out by hand.
    juce::AudioBuffer<float> dc (2, 256);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (dc.getWritePointer (channel), 1.0f, 256);

    auto reset = makeProcessor();
    auto untouched = makeProcessor();
    juce::AudioBuffer<float> outputs[2];

    // Both processors go through the same history, so the flag set below is the one thing that
    // tells them apart.
    for (auto* p : { reset.get(), untouched.get() })
    {
        configure (*p);

        for (int block = 0; block < 8; ++block) // 43 ms: every ramp has arrived
            runBlocks (*p, dc, 256);
    }

    // Raises the flag directly, without loading a state, so no parameter moves along with it.
    Access::setDspResetPending (*reset, true);
    outputs[0] = runBlocks (*reset, dc, 256);
    outputs[1] = runBlocks (*untouched, dc, 256);
    EXPECT_FALSE (Access::dspResetPending (*reset)) << "the flag is taken by the block";

    const int latency = reset->getLatencySamples();

    for (int channel = 0; channel < 2; ++channel)
    {
        // Ring wet w = carrier x (0.5 w' + input), starting from an empty memory; the amplitude
        // gain is (level + 1) / 2 at depth 1. Both levels hold for the first 40 samples.
        const float gain = (amLevel[channel] + 1.0f) * 0.5f;
        // With an empty memory the first wet sample is the level times the input of 1. On the left
        // that is -0.502324, and times the gain of 0.2673 the output is about -0.13427.
        float wet = ringLevel[channel];

        for (int i = 0; i < 40; ++i)
        {
            // The first 72 output samples of this block still belong to audio from before the
            // restart, so the comparison starts after them.
            EXPECT_NEAR (outputs[0].getSample (channel, latency + i), wet * gain, 2.0e-5f) << "channel " << channel << " sample " << i;
            // On the left the second value is -0.502324 x (0.5 x -0.502324 + 1), about -0.37616.
            // Leftover feedback would already be wrong at the first sample.
            wet = ringLevel[channel] * (0.5f * wet + 1.0f);
        }

        EXPECT_GT (std::abs (outputs[1].getSample (channel, latency) - ringLevel[channel] * gain), 1.0e-3f)
            << "without the flag the oscillators run on";
    }

    // The ramps are not restarted: the carriers stay at their set frequencies.
    EXPECT_NEAR (Access::ringStage (*reset).frequencySmoother.getCurrentValue(), 1000.0f, 1.0e-3f);
    // The block since the flag lasted 5.3 ms and a glide takes 25 ms, so a ramp started over would
    // still be under way here.
    EXPECT_NEAR (Access::amStage (*reset).frequencySmoother.getCurrentValue(), 300.0f, 1.0e-3f);
    EXPECT_NEAR (Access::ringStage (*reset).feedbackSmoother.getCurrentValue(), 0.5f, 1.0e-6f);
}

//==============================================================================
TEST (AudioBlock, SourcesFollowTheirOwnParametersAndDrawRandomsInOrder)
{
    // Every generator gets settings of its own, random waves included, with the host playing
    // at 100 BPM; the published values must match the generators run by hand, sub-block by
    // sub-block, LFO 1 to 4 then Wander 1 to 4 drawing from one generator with the
    // processor's seed.
    struct LfoCase { float wave, rate, sync, division, phase, unipolar, retrigger, fade, offset; };
    // The fields of both structs stand in the order of the parameter suffix lists, and they are
    // all floats so that a plain loop can set them by index.
    struct WanderCase { float rate, sync, division, feel, smooth, range, unipolar, retrigger, offset; };

    const LfoCase lfos[4] = { { 6, 3.0f, 1, 6, 30, 0, 1, 0.05f, 10 },  // Smooth Random, tempo-locked 1/8
                              { 5, 7.5f, 0, 4, 90, 1, 1, 0.0f, -20 },  // S&H, free
                              { 1, 1.0f, 1, 14, 200, 1, 0, 0.2f, 0 },  // Triangle, tempo-locked 2 bars
                              { 0, 2.25f, 0, 4, 45, 0, 1, 0.5f, 25 } }; // Sine, free
    const WanderCase wanders[4] = { { 1.5f, 0, 3, 70, 10, 80, 1, 1, 5 },
                                    { 0.08f, 1, 4, 40, 30, 100, 0, 1, -10 }, // synced 1/16 steps
                                    { 0.7f, 0, 15, 100, 0, 50, 0, 0, 0 },
                                    { 0.08f, 1, 8, 20, 60, 90, 1, 1, 30 } };

    auto p = makeProcessor();

    for (int n = 0; n < 4; ++n)
    {
        const auto& l = lfos[n];
        // The position in this array picks the suffix in the loop below, so the order must match
        // lfoSuffixes; a swap would set the wrong parameter without any error.
        const float lfoValues[] { l.wave, l.rate, l.sync, l.division, l.phase, l.unipolar, l.retrigger, l.fade, l.offset };
        const auto& w = wanders[n];
        const float wanderValues[] { w.rate, w.sync, w.division, w.feel, w.smooth, w.range, w.unipolar, w.retrigger, w.offset };

        for (int k = 0; k < 9; ++k)
        {
            setPlain (*p, P::makeLfoParameterId (n, ParameterIds::lfoSuffixes[(size_t) k]), lfoValues[k]);
            setPlain (*p, P::makeWanderParameterId (n, ParameterIds::wanderSuffixes[(size_t) k]), wanderValues[k]);
        }
    }

    // Reads the value the parameter really holds, after its own rounding. The final comparison is
    // exact, so the table values themselves would not do.
    const auto lfoPlain = [&] (int n, int slot) { return plainValue (*p, P::makeLfoParameterId (n, ParameterIds::lfoSuffixes[(size_t) slot])); };
    const auto wanderPlain = [&] (int n, int slot) { return plainValue (*p, P::makeWanderParameterId (n, ParameterIds::wanderSuffixes[(size_t) slot])); };

    // The published value comes from the short last sub-block, so the sample count handed to the
    // generators is tested with 8 as well as 16.
    constexpr int blockSize = 200; // 12 full sub-blocks and one of 8
    constexpr double bpm = 100.0;
    FakePlayHead playHead;
    p->setPlayHead (&playHead);

    std::array<LfoState, 4> lfoStates {};
    std::array<WanderState, 4> wanderStates {};
    // The generator is shared, so one draw too many or out of turn shifts the random values after
    // it.
    juce::Random random (0x42564C49);
    float envelope = 0.0f;
    float modWheel = 0.0f, velocity = 0.0f, aftertouch = 0.0f;

    for (int block = 0; block < 60; ++block)
    {
        // Each block advances the position by 200 / 48000 x 100 / 60, about 0.00694 beats, just as
        // its length says, so no block after the first counts as a jump.
        const double ppq = 7.0 + block * blockSize / sampleRate * bpm / 60.0;
        playHead.set (true, ppq, bpm);

        auto input = stereoSines (blockSize);
        // The gain steps through 0, 0.3 and so on up to 1.8 and then falls back to silence.
        input.applyGain ((float) (block % 7) * 0.3f); // the envelope rises and falls

        juce::MidiBuffer midi;
        // The messages come once, in block 20. The locals keep their values afterwards, as the
        // processor must for the remaining 39 blocks.
        if (block == 20)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 33), 0);
            midi.addEvent (juce::MidiMessage::channelPressureChange (1, 70), 0);
            modWheel = 90.0f / 127.0f;
            // Written as a product with 1 / 127 and not as a division, because the two can differ
            // in the last bit and the comparison allows no difference.
            velocity = 33.0f * (1.0f / 127.0f);
            aftertouch = 70.0f / 127.0f;
        }

        // The envelope follows the input, so the processor gets a copy and the untouched block
        // stays for the peak measurement.
        auto processed = input;
        p->processBlock (processed, midi);

        std::array<float, 12> expected {};

        // Each pass overwrites the expected values, so those of the last sub-block, samples 192 to
        // 199, remain; they are what the processor has published once the block is over.
        for (int start = 0; start < blockSize; start += 16)
        {
            const int count = juce::jmin (16, blockSize - start);
            const float peak = juce::jmax (input.getMagnitude (0, start, count), input.getMagnitude (1, start, count));
            envelope = advanceInputEnvelope (envelope, peak);

            // The position is moved on to the start of the sub-block, 16 samples being about
            // 0.00056 beats at this tempo. The transport start is true for the first sub-block of
            // the run only.
            const ModulationClock clock { sampleRate, ppq + start / sampleRate * bpm / 60.0, true, true, block == 0 && start == 0 };

            for (int n = 0; n < 4; ++n)
            {
                const bool sync = lfoPlain (n, 2) > 0.5f;
                const int division = (int) lfoPlain (n, 3);
                const LfoSettings settings { (int) lfoPlain (n, 0), sync ? computeLfoSyncRateHz (bpm, division) : lfoPlain (n, 1),
                                             lfoPlain (n, 4), sync, division, lfoPlain (n, 5) > 0.5f, lfoPlain (n, 6) > 0.5f,
                                             lfoPlain (n, 7), lfoPlain (n, 8) * 0.01f };
                expected[(size_t) n] = advanceLfoState (lfoStates[(size_t) n], settings, count, clock, random);
            }

            // A separate loop after the LFOs, not one merged with it: LFO 1, Wander 1, LFO 2 and
            // so on would draw the random numbers in another order.
            for (int n = 0; n < 4; ++n)
            {
                // The rate in Hz is replaced by one from tempo and division when sync is on, so
                // the 0.08 in the synced rows is not used.
                const float rate = wanderPlain (n, 1) > 0.5f ? computeWanderSyncRateHz (bpm, (int) wanderPlain (n, 2)) : wanderPlain (n, 0);
                const WanderSettings settings { rate, wanderPlain (n, 3) * 0.01f, wanderPlain (n, 4) * 0.01f, wanderPlain (n, 5) * 0.01f,
                                                wanderPlain (n, 6) > 0.5f, wanderPlain (n, 7) > 0.5f, wanderPlain (n, 8) * 0.01f };
                expected[(size_t) (4 + n)] = advanceWanderState (wanderStates[(size_t) n], settings, count, sampleRate,
                                                                 clock.transportRetrigger, random);
            }

            expected[8] = modWheel;
            expected[9] = velocity;
            expected[10] = aftertouch;
            expected[11] = envelope;
        }

        for (int s = 0; s < 12; ++s)
            ASSERT_EQ (p->getModulationSourceValue (s), expected[(size_t) s]) << "block " << block << " source " << s + 1;
    }

    p->setPlayHead (nullptr);
}

//==============================================================================
TEST (AudioBlock, TransportStartsAndPpqJumpsRestartTheLfoForOneSubBlock)
{
    // At 48 kHz and 120 BPM a 375-sample block spans exactly 0.015625 beats, so the expected
    // positions below are exact binary fractions and a jump of exactly 0.125 beats stays exact.
    constexpr int block = 375;
    // A block of 375 samples is 23 sub-blocks of 16 and one of 7. The last one starts at sample
    // 368, so a restart at the block's start reads about 0.00767.
    constexpr float restartedValue = 368.0f / 48000.0f; // 23 sub-blocks at 1 Hz since the restart

    // noPosition has a play head that returns an empty position, while noPlayHead has none
    // attached at all.
    enum class Host { stopped, playing, noPosition, noPlayHead };
    // flagSet is for the empty block: it publishes no new value, so only the flag can be checked.
    enum class Expect { restart, runOn, flagSet };

    struct Step
    {
        const char* name;
        int numSamples;
        Host host;
        double ppq;
        Expect expect;
    };

    // The steps share one processor and build on each other, so their order matters. After the
    // start at 1.0 the next block is expected at 1.015625; arriving at 1.140625 is a jump of
    // exactly 0.125 and runs on. The following expectation is 1.15625, and 0.126 past it restarts.
    // The flag raised by the empty block must not restart the LFO in the block after it, which
    // judges its own position against 4.0.
    const Step steps[] = {
        { "first block: Retrigger switched on", block, Host::stopped, 0.0, Expect::restart },
        { "stopped", block, Host::stopped, 0.0, Expect::runOn },
        { "transport start", block, Host::playing, 1.0, Expect::restart },
        { "a jump of exactly 0.125 beat", block, Host::playing, 1.015625 + 0.125, Expect::runOn },
        { "a jump of more than 0.125 beat", block, Host::playing, 1.15625 + 0.126, Expect::restart },
        { "continuous playback", block, Host::playing, 1.297875, Expect::runOn },
        { "a jump backwards", block, Host::playing, 1.3135 - 0.2, Expect::restart },
        { "an empty block takes the reported position as the expectation", 0, Host::playing, 4.0, Expect::flagSet },
        { "measured against the empty block", block, Host::playing, 4.125, Expect::runOn },
        { "stop", block, Host::stopped, 4.2, Expect::runOn },
        { "start again far away", block, Host::playing, 50.0, Expect::restart },
        { "no position: playing is kept, no expectation", block, Host::noPosition, 0.0, Expect::runOn },
        { "so the next position is neither a start nor a jump", block, Host::playing, 99.0, Expect::runOn },
        { "no play head", block, Host::noPlayHead, 0.0, Expect::runOn },
        { "playing on from a kept state", block, Host::playing, 200.0, Expect::runOn },
        { "an infinite position is no position, not a jump", block, Host::playing,
          std::numeric_limits<double>::infinity(), Expect::runOn },
    };

    auto p = makeProcessor();
    useLfo1AsClock (*p, false);
    FakePlayHead playHead;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);

        p->setPlayHead (step.host == Host::noPlayHead ? nullptr : &playHead);

        // Emptying the optional takes away the tempo and the playing state together with the
        // position.
        if (step.host == Host::noPosition)
            playHead.position = {};
        else
            playHead.set (step.host == Host::playing, step.ppq, 120.0);

        processSilence (*p, step.numSamples);
        const float value = p->getModulationSourceValue (0);

        switch (step.expect)
        {
            case Expect::restart: EXPECT_NEAR (value, restartedValue, 1.0e-6f); break;
            // Without a restart at least one more block of phase has piled up, 375 / 48000 or
            // about 0.0078, so the value is 0.0155 or more and clears the limit of 0.0127. The 1
            // Hz cycle is far too slow to wrap during these steps.
            case Expect::runOn:   EXPECT_GT (value, restartedValue + 0.005f); break;
            case Expect::flagSet: EXPECT_TRUE (Access::transportRetrigger (*p)); break;
        }
    }

    p->setPlayHead (nullptr);
}

TEST (AudioBlock, HostTempoIsClampedAndKeptWhenMissing)
{
    // A synced LFO with the host stopped runs free at its division's rate: 1/4 at bpm / 60 Hz.
    // After n blocks of 480 samples its value is the phase at the last sub-block's start.
    struct Case
    {
        const char* name;
        std::vector<std::optional<double>> tempos; // one per block; nullopt: the position has no tempo
        // The tempo that the LFO must have used in all blocks of the case, so the phase needs just
        // one rate.
        double usedBpm;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "10 BPM is used as 20", { 10.0 }, 20.0 },
        { "500 BPM is used as 400", { 500.0 }, 400.0 },
        { "a negative tempo is used as 20", { -5.0 }, 20.0 },
        { "no tempo yet keeps 120", { std::nullopt }, 120.0 },
        { "a missing tempo keeps the last one", { 90.0, std::nullopt }, 90.0 },
        { "a NaN tempo keeps the last one", { 90.0, nan }, 90.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeProcessor();
        useLfo1AsClock (*p, true);
        FakePlayHead playHead;
        p->setPlayHead (&playHead);

        for (const auto& tempo : c.tempos)
        {
            playHead.set (false, 0.0, tempo);
            processSilence (*p, 480);
        }

        // Each block of 480 samples is 30 full sub-blocks, and the last starts at 464. Two blocks
        // give 480 + 464 = 944 samples, which at 90 BPM is 944 / 48000 x 1.5 = 0.0295 cycles.
        const double samples = 480.0 * ((double) c.tempos.size() - 1.0) + 464.0;
        EXPECT_NEAR (p->getModulationSourceValue (0), samples / sampleRate * c.usedBpm / 60.0, 1.0e-5);
        EXPECT_TRUE (std::isfinite (p->getModulationSourceValue (0)));
        p->setPlayHead (nullptr);
    }
}

//==============================================================================
TEST (AudioBlock, MidiSetsModWheelVelocityAndAftertouch)
{
    using Bytes = std::vector<juce::uint8>;

    struct Case
    {
        const char* name;
        std::vector<Bytes> messages;
        float modWheel, velocity, aftertouch;
    };

    // The high half of the first byte is the message type and the low half the channel less one,
    // so BF is a controller on channel 16. Both kinds of pressure feed one aftertouch value, and
    // the later message wins, even with 0. Note-ons with velocity 0 count as note-offs and so
    // leave the velocity alone.
    const Case cases[] = {
        { "CC 1 at 127", { { 0xB0, 0x01, 0x7F } }, 1.0f, 0.0f, 0.0f },
        { "CC 1 on channel 16", { { 0xBF, 0x01, 0x40 } }, 64.0f / 127.0f, 0.0f, 0.0f },
        { "other controllers are not the mod wheel", { { 0xB0, 0x02, 0x7F }, { 0xB0, 0x40, 0x7F } }, 0.0f, 0.0f, 0.0f },
        { "note-on velocity 64", { { 0x90, 0x3C, 0x40 } }, 0.0f, 64.0f * (1.0f / 127.0f), 0.0f },
        { "velocity 0 and note-off keep the last velocity", { { 0x90, 0x3C, 0x64 }, { 0x90, 0x3D, 0x00 }, { 0x80, 0x3C, 0x40 } },
          0.0f, 100.0f / 127.0f, 0.0f },
        { "poly pressure 0 after channel pressure 127", { { 0xD0, 0x7F }, { 0xA0, 0x3C, 0x00 } }, 0.0f, 0.0f, 0.0f },
        { "channel pressure after poly pressure", { { 0xA0, 0x3C, 0x5A }, { 0xD0, 0x1E } }, 0.0f, 0.0f, 30.0f / 127.0f },
        // E0 01 7F carries a 1 where a controller number would sit.
        { "pitch bend never moves the mod wheel", { { 0xB0, 0x01, 0x40 }, { 0xE0, 0x01, 0x7F }, { 0xE0, 0x00, 0x00 } },
          64.0f / 127.0f, 0.0f, 0.0f },
        { "data bytes with the top bit set move nothing", { { 0xB0, 0x01, 0xC8 }, { 0x90, 0x3C, 0xFF }, { 0xD0, 0x90 } },
          0.0f, 0.0f, 0.0f },
        { "cut-short messages move nothing", { { 0xB0, 0x01 }, { 0x90, 0x3C } }, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeProcessor();
        juce::MidiBuffer midi;

        // The messages share one sample position, and the buffer keeps such events in the order
        // they were added. The cases with two pressure messages rely on that.
        for (const auto& message : c.messages)
            midi.addEvent (message.data(), (int) message.size(), 5);

        const auto eventsBefore = midi.getNumEvents();
        // One full sub-block is enough to publish the sources.
        processSilence (*p, 16, midi);

        EXPECT_EQ (midi.getNumEvents(), eventsBefore) << "the MIDI buffer is left as it came";
        EXPECT_FLOAT_EQ (p->getModulationSourceValue (8), c.modWheel);
        EXPECT_FLOAT_EQ (p->getModulationSourceValue (9), c.velocity);
        EXPECT_FLOAT_EQ (p->getModulationSourceValue (10), c.aftertouch);
    }
}

// MIDI learn picks up a message without taking it away from the modulation sources, so the
// controller being learned still acts as the mod wheel.
TEST (AudioBlock, ACapturedLearnStillMovesTheModWheel)
{
    auto p = makeProcessor();
    juce::String parameterId;
    // Starting at -1 shows that completeMidiLearn really filled them in.
    int ccNumber = -1, channel = -1;

    ASSERT_GE (p->beginMidiLearn (id::ringMix), 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 1, 100), 0);
    processSilence (*p, 16, midi);

    ASSERT_TRUE (p->completeMidiLearn (parameterId, ccNumber, channel));
    EXPECT_EQ (ccNumber, 1);
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (8), 100.0f / 127.0f);

    // A captured pitch bend is controller 128 and leaves the mod wheel alone.
    ASSERT_GE (p->beginMidiLearn (id::amMix), 0);
    // The processor leaves the buffer as it was, so the controller message would otherwise be sent
    // again and be captured in place of the pitch bend.
    midi.clear();
    // The value 16257 splits into a low byte of 1 and a high byte of 127. The 1 sits where a
    // controller message has its number, so reading the bytes without checking the type would move
    // the mod wheel to 127.
    midi.addEvent (juce::MidiMessage::pitchWheel (3, 127 * 128 + 1), 0);
    processSilence (*p, 16, midi);

    ASSERT_TRUE (p->completeMidiLearn (parameterId, ccNumber, channel));
    EXPECT_EQ (ccNumber, 128);
    EXPECT_FLOAT_EQ (p->getModulationSourceValue (8), 100.0f / 127.0f);
}

// A controller on the last sample must already set the gain of the first one, so the whole block
// comes out at -18 dB.
TEST (AudioBlock, AllOfTheBlocksMidiActsBeforeItsFirstSubBlock)
{
    // The mod wheel pulls Master Output from 0 dB (normalised 2/3) down by half the range: -18 dB.
    auto p = makeProcessor();
    setPlain (*p, id::limiterMode, limiterOff);
    // Fully dry, so the output is the delayed input times the gain and the stages play no part.
    setPlain (*p, id::masterMix, 0.0f);
    setMatrixRow (*p, 0, 9, 22, -100.0f);

    const auto input = stereoSines (256, 0.1f);
    const auto output = runBlocks (*p, input, 256, [] (int, juce::MidiBuffer& midi)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 255); // the block's last sample
    });

    // 2/3 less 1/2 is 1/6. On the range from -24 to 12 dB this is -24 + 36 / 6 = -18 dB.
    EXPECT_NEAR (Access::publishedDestinationValue (*p, 21), 1.0f / 6.0f, 1.0e-6f);
    const float gain = juce::Decibels::decibelsToGain (-18.0f);
    const int latency = p->getLatencySamples();

    for (int channel = 0; channel < 2; ++channel)
        for (int i = latency; i < 256; ++i)
            ASSERT_NEAR (output.getSample (channel, i), input.getSample (channel, i - latency) * gain, 1.0e-6f) << i;
}

//==============================================================================
TEST (AudioBlock, MonoAndSurplusChannelsTouchOnlyTheChannelsTheLayoutCarries)
{
    const auto stereoInput = [] (int numSamples)
    {
        auto buffer = stereoSines (numSamples);
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples); // both channels equal
        // The lambda is called on the spot, so the finished buffer can be const.
        return buffer;
    }(1024);

    auto stereo = makeProcessor();
    const auto stereoOutput = runBlocks (*stereo, stereoInput, 256);

    {
        SCOPED_TRACE ("mono layout: a one-channel buffer over storage with a second channel");
        auto p = std::make_unique<P>();
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        // The layout has to be in place before prepareToPlay, so that preparation sees one
        // channel.
        ASSERT_TRUE (p->setBusesLayout (mono));
        p->prepareToPlay (sampleRate, 256);

        std::vector<float> left (1024), sentinel (1024, 123.0f);
        juce::FloatVectorOperations::copy (left.data(), stereoInput.getReadPointer (0), 1024);

        for (int start = 0; start < 1024; start += 256)
        {
            float* channels[] { left.data() + start, sentinel.data() + start };
            // The view owns no memory and reports one channel although the array has two pointers.
            // Results land straight in left, and a write through the second pointer would spoil
            // the 123 in sentinel.
            juce::AudioBuffer<float> view (channels, 1, 256);
            juce::MidiBuffer midi;
            p->processBlock (view, midi);
        }

        // With equal channels and no stereo settings, mono is the stereo result's left channel.
        for (int i = 0; i < 1024; ++i)
        {
            ASSERT_NEAR (left[(size_t) i], stereoOutput.getSample (0, i), 1.0e-6f) << i;
            ASSERT_EQ (sentinel[(size_t) i], 123.0f) << i;
        }

        // A mono scope point is the sample itself, clamped.
        setPlain (*p, id::ringMix, 0.0f);
        setPlain (*p, id::amMix, 0.0f);
        juce::AudioBuffer<float> loud (1, 16);
        // A level of 3 is twice the scope's limit, so the newest point must read 1.5.
        juce::FloatVectorOperations::fill (loud.getWritePointer (0), 3.0f, 16);
        juce::MidiBuffer midi;
        p->processBlock (loud, midi);
        float points[128];
        p->copyScopeSamples (true, points);
        EXPECT_FLOAT_EQ (points[127], 1.5f);
    }

    {
        SCOPED_TRACE ("stereo layout: a third channel is neither processed nor limited");
        auto p = makeProcessor();
        juce::AudioBuffer<float> input (3, 1024);
        for (int channel = 0; channel < 2; ++channel)
            input.copyFrom (channel, 0, stereoInput, channel, 0, 1024);
        // Far above the limiter's ceiling, so it would come out lower if it were limited.
        juce::FloatVectorOperations::fill (input.getWritePointer (2), 5.0f, 1024);

        const auto output = runBlocks (*p, input, 256);

        for (int i = 0; i < 1024; ++i)
        {
            // Exact equality also shows that the loud third channel doesn't pull down the
            // limiter's gain for the first two.
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ (output.getSample (channel, i), stereoOutput.getSample (channel, i)) << i;

            // Checked from sample 0 on, so the third channel must not be delayed either.
            ASSERT_EQ (output.getSample (2, i), 5.0f) << i;
        }
    }
}

// A processor prepared for 64 samples gets blocks of 256 and must sound the same as one prepared
// for 256. The first block makes the dry buffer grow; the later ones, equal or shorter, must use
// the same storage.
TEST (AudioBlock, ABlockLargerThanPreparedGrowsTheDryBufferOnce)
{
    const auto input = stereoSines (256 + 256 + 40 + 200);
    const std::vector<int> blockSizes { 256, 256, 40, 200 };

    // Does the work of runBlocks for a list of unequal sizes, with a callback after each block so
    // that the buffer can be inspected in between.
    const auto runSizes = [&] (P& p, const std::function<void (int)>& afterBlock)
    {
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        int start = 0;

        for (size_t b = 0; b < blockSizes.size(); ++b)
        {
            juce::AudioBuffer<float> block (2, blockSizes[b]);
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, start, blockSizes[b]);
            juce::MidiBuffer midi;
            p.processBlock (block, midi);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, block, channel, 0, blockSizes[b]);
            start += blockSizes[b];
            afterBlock ((int) b);
        }

        return output;
    };

    // Half-dry, so the grown part of the dry copy is audible.
    auto small = makeProcessor (64);
    auto large = makeProcessor (256);
    setPlain (*small, id::masterMix, 50.0f);
    setPlain (*large, id::masterMix, 50.0f);

    const float* storage = nullptr;
    const auto smallOutput = runSizes (*small, [&] (int b)
    {
        const auto& dry = Access::dryBuffer (*small);
        // Also checked after the block of 40, so a short block must not shrink the buffer.
        EXPECT_GE (dry.getNumSamples(), 256);
        EXPECT_EQ (dry.getNumChannels(), 2);

        // The growth happens in the first block, so its address is the reference. Another address
        // later would mean a new allocation during playback.
        if (b == 0)
            storage = dry.getReadPointer (0);
        else
            EXPECT_EQ (dry.getReadPointer (0), storage) << "block " << b << " must reuse the grown buffer";
    });

    // The difference must be exactly 0: the prepared size may decide when memory is reserved, but
    // not a single sample.
    EXPECT_EQ (maxDifference (smallOutput, runSizes (*large, [] (int) {})), 0.0f);
}

//==============================================================================
TEST (AudioBlock, RingModulationOfASineGivesTheTwoSidebandsOnly)
{
    // amMix 0 and the default ring stage: 440 Hz sine carrier, fully wet. 0.5 sin (1 kHz) x sin (440 Hz)
    // = 0.25 cos (560 Hz) - 0.25 cos (1440 Hz).
    auto p = makeProcessor();
    setPlain (*p, id::amMix, 0.0f);

    // 300 ms in all: the first 200 ms let things settle, and the last 100 ms are measured.
    juce::AudioBuffer<float> input (2, 9600 + 4800);
    ProcessorTestHelpers::fillSine (input, 1000.0, sampleRate, 0.5f);
    const auto output = runBlocks (*p, input, 480);

    // A 100 ms window after the 25 ms glide and the look-ahead: every tone sits on a 10 Hz bin.
    for (int channel = 0; channel < 2; ++channel)
    {
        const float* window = output.getReadPointer (channel, 9600);
        // The product has half the input's level in each sideband, 0.5 / 2 = 0.25. The two
        // together peak at 0.5 at most, below the limiter's ceiling, so limiting adds no tones of
        // its own.
        EXPECT_NEAR (Spectrum::toneAmplitude (window, 4800, 560.0, sampleRate), 0.25, 0.005) << channel;
        EXPECT_NEAR (Spectrum::toneAmplitude (window, 4800, 1440.0, sampleRate), 0.25, 0.005) << channel;
        EXPECT_LT (Spectrum::toneAmplitude (window, 4800, 1000.0, sampleRate), 1.0e-4) << "input suppressed";
        EXPECT_LT (Spectrum::toneAmplitude (window, 4800, 440.0, sampleRate), 1.0e-4) << "carrier suppressed";
    }
}

// Sends a sine through both limiting modes, with boosts before and after the stages, and checks
// the peak of the whole output, start included, so the limiter gets no time to settle.
TEST (AudioBlock, LimitingModesHoldTheCeilingForAHotInput)
{
    for (float mode : { 1.0f, 2.0f }) // Transparent, Punch
    {
        SCOPED_TRACE (mode == 1.0f ? "Transparent" : "Punch");
        auto p = makeProcessor();
        setPlain (*p, id::limiterMode, mode);
        // Comes on top of the 12 dB in the input below, so the boost ahead of the limiter adds up
        // to 24 dB.
        setPlain (*p, id::masterOutput, 12.0f);

        juce::AudioBuffer<float> input (2, 48000);
        ProcessorTestHelpers::fillSine (input, 1000.0, sampleRate, juce::Decibels::decibelsToGain (12.0f));
        // 37 samples split into 16, 16 and 5, and the 48-sample period of the sine drifts against
        // that.
        const auto output = runBlocks (*p, input, 37); // odd blocks put peaks on every kind of boundary

        float peak = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            peak = juce::jmax (peak, output.getMagnitude (channel, 0, output.getNumSamples()));

        // 0.96605 is -0.3 dB. The lower limit in the next check keeps a silent or far too quiet
        // output from passing.
        EXPECT_LE (peak, 0.96605f);
        EXPECT_GT (peak, 0.9f) << "the input is hot enough to be limited";
    }
}
