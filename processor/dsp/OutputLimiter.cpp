#include "OutputLimiter.h"

#include "FastMath.h" // EffectMath::tanhFast: the library tanh per sample dominated these modes
#include "ParameterIds.h"
#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float softClipKnee = 0.57963f;  // 60 % of the ceiling
constexpr float softClipRange = 0.38642f; // the remaining 40 %

// The output shapes work on bit patterns with integer selects: loud material sits right at the
// knee or the ceiling, where a branch per sample and channel would be mispredicted again and again.
inline int32_t bitsOf (float x) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline float fromBits (int32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

constexpr int32_t magnitudeMask = 0x7FFFFFFF;
constexpr int32_t signMask = std::numeric_limits<int32_t>::min();
constexpr int32_t infinityBits = 0x7F800000;

/** x clamped to -ceiling..ceiling (infinities included); a NaN stays NaN. */
inline float clampToCeiling (float x) noexcept
{
    const auto bits = bitsOf (x);
    const auto magnitude = bits & magnitudeMask;
    const auto ceilingBits = bitsOf (OutputLimiter::ceiling);
    const auto overMask = -static_cast<int32_t> (magnitude > ceilingBits && magnitude <= infinityBits);
    return fromBits ((((bits & signMask) | ceilingBits) & overMask) | (bits & ~overMask));
}

template <LimiterMode mode>
inline float shapeOutput (float x, float gain) noexcept
{
    if constexpr (mode == LimiterMode::transparent || mode == LimiterMode::punch)
        return clampToCeiling (x * gain);
    else if constexpr (mode == LimiterMode::softClip)
    {
        // x up to the knee, beyond it the tanh segment with the sign of x.
        const auto bits = bitsOf (x);
        const auto magnitude = fromBits (bits & magnitudeMask);
        const auto shaped = softClipKnee + softClipRange * EffectMath::tanhFast ((magnitude - softClipKnee) / softClipRange);
        const auto beyondKneeMask = -static_cast<int32_t> (magnitude > softClipKnee);
        const auto shapedBits = bitsOf (shaped) | (bits & signMask);
        return fromBits ((shapedBits & beyondKneeMask) | (bits & ~beyondKneeMask));
    }
    else if constexpr (mode == LimiterMode::hardClip)
        return clampToCeiling (x);
    else if constexpr (mode == LimiterMode::saturate)
        return OutputLimiter::ceiling * EffectMath::tanhFast (x / OutputLimiter::ceiling);
    else
        return x;
}

// Every mode but "Limiter Off" promises the ceiling. A NaN (a broken input sample, or an
// infinite one times a zero gain) fails every comparison and would slip through the clamps,
// so it leaves as silence; every other value is exactly what the mode's shape gives.
template <LimiterMode mode>
inline float shapeBoundedOutput (float x, float gain) noexcept
{
    const auto y = shapeOutput<mode> (x, gain);

    if constexpr (mode == LimiterMode::off)
    {
        return y;
    }
    else
    {
        const auto bits = bitsOf (y);
        const auto nanMask = -static_cast<int32_t> ((bits & magnitudeMask) > infinityBits);
        return fromBits (bits & ~nanMask);
    }
}
} // namespace

void OutputLimiter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;

    // nearbyint rounds ties to even under the default rounding mode, so 1.5 ms at 1 kHz is 2 samples.
    const auto exactLookAhead = 0.0015 * newSampleRate;
    lookAheadSamples = exactLookAhead >= 1.0 && std::isfinite (exactLookAhead)
                           ? (int) std::min (std::nearbyint (exactLookAhead), (double) (1 << 24))
                           : 1;

    ringSize = 1;

    while (ringSize <= lookAheadSamples + 1)
        ringSize <<= 1;

    ringMask = ringSize - 1;

    delayLines.assign ((size_t) std::max (2, numChannels), std::vector<float> ((size_t) ringSize, 0.0f));
    minimumValues.assign ((size_t) ringSize, 1.0f);
    minimumTimes.assign ((size_t) ringSize, 0);
    averageBuffer.assign ((size_t) lookAheadSamples + 1, 1.0f);

    reset();
}

