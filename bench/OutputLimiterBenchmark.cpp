#include "dsp/OutputLimiter.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Stereo 48 kHz in 512-sample blocks; items processed = stereo frames, so the reported rate
// converts directly into time per frame.
static void outputLimiterStereo48k (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const auto mode = (int) state.range (0);

    OutputLimiter limiter;
    limiter.prepare (48000.0, 2);

    juce::AudioBuffer<float> source (2, blockSize), block (2, blockSize);
    juce::Random random (1);

    // Loud enough that the gain path is busy: a sine of amplitude 1.5 with noise on top.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, 1.5f * std::sin (0.05f * (float) i + (float) ch) + 0.3f * (random.nextFloat() - 0.5f));

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        limiter.process (block, 2, blockSize, mode);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (outputLimiterStereo48k)->DenseRange (0, 5)->ArgName ("mode");
