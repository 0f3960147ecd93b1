#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

enum class LimiterMode;

// Look-ahead brick-wall limiter with a -0.3 dBFS ceiling and six output modes. Every mode,
// "Limiter Off" included, delays the signal by the same look-ahead, which is the reported latency.
class OutputLimiter
{
public:
    static constexpr float ceiling = 0.96605f;

    void prepare (double newSampleRate, int numChannels);
    void reset() noexcept;
    int getLookAheadSamples() const noexcept { return lookAheadSamples; }

    /** Runs over samples 0..numSamples-1 of the block in place; mode is a LimiterMode index. */
    void process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, int mode) noexcept;

    double sampleRate = 44100.0;
    int lookAheadSamples = 0;
    int ringSize = 0;
    int ringMask = 0;
    std::vector<std::vector<float>> delayLines;
    int writeIndex = 0;
    std::vector<float> minimumValues;
    std::vector<int64_t> minimumTimes;
    int minimumHead = 0;
    int minimumTail = 0;
    int64_t sampleCounter = 0;
    std::vector<float> averageBuffer;
    double averageSum = 0.0;
    int averageWriteIndex = 0;
    int averageWindowLength = 0;
    float smoothedGain = 1.0f;
    int lastMode = -1;

private:
    // How many of the latest gains pushed into the moving average were equal: once they fill its
    // history, a quiet stretch leaves every part of the gain path as it is (see processSamples).
    int64_t equalAveragePushes = 0;

    // One instantiation per mode and channel count keeps the mode switch and the channel loops'
    // bookkeeping out of the per-sample work.
    template <LimiterMode mode>
    void processMode (float* const* channels, int numProcessed, int numSamples,
                      float releaseCoefficient, int windowLength) noexcept;

    template <LimiterMode mode, int numProcessed>
    void processSamples (float* const* channels, int numSamples, float releaseCoefficient, int windowLength) noexcept;
};