void OutputLimiter::reset() noexcept
{
    for (auto& ring : delayLines)
        std::fill (ring.begin(), ring.end(), 0.0f);

    writeIndex = 0;
    minimumHead = 0;
    minimumTail = 0;
    sampleCounter = 0;
    std::fill (averageBuffer.begin(), averageBuffer.end(), 1.0f);
    averageSum = 0.0;
    averageWriteIndex = 0;
    averageWindowLength = 0;
    smoothedGain = 1.0f;
    lastMode = -1;
    equalAveragePushes = 0;
}

namespace
{
// The gain path's state, copied into a local for the duration of a block so the compiler can keep
// it in registers instead of reloading the members after every store to the audio buffers.
struct GainPath
{
    GainPath (OutputLimiter& limiter, int64_t equalPushes) noexcept
        : values (limiter.minimumValues.data()),
          times (limiter.minimumTimes.data()),
          history (limiter.averageBuffer.data()),
          lookAhead (limiter.lookAheadSamples),
          historyLength (limiter.lookAheadSamples + 1),
          mask (limiter.ringMask),
          head (limiter.minimumHead),
          tail (limiter.minimumTail),
          counter (limiter.sampleCounter),
          sum (limiter.averageSum),
          averageWrite (limiter.averageWriteIndex),
          sumWindowLength (limiter.averageWindowLength),
          equalAveragePushes (equalPushes),
          previousPush (history[averageWrite == 0 ? historyLength - 1 : averageWrite - 1])
    {
    }

    void storeTo (OutputLimiter& limiter) const noexcept
    {
        limiter.minimumHead = head;
        limiter.minimumTail = tail;
        limiter.sampleCounter = counter;
        limiter.averageSum = sum;
        limiter.averageWriteIndex = averageWrite;
        limiter.averageWindowLength = sumWindowLength;
    }

    /** Pushes one target gain and returns the smallest of the last L + 1, the new one included. */
    float pushSlidingMinimum (float gain) noexcept
    {
        // Expire the oldest entry before appending rather than after: the result is the same, but
        // the queue then never holds more than L + 1 entries, so a ring of exactly L + 2 slots can
        // never wrap its tail onto its head and look empty while full.
        const auto oldestLiveTime = counter - lookAhead;

        while (head != tail && times[head] < oldestLiveTime)
            head = (head + 1) & mask;

        while (head != tail)
        {
            const auto newest = (tail - 1) & mask;

            if (values[newest] < gain)
                break;

            tail = newest;
        }

        values[tail] = gain;
        times[tail] = counter;
        tail = (tail + 1) & mask;
        ++counter;

        return values[head];
    }

    /** Pushes one smoothed gain and returns the mean of the most recent windowLength of them. */
    float pushMovingAverage (float gain, int windowLength) noexcept
    {
        const auto window = std::clamp (windowLength, 1, historyLength);
        auto leavingIndex = averageWrite - window + historyLength;

        if (leavingIndex >= historyLength)
            leavingIndex -= historyLength;

        const auto leaving = history[leavingIndex];
        equalAveragePushes = gain == previousPush ? equalAveragePushes + 1 : 1;
        previousPush = gain;
        history[averageWrite] = gain;

        if (window == sumWindowLength)
        {
            sum += (double) gain - (double) leaving;
        }
        else
        {
            // The window changed (or the state was reset): rebuild so the sum never mixes windows.
            sumWindowLength = window;
            sum = 0.0;
            auto index = averageWrite;

            for (int i = 0; i < window; ++i)
            {
                sum += (double) history[index];
                index = index == 0 ? historyLength - 1 : index - 1;
            }
        }

        if (++averageWrite == historyLength)
            averageWrite = 0;

        return (float) (sum / (double) window);
    }

