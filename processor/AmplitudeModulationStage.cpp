/*
 * Applies amplitude modulation in place: each channel is driven, multiplied by a shaped and biased
 * oscillator, narrowed or widened in stereo and mixed with its own input. prepare must run before
 * process, since it sets the sample rate and the ramp lengths. Smoothers and oscillator phases
 * carry over between calls, so consecutive short calls join without a step. reset restarts the
 * oscillators and leaves the ramps where they are.
 */
#include "AmplitudeModulationStage.h"

namespace
{
constexpr float minimumTargetHz = 0.05f;
// The floor after stereo spread lies below the target's floor, so a target of 0.05 Hz still has
// room to be detuned downwards.
constexpr float minimumChannelHz = 0.02f;
} // namespace

void AmplitudeModulationStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    // The ramp length is fixed here in samples: 0.025 s at 48000 Hz is 1200 samples. The value set
    // next is the point from which the first process call ramps to its own target.
    frequencySmoother.reset (sampleRate, 0.025);
    frequencySmoother.setCurrentAndTargetValue (5.0f);
    depthSmoother.reset (sampleRate, 0.020);
    depthSmoother.setCurrentAndTargetValue (1.0f);
    biasSmoother.reset (sampleRate, 0.020);
    biasSmoother.setCurrentAndTargetValue (0.0f);
    shapeSmoother.reset (sampleRate, 0.020);
    shapeSmoother.setCurrentAndTargetValue (0.0f);
    spreadSmoother.reset (sampleRate, 0.030);
    spreadSmoother.setCurrentAndTargetValue (0.0f);

    reset();
}

void AmplitudeModulationStage::reset() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        phaseFraction[channel] = 0.0;
        cycleCount[channel] = 0;
    }
}

