/*
 * Measures what the whole processor and each of its two modulation stages cost on a fixed stereo
 * input. Each benchmark prepares its object and input once, then the timed loop copies the input
 * into a work block and processes it in place, and reportFrames turns the iteration count into
 * rates afterwards. Two benchmarks go through processBlock with different patches; the other two
 * drive one stage directly.
 */
#include "BrimvaleAudioProcessor.h"
#include "TestPatches.h"
#include "dsp/AmplitudeModulationStage.h"
#include "dsp/RingModulationStage.h"

#include <benchmark/benchmark.h>

// Stereo, 48 kHz, 512-sample blocks. "frame_time" is the time per stereo frame and
// "realtime_factor" how many times faster than real time the work runs on one core.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The fixed seed gives the same noise on each run, so results stay comparable. The level stays
// within 0.6 + 0.05 = 0.65.
void fillInput (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (7);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.6f * std::sin (0.13f * (float) i + (float) channel) + 0.1f * (random.nextFloat() - 0.5f));
}

void reportFrames (benchmark::State& state)
{
    const auto frames = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) frames);
    // kIsRate divides by the measured time and kInvert turns that into seconds per frame. 1000
    // iterations in one second are 512000 frames: about 1.95 microseconds each, and a
    // realtime_factor of 512000 / 48000, about 10.7.
    state.counters["frame_time"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void runProcessor (benchmark::State& state, bool heavy)
{
    BrimvaleAudioProcessor processor;

    if (heavy)
        TestPatches::applyHeavyPatch (processor);

    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), block (2, blockSize);
    fillInput (input);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Processing overwrites the block, so without this copy each pass would work on the
        // previous pass's output. The copy is part of the measured time.
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportFrames (state);
}

// Each stage alone in 16-sample sub-blocks, as the processor calls it, with the heavy patch's settings.
template <typename Stage, typename Process>
void runStage (benchmark::State& state, Process&& processSubBlock)
{
    Stage stage;
    stage.prepare (sampleRate);
    juce::AudioBuffer<float> input (2, blockSize), block (2, blockSize);
    fillInput (input);

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        // 512 / 16 = 32 calls per iteration. blockSize has to stay a multiple of 16, or the last
        // call would run past the end of the block.
        for (int start = 0; start < blockSize; start += 16)
            processSubBlock (stage, block, start);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportFrames (state);
}
} // namespace

static void defaultPatch (benchmark::State& state) { runProcessor (state, false); }
static void heavyPatch (benchmark::State& state) { runProcessor (state, true); }

static void ringStageAlone (benchmark::State& state)
{
    runStage<RingModulationStage> (state, [] (RingModulationStage& stage, juce::AudioBuffer<float>& block, int start)
    {
        stage.process (block, start, 16, 440.0f, 0.0f, 10, 0.0f, 0.0f, 0.5f, 0.4f, 6.0f, 50.0f, 1.0f, 1.0f);
    });
}

static void amStageAlone (benchmark::State& state)
{
    runStage<AmplitudeModulationStage> (state, [] (AmplitudeModulationStage& stage, juce::AudioBuffer<float>& block, int start)
    {
        stage.process (block, start, 16, 200.0f, 1.0f, 9, 0.0f, 0.0f, 0.0f, 0.4f, 6.0f, 50.0f, 1.0f, 1.0f);
    });
}

BENCHMARK (defaultPatch);
BENCHMARK (heavyPatch);
BENCHMARK (ringStageAlone);
BENCHMARK (amStageAlone);