    /** True when a run of target gains of exactly 1 (nothing above the ceiling) would change
        nothing but the clocks: the sliding minimum holds a single 1, the smoothed gain sits where
        its release leaves it, and the average's whole history is that gain, so each push adds
        gain - gain = 0 to the sum and the average stays what it is. */
    bool isSettled (float gain, float releaseCoefficient, int windowLength) const noexcept
    {
        const auto next = gain > 1.0f ? 1.0f : 1.0f + releaseCoefficient * (gain - 1.0f);

        return head != tail && ((head + 1) & mask) == tail && values[head] == 1.0f
            && next == gain && std::clamp (windowLength, 1, historyLength) == sumWindowLength
            && equalAveragePushes >= historyLength;
    }

    /** What count pushes of a target gain of 1 do to a settled path; returns the unchanged average. */
    float advanceSettled (int count) noexcept
    {
        counter += count;
        times[head] = counter - 1;
        averageWrite = (averageWrite + count) % historyLength;
        equalAveragePushes += count;
        return (float) (sum / (double) sumWindowLength);
    }

    float* const values;
    int64_t* const times;
    float* const history;
    const int lookAhead, historyLength, mask;
    int head, tail;
    int64_t counter;
    double sum;
    int averageWrite, sumWindowLength;
    int64_t equalAveragePushes;
    float previousPush;
};

// Copies between a power-of-two ring and a run, in at most two straight pieces.
void copyFromRing (const float* ring, int mask, int start, float* destination, int count) noexcept
{
    const auto first = std::min (count, mask + 1 - start);
    std::copy (ring + start, ring + start + first, destination);
    std::copy (ring, ring + (count - first), destination + first);
}

void copyToRing (const float* source, float* ring, int mask, int start, int count) noexcept
{
    const auto first = std::min (count, mask + 1 - start);
    std::copy (source, source + first, ring + start);
    std::copy (source + first, source + count, ring);
}

/** True when no sample of the chunk is above the ceiling (a NaN is not: the peak skips it), so
    every target gain in it is exactly ceiling / ceiling = 1. On the bit patterns, so it vectorises. */
bool isWithinCeiling (float* const* channels, int numProcessed, int start, int length) noexcept
{
    int32_t over = 0;
    const auto ceilingBits = bitsOf (OutputLimiter::ceiling);

    for (int ch = 0; ch < numProcessed; ++ch)
    {
        const auto* samples = channels[ch] + start;

        for (int i = 0; i < length; ++i)
        {
            const auto magnitude = bitsOf (samples[i]) & magnitudeMask;
            over |= static_cast<int32_t> (magnitude > ceilingBits && magnitude <= infinityBits);
        }
    }

    return over == 0;
}
} // namespace