// Control values arrive once per call and the smoothers spread most of them over samples;
// waveform, phases, drive, width and mix apply to the whole call at once. Channels beyond the
// second are left untouched.
void AmplitudeModulationStage::process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                        float frequencyHz, float depth, int waveform, float phaseDegrees,
                                        float stereoPhaseDegrees, float bias, float shape, float driveDb,
                                        float spreadCents, float width, float mix) noexcept
{
    const auto numChannels = std::min (2, buffer.getNumChannels());

    if (numChannels < 1)
        return;

    // The ceiling stays below half the sample rate; at 48000 Hz it is 21600 Hz. It is applied
    // again after spread, which can raise a channel above the target.
    const auto maximumHz = static_cast<float> (0.45 * sampleRate);
    frequencySmoother.setTargetValue (frequencyHz < minimumTargetHz ? minimumTargetHz : std::min (maximumHz, frequencyHz));
    depthSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, depth));
    biasSmoother.setTargetValue (juce::jlimit (-1.0f, 1.0f, bias));
    shapeSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, shape));
    spreadSmoother.setTargetValue (juce::jlimit (0.0f, 100.0f, spreadCents));

    if (numSamples <= 0)
        return;

    const auto phaseCycles = phaseDegrees / 360.0f;
    const auto stereoCycles = stereoPhaseDegrees / 360.0f;
    // The stereo phase is split evenly around the common phase. With 90 and 180 degrees, the
    // offsets are 0.25 - 0.25 = 0 and 0.25 + 0.25 = 0.5 cycles.
    const double phaseOffsets[2] { phaseCycles - 0.5f * stereoCycles, phaseCycles + 0.5f * stereoCycles };

    const auto drive = steppedControls.getDrive (driveDb);
    // The mix gains are read from steppedControls after this update, so the order of these lines
    // matters.
    steppedControls.updateMix (mix);
    const auto wetGain = steppedControls.wetGain;
    const auto dryGain = steppedControls.dryGain;

    float* channelData[2] { buffer.getWritePointer (0, startSample),
                            numChannels > 1 ? buffer.getWritePointer (1, startSample) : nullptr };

    // Each sample is computed exactly as one pass through the stage would, but in short runs of
    // separate loops, so the CPU overlaps the samples' long arithmetic chains (shape, waveshaper,
    // drive) instead of waiting on each sample in turn.
    constexpr int runLength = 16;
    // Positions include the running cycle count, so they need double precision; a float would lose
    // the fraction of the cycle as the count grows.
    double positions[2][runLength];
    float modulators[2][runLength];
    float wet[2][runLength];
    float driven[2][runLength];
    float depthAmounts[runLength];
    float biasAmounts[runLength];
    float shapeAmounts[runLength];

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const auto count = std::min (runLength, numSamples - runStart);
        auto shapeIsSteady = true;

        // Ramps, per-channel frequencies and oscillator positions, in the stage's per-sample order.
        for (int i = 0; i < count; ++i)
        {
            const auto frequency = frequencySmoother.getNextValue();
            depthAmounts[i] = depthSmoother.getNextValue();
            biasAmounts[i] = biasSmoother.getNextValue();
            shapeAmounts[i] = shapeSmoother.getNextValue();
            spread.update (spreadSmoother.getNextValue());
            // Exact comparison is enough here: a ramp that has finished returns the identical
            // value each time.
            shapeIsSteady = shapeIsSteady && shapeAmounts[i] == shapeAmounts[0];

            const float spreadRatios[2] { spread.lowerRatio, spread.upperRatio };

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto channelHz = frequency * spreadRatios[channel];
                channelHz = channelHz < minimumChannelHz ? minimumChannelHz : std::min (maximumHz, channelHz);
                // The position is taken before the phase advances, so the first sample after a
                // reset sits exactly at the channel's offset. With 3 cycles, fraction 0.25 and
                // offset 0.5 it is 3.75.
                positions[channel][i] = static_cast<double> (cycleCount[channel]) + phaseFraction[channel] + phaseOffsets[channel];
                advanceOscillatorPhase (phaseFraction[channel], cycleCount[channel], channelHz, sampleRate);
            }
        }

        for (int channel = 0; channel < numChannels; ++channel)
            fillEffectWaveformValues (waveform, positions[channel], count, channel, randomSeed, modulators[channel]);

        if (shapeIsSteady)
        {
            // One amount serves the run, which avoids setting it again for each sample. While the
            // shape ramps, the other branch sets it per sample for both channels.
            shaper.setAmount (shapeAmounts[0]);

            for (int channel = 0; channel < numChannels; ++channel)
                shaper.applyToRun (modulators[channel], count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                shaper.setAmount (shapeAmounts[i]);

                for (int channel = 0; channel < numChannels; ++channel)
                    modulators[channel][i] = shaper.apply (modulators[channel][i]);
            }
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // The driven signal goes to its own array because channelData must keep the stage's
            // input for the dry part of the mix below.
            drive.applyToRun (channelData[channel] + runStart, driven[channel], count);

            for (int i = 0; i < count; ++i)
            {
                // Map the biased modulator from -1..1 to 0..1, then blend with unity by depth.
                const auto depthAmount = depthAmounts[i];
                // With modulator 0.5, bias 0.2 and depth 0.5, the contour is 0.85 * 0.5 + 0.5 =
                // 0.925. Depth 0 gives 1, which leaves the driven level unchanged.
                const auto contour = ((juce::jlimit (-1.0f, 1.0f, modulators[channel][i] + biasAmounts[i]) + 1.0f) * 0.5f) * depthAmount
                                   + (1.0f - depthAmount);
                wet[channel][i] = driven[channel][i] * contour;
            }
        }

        for (int i = 0; i < count; ++i)
        {
            if (numChannels == 2)
            {
                const auto mid = (wet[0][i] + wet[1][i]) * 0.5f;
                // Width scales the difference between the channels: 0 makes the wet signal mono
                // and 1 keeps it as it is. Wet values 0.8 and 0.4 at width 0.5 give mid 0.6 and
                // side 0.1, so 0.7 and 0.5.
                const auto side = (wet[0][i] - wet[1][i]) * 0.5f * width;
                wet[0][i] = mid + side;
                wet[1][i] = mid - side;
            }

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto& sample = channelData[channel][runStart + i];
                sample = wetGain * wet[channel][i] + dryGain * sample;
            }
        }
    }
}