template <LimiterMode mode, int numProcessed>
BRIMVALE_VECTOR_CLONES
void OutputLimiter::processSamples (float* const* channels, int numSamples, float releaseCoefficient, int windowLength) noexcept
{
    float* const rings[2] = { delayLines[0].data(), delayLines[(size_t) numProcessed - 1].data() };
    const auto lookAhead = lookAheadSamples;
    const auto mask = ringMask;
    auto write = writeIndex;
    auto gain = smoothedGain;
    GainPath gainPath (*this, equalAveragePushes);

    // In chunks, in passes: the gain path, sequential by nature, collects each sample's gain, the
    // delay line the delayed input; then the mode's shape runs over the chunk as a loop without
    // dependencies or branches, which the compiler vectorises (the clip modes' tanh above all).
    // The arithmetic per sample is the same as in one pass. A chunk reads all its input before
    // writing its output.
    constexpr int chunkLength = 32;
    float targets[chunkLength];
    float averages[chunkLength];
    float delayed[2][chunkLength];

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkLength)
    {
        const auto length = std::min (chunkLength, numSamples - chunkStart);

        // Most of the time nothing comes near the ceiling and the gain path has long settled: then
        // it is only a delay, and the chunk skips the sequential work without changing a bit.
        if (isWithinCeiling (channels, numProcessed, chunkStart, length)
            && gainPath.isSettled (gain, releaseCoefficient, windowLength))
        {
            std::fill (averages, averages + length, gainPath.advanceSettled (length));
        }
        else
        {
            // The targets first, in a loop that vectorises; only the gain path is sequential.
            for (int i = 0; i < length; ++i)
            {
                auto peak = 0.0f;

                // std::max keeps its first argument when the comparison fails, so a NaN input is
                // skipped instead of replacing (and hiding) the other channel's peak.
                for (int ch = 0; ch < numProcessed; ++ch)
                    peak = std::max (peak, std::abs (channels[ch][chunkStart + i]));

                // Equals 1 exactly up to the ceiling, without a data-dependent branch.
                targets[i] = ceiling / std::max (peak, ceiling);
            }

            for (int i = 0; i < length; ++i)
            {
                const auto minimum = gainPath.pushSlidingMinimum (targets[i]);
                gain = gain > minimum ? minimum : minimum + releaseCoefficient * (gain - minimum);
                averages[i] = gainPath.pushMovingAverage (gain, windowLength);
            }
        }

        // The look-ahead delay. With a look-ahead and a ring gap both at least a chunk long, the
        // chunk's reads and writes cover separate stretches of the ring, so each can be a plain copy.
        const auto copiesApart = lookAhead >= length && ringSize - lookAhead >= length;

        for (int ch = 0; ch < numProcessed; ++ch)
        {
            if (copiesApart)
            {
                copyFromRing (rings[ch], mask, (write - lookAhead) & mask, delayed[ch], length);
                copyToRing (channels[ch] + chunkStart, rings[ch], mask, write, length);
                continue;
            }

            auto ringWrite = write;

            for (int i = 0; i < length; ++i)
            {
                rings[ch][ringWrite] = channels[ch][chunkStart + i];
                delayed[ch][i] = rings[ch][(ringWrite - lookAhead) & mask];
                ringWrite = (ringWrite + 1) & mask;
            }
        }

        write = (write + length) & mask;

        for (int ch = 0; ch < numProcessed; ++ch)
        {
            auto* output = channels[ch] + chunkStart;

            for (int i = 0; i < length; ++i)
                output[i] = shapeBoundedOutput<mode> (delayed[ch][i], averages[i]);
        }
    }

    gainPath.storeTo (*this);
    equalAveragePushes = gainPath.equalAveragePushes;
    writeIndex = write;
    smoothedGain = gain;
}

template <LimiterMode mode>
void OutputLimiter::processMode (float* const* channels, int numProcessed, int numSamples,
                                 float releaseCoefficient, int windowLength) noexcept
{
    if (numProcessed > 1)
        processSamples<mode, 2> (channels, numSamples, releaseCoefficient, windowLength);
    else
        processSamples<mode, 1> (channels, numSamples, releaseCoefficient, windowLength);
}

void OutputLimiter::process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, int mode) noexcept
{
    numSamples = std::min (numSamples, buffer.getNumSamples());

    if (lookAheadSamples <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    const auto numProcessed = std::max (1, std::min ({ numChannels, (int) delayLines.size(), 2, buffer.getNumChannels() }));
    mode = juce::jlimit (0, 5, mode);

    const auto isPunch = mode == (int) LimiterMode::punch;
    const auto windowLength = isPunch ? std::max (1, lookAheadSamples / 4 + 1) : lookAheadSamples + 1;
    const auto releaseSeconds = isPunch ? 0.04f : 0.15f;
    const auto releaseCoefficient = std::exp (-1.0f / ((float) sampleRate * releaseSeconds));

    if (mode != lastMode)
    {
        averageWindowLength = 0;
        lastMode = mode;
    }

    float* channels[2] = { buffer.getWritePointer (0), numProcessed > 1 ? buffer.getWritePointer (1) : nullptr };

    switch ((LimiterMode) mode)
    {
        case LimiterMode::transparent: processMode<LimiterMode::transparent> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
        case LimiterMode::punch:       processMode<LimiterMode::punch> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
        case LimiterMode::softClip:    processMode<LimiterMode::softClip> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
        case LimiterMode::hardClip:    processMode<LimiterMode::hardClip> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
        case LimiterMode::saturate:    processMode<LimiterMode::saturate> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
        case LimiterMode::off:
        default:                       processMode<LimiterMode::off> (channels, numProcessed, numSamples, releaseCoefficient, windowLength); break;
    }
}
